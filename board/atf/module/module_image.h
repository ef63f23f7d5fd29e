// What an ATF module file declares: its name, the board port the display
// is wired to, and the controller initialisation that user command 6 plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace atf {

enum class InitStepKind : uint8_t {
	Delay = 1,   // wait `value` microseconds
	Write = 2,   // write instruction `value` without polling BF (BF is not readable yet)
	Command = 3, // wait for BF=0, then write instruction `value`
};

struct InitStep {
	InitStepKind kind;
	uint32_t value;
	friend bool operator==(const InitStep &, const InitStep &) = default;
};

struct ModuleImage {
	std::string name;
	uint32_t displayPort = 0;
	std::vector<InitStep> init;
	friend bool operator==(const ModuleImage &, const ModuleImage &) = default;
};

// Bounds a board enforces, so that code 6 finishes well inside one
// transfer timeout.
inline constexpr std::size_t kMaxNameLength = 32;
inline constexpr std::size_t kMaxInitSteps = 64;
inline constexpr uint32_t kMaxTotalDelayMicros = 200000;

} // namespace atf
