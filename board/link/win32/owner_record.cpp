#include "owner_record.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <cwchar>
#include <thread>

#include "user_identity.h"
#include "utf8.h"

namespace board_os {
namespace {

using namespace std::chrono_literals;

// What every handle but the creator's may do with a record: read it and its
// security.
constexpr DWORD kReadOnly = READ_CONTROL | SECTION_QUERY | SECTION_MAP_READ;
constexpr DWORD kFullAccess = SECTION_ALL_ACCESS;
// A board that has just created its record writes its id right after: how
// long a record without one is taken for a board starting.
constexpr auto kUnwrittenWait = 200ms;

// A protected DACL with one entry: `access` for the user `sid`, nobody else.
std::wstring UserOnly(const std::string &sid, DWORD access)
{
	wchar_t mask[16];
	std::swprintf(mask, sizeof mask / sizeof mask[0], L"0x%lx", static_cast<unsigned long>(access));
	return L"D:P(A;;" + std::wstring(mask) + L";;;" + Widen(sid) + L")";
}

class Descriptor {
public:
	explicit Descriptor(const std::wstring &sddl)
	{
		if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
			descriptor_ = nullptr;
	}
	~Descriptor()
	{
		if (descriptor_)
			::LocalFree(descriptor_);
	}
	Descriptor(const Descriptor &) = delete;
	Descriptor &operator=(const Descriptor &) = delete;

	PSECURITY_DESCRIPTOR Get() const { return descriptor_; }

	PACL Dacl() const
	{
		BOOL present = FALSE, defaulted = FALSE;
		PACL dacl = nullptr;
		if (!descriptor_ || !::GetSecurityDescriptorDacl(descriptor_, &present, &dacl, &defaulted) || !present)
			return nullptr;
		return dacl;
	}

private:
	PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Gives `record` the DACL of `sddl`.
bool SetDacl(HANDLE record, const std::wstring &sddl)
{
	const Descriptor descriptor(sddl);
	PACL dacl = descriptor.Dacl();
	return dacl && ::SetSecurityInfo(record, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
	                                 nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

bool Write(HANDLE record, const OwnerRecord &owner)
{
	void *view = ::MapViewOfFile(record, FILE_MAP_WRITE, 0, 0, sizeof(OwnerRecord));
	if (!view)
		return false;
	auto *published = static_cast<volatile OwnerRecord *>(view);
	published->admissionKey = owner.admissionKey;
	published->processId = owner.processId;
	::UnmapViewOfFile(view);
	return true;
}

// The record as one board left it: read until it names a process, for a
// moment, in case a board has just created it.
OwnerRecord ReadSettled(const std::wstring &pipeName)
{
	const auto giveUp = std::chrono::steady_clock::now() + kUnwrittenWait;
	for (;;) {
		const OwnerRecord owner = ReadOwnerRecord(pipeName);
		if (owner.processId != 0 || std::chrono::steady_clock::now() >= giveUp)
			return owner;
		std::this_thread::sleep_for(5ms);
	}
}

// Why the process a record names is not a board, for the line saying so.
std::string NotABoard(uint32_t pid)
{
	if (pid == 0)
		return "it named no process";
	const KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
	DWORD code = 0;
	if (!process.Valid() || !::GetExitCodeProcess(process.Get(), &code) || code != STILL_ACTIVE)
		return "its process " + std::to_string(pid) + " is gone";
	return "its process " + std::to_string(pid) + " is not a vboard.exe of this user";
}

// The existing record opened for writing: as its owner, this user may
// always give itself the right to, for the moment.
KernelHandle OpenToReplace(const std::wstring &recordName, const std::string &sid)
{
	constexpr DWORD kReplace = FILE_MAP_READ | FILE_MAP_WRITE | WRITE_DAC;
	KernelHandle record(::OpenFileMappingW(kReplace, FALSE, recordName.c_str()));
	if (record.Valid())
		return record;
	const KernelHandle rights(::OpenFileMappingW(WRITE_DAC, FALSE, recordName.c_str()));
	if (!rights.Valid() || !SetDacl(rights.Get(), UserOnly(sid, kFullAccess)))
		return {};
	return KernelHandle(::OpenFileMappingW(kReplace, FALSE, recordName.c_str()));
}

OwnerClaim Replace(const std::wstring &pipeName, const OwnerRecord &owner, const std::string &sid)
{
	const std::wstring recordName = OwnerRecordName(pipeName);
	OwnerClaim claim;
	const OwnerRecord previous = ReadSettled(pipeName);
	if (previous.processId != 0 && previous.processId != owner.processId && IsRunningBoard(previous.processId)) {
		claim.error = "another board is already running there (process " + std::to_string(previous.processId) + ")";
		return claim;
	}
	KernelHandle record = OpenToReplace(recordName, sid);
	if (!record.Valid() || !Write(record.Get(), owner) || !SetDacl(record.Get(), UserOnly(sid, kReadOnly))) {
		claim.error = "its owner record " + Narrow(recordName) +
		              " is held by a program that is not a board and cannot be replaced (end that program)";
		return claim;
	}
	claim.record = std::move(record);
	claim.replaced = "replaced the owner record " + Narrow(recordName) + " left there: " + NotABoard(previous.processId);
	return claim;
}

} // namespace

std::wstring OwnerRecordName(const std::wstring &pipeName)
{
	const std::wstring::size_type last = pipeName.rfind(L'\\');
	return L"Local\\" + pipeName.substr(last + 1);
}

OwnerRecord ReadOwnerRecord(const std::wstring &pipeName)
{
	OwnerRecord owner;
	const KernelHandle record(::OpenFileMappingW(FILE_MAP_READ, FALSE, OwnerRecordName(pipeName).c_str()));
	if (!record.Valid())
		return owner;
	const void *view = ::MapViewOfFile(record.Get(), FILE_MAP_READ, 0, 0, sizeof(OwnerRecord));
	if (!view)
		return owner;
	const auto *published = static_cast<const volatile OwnerRecord *>(view);
	owner.processId = published->processId;
	owner.admissionKey = published->admissionKey;
	::UnmapViewOfFile(view);
	return owner;
}

bool IsRunningBoard(uint32_t pid)
{
	if (pid == 0)
		return false;
	const KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
	DWORD code = 0;
	if (!process.Valid() || !::GetExitCodeProcess(process.Get(), &code) || code != STILL_ACTIVE)
		return false;
	wchar_t image[MAX_PATH * 4];
	DWORD size = sizeof image / sizeof image[0];
	if (!::QueryFullProcessImageNameW(process.Get(), 0, image, &size))
		return false;
	const std::wstring path(image, size);
	const std::wstring::size_type slash = path.find_last_of(L"\\/");
	const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
	return ::_wcsicmp(file.c_str(), L"vboard.exe") == 0 && ProcessRunsAsCurrentUser(pid);
}

OwnerClaim ClaimOwnerRecord(const std::wstring &pipeName, const OwnerRecord &owner, const std::string &userSid)
{
	// Created readable only: the handle this returns may write all the same.
	const Descriptor readOnly(UserOnly(userSid, kReadOnly));
	SECURITY_ATTRIBUTES attributes{sizeof attributes, readOnly.Get(), FALSE};
	KernelHandle record(::CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, sizeof(OwnerRecord),
	                                         OwnerRecordName(pipeName).c_str()));
	const DWORD code = ::GetLastError();
	OwnerClaim claim;
	if (record.Valid() && code != ERROR_ALREADY_EXISTS) {
		if (!Write(record.Get(), owner)) {
			claim.error = "cannot write its owner record";
			return claim;
		}
		claim.record = std::move(record);
		return claim;
	}
	if (!record.Valid() && code != ERROR_ACCESS_DENIED) {
		claim.error = "the name of its owner record " + Narrow(OwnerRecordName(pipeName)) +
		              " is taken by another kind of object (end the program that made it)";
		return claim;
	}
	record.Reset();
	return Replace(pipeName, owner, userSid);
}

} // namespace board_os
