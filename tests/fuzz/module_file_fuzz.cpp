// Module files as a board receives them: any bytes are refused or accepted
// without a crash, and an accepted module keeps the board's bounds and
// survives being written out and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "module/module_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
	atf::ModuleImage image;
	const atf::DecodeError error = atf::Decode(std::span<const uint8_t>(data, size), image);
	FUZZ_CHECK(atf::DecodeErrorName(error) != nullptr);
	if (error != atf::DecodeError::None) {
		FUZZ_CHECK(image == atf::ModuleImage{});
		return 0;
	}
	FUZZ_CHECK(!image.name.empty() && image.name.size() <= atf::kMaxNameLength);
	FUZZ_CHECK(image.init.size() <= atf::kMaxInitSteps);
	uint64_t totalDelay = 0;
	for (const atf::InitStep &step : image.init)
		if (step.kind == atf::InitStepKind::Delay)
			totalDelay += step.value;
	FUZZ_CHECK(totalDelay <= atf::kMaxTotalDelayMicros);

	atf::ModuleImage again;
	FUZZ_CHECK(atf::Decode(atf::Encode(image), again) == atf::DecodeError::None);
	FUZZ_CHECK(again == image);
	return 0;
}
