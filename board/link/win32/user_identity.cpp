#include "user_identity.h"

#include <windows.h>
#include <sddl.h>
#include <vector>

#include "kernel_handle.h"
#include "utf8.h"

namespace board_os {
namespace {

// The TOKEN_USER of `process`, in a buffer that owns its SID; empty on failure.
std::vector<uint8_t> TokenUserOf(HANDLE process)
{
	HANDLE rawToken = nullptr;
	if (!::OpenProcessToken(process, TOKEN_QUERY, &rawToken))
		return {};
	const KernelHandle token(rawToken);
	DWORD size = 0;
	::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
	if (size == 0)
		return {};
	std::vector<uint8_t> buffer(size);
	if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
		return {};
	return buffer;
}

PSID SidIn(std::vector<uint8_t> &tokenUser) { return reinterpret_cast<TOKEN_USER *>(tokenUser.data())->User.Sid; }

} // namespace

std::string CurrentUserName()
{
	wchar_t name[257];
	DWORD size = sizeof name / sizeof name[0];
	if (!::GetUserNameW(name, &size) || size == 0)
		return {};
	return Narrow(std::wstring(name, size - 1));
}

std::string CurrentUserSid()
{
	std::vector<uint8_t> self = TokenUserOf(::GetCurrentProcess());
	if (self.empty())
		return {};
	wchar_t *text = nullptr;
	if (!::ConvertSidToStringSidW(SidIn(self), &text))
		return {};
	std::string sid = Narrow(text);
	::LocalFree(text);
	return sid;
}

bool ProcessRunsAsCurrentUser(uint32_t pid)
{
	const KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
	if (!process.Valid())
		return false;
	std::vector<uint8_t> self = TokenUserOf(::GetCurrentProcess());
	std::vector<uint8_t> other = TokenUserOf(process.Get());
	return !self.empty() && !other.empty() && ::EqualSid(SidIn(self), SidIn(other));
}

} // namespace board_os
