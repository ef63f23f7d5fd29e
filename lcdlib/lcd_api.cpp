// Quasel: each exported function becomes one or two board-library
// operations. Nothing is remembered between calls; the caller's handle is
// borrowed for the length of each call.
#include "lcd_api.h"

#include "bounded_copy.h"
#include "brantor.h"
#include "module_file.h"
#include "user_commands.h"

namespace {

using quasel::UserCommand;

// ATF_LCDPuts copies the caller's string into a buffer of this size and
// sends at most kPutsMaxLength bytes of it.
constexpr std::size_t kPutsBufferSize = 260;
constexpr std::size_t kPutsMaxLength = 256;

int32_t SendCommand(uint32_t handle, UserCommand code, uint32_t param)
{
	return BRT_ATFUserCommand(handle, code, param, 0, nullptr, 0);
}

// A read command makes the module fetch one byte; it is read back only
// when the command succeeded.
int32_t ReadByte(uint32_t handle, UserCommand code, uint8_t *value)
{
	if (value == nullptr)
		return ATF_LCD_ERR_PARAM;
	const int32_t result = SendCommand(handle, code, 0);
	if (result != BRT_SUCCESS)
		return result;
	uint32_t count = 0;
	return BRT_Read(handle, value, 1, &count);
}

} // namespace

extern "C" {

QUASEL_API int32_t QUASEL_CALL ATF_LCDAttach(uint32_t handle)
{
	char path[quasel::kMaxPath];
	if (!quasel::FindModuleFile(path))
		return ATF_LCD_ERR_NOFILE;
	return BRT_ATFDownload(handle, path, 0);
}

QUASEL_API int32_t QUASEL_CALL ATF_LCDDetach(uint32_t handle) { return BRT_ATFSetCommand(handle, 0); }

QUASEL_API int32_t QUASEL_CALL ATF_LCDSetPort(uint32_t handle, int32_t port)
{
	return SendCommand(handle, quasel::ATF_LCDCMD_SETPORT, static_cast<uint32_t>(port));
}

QUASEL_API int32_t QUASEL_CALL ATF_LCDReadReg(uint32_t handle, uint8_t *value)
{
	return ReadByte(handle, quasel::ATF_LCDCMD_READREG, value);
}

QUASEL_API int32_t QUASEL_CALL ATF_LCDReadData(uint32_t handle, uint8_t *value)
{
	return ReadByte(handle, quasel::ATF_LCDCMD_READDATA, value);
}

QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteReg(uint32_t handle, uint8_t value)
{
	return SendCommand(handle, quasel::ATF_LCDCMD_WRITEREG, value);
}

QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteData(uint32_t handle, uint8_t value)
{
	return SendCommand(handle, quasel::ATF_LCDCMD_WRITEDATA, value);
}

QUASEL_API int32_t QUASEL_CALL ATF_LCDInit(uint32_t handle) { return SendCommand(handle, quasel::ATF_LCDCMD_INIT, 0); }

QUASEL_API int32_t QUASEL_CALL ATF_LCDPuts(uint32_t handle, const char *text)
{
	if (text == nullptr)
		return ATF_LCD_ERR_PARAM;
	// The copy reads no further than byte 256 of the caller's string and
	// keeps the first 256 bytes at most, terminated; only those are sent.
	char buffer[kPutsBufferSize];
	const std::size_t length = quasel::BoundedCopy(buffer, text, kPutsMaxLength);
	const auto n = static_cast<uint32_t>(length);
	return BRT_ATFUserCommand(handle, quasel::ATF_LCDCMD_PUTS, n, 0, buffer, n);
}

} // extern "C"
