// The board's side of the ATF operations, the same on every kind of board:
// the module file checked in full before it replaces the running module,
// the module stopped by Initialize and SetCommand(0), user commands and the
// read of the byte a read command fetched, each with the board's result
// code. What runs the commands is ModuleRuntime over the board's display port.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display_port.h"
#include "module_runtime.h"

namespace atf {

class ModuleSlot {
public:
	ModuleSlot(DisplayPort &display, BusClock &clock) : display_(display), clock_(clock) {}

	// The USB side starts afresh and the module stops; the controller, being
	// a separate chip, keeps its state.
	int32_t Initialize();
	// A refused file leaves a running module running; LastRefusal() says why.
	int32_t Download(std::span<const uint8_t> file);
	int32_t SetCommand(uint32_t command);
	// ModuleRuntime::UserCommand, or BRT_ERROR_NO_MODULE without a module.
	int32_t UserCommand(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data,
	                    std::optional<hd44780::Instant> handedOver = std::nullopt);
	// Appends the fetched byte to `data`.
	int32_t Read(uint32_t length, std::vector<uint8_t> &data);

	const ModuleRuntime *Module() const { return module_ ? &*module_ : nullptr; }
	// Why the last download was refused, empty when it was not.
	const std::string &LastRefusal() const { return lastRefusal_; }

private:
	DisplayPort &display_;
	BusClock &clock_;
	std::optional<ModuleRuntime> module_;
	std::string lastRefusal_;
};

} // namespace atf
