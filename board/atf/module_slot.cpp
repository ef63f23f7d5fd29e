/*
 * Keeps at most one running module and answers the host's operations for it. Download replaces it,
 * Initialize and SetCommand(0) drop it, and UserCommand and Read pass through to it when it is
 * there.
 */
#include "module_slot.h"

#include "brantor.h"
#include "module/module_format.h"

namespace atf {

int32_t ModuleSlot::Initialize()
{
	module_.reset();
	return BRT_SUCCESS;
}

int32_t ModuleSlot::Download(std::span<const uint8_t> file)
{
	ModuleImage image;
	// The size limit is tested before Decode, so an oversized file is reported as a bad length
	// without being parsed.
	const DecodeError error = file.size() > kMaxModuleFileSize ? DecodeError::BadLength : Decode(file, image);
	if (error != DecodeError::None) {
		lastRefusal_ = DecodeErrorName(error);
		return BRT_ERROR_MODULE_REFUSED;
	}
	lastRefusal_.clear();
	module_.reset();
	// The new runtime starts with its image's port selected, nothing fetched and its bus time at
	// zero.
	module_.emplace(std::move(image), display_, clock_);
	return BRT_SUCCESS;
}

int32_t ModuleSlot::SetCommand(uint32_t command)
{
	if (command != 0)
		return BRT_ERROR_NOT_SUPPORTED;
	module_.reset();
	return BRT_SUCCESS;
}

int32_t ModuleSlot::UserCommand(uint32_t code, uint32_t param1, uint32_t param2, std::span<const uint8_t> data,
                                std::optional<hd44780::Instant> handedOver)
{
	if (!module_)
		return BRT_ERROR_NO_MODULE;
	return module_->UserCommand(code, param1, param2, data, handedOver);
}

int32_t ModuleSlot::Read(uint32_t length, std::vector<uint8_t> &data)
{
	if (length == 0)
		return BRT_ERROR_INVALID_PARAM;
	if (!module_)
		return BRT_ERROR_NO_MODULE;
	// Hands over one byte whatever the length; a second Read without a new read command gives
	// BRT_ERROR_NOTHING_TO_READ.
	const auto byte = module_->TakeFetched();
	if (!byte)
		return BRT_ERROR_NOTHING_TO_READ;
	data.push_back(*byte);
	return BRT_SUCCESS;
}

} // namespace atf
