#include "pipe_listener.h"

#include <windows.h>
#include <sddl.h>

#include "user_identity.h"
#include "utf8.h"

namespace board_os {
namespace {

// Room for the largest request and reply frame, so that a reply is handed
// to the pipe at once.
constexpr DWORD kPipeBuffer = 128 * 1024;
// How often one offer takes up an instance that a client left at once.
constexpr int kReofferLimit = 64;

std::string SystemMessage(DWORD code)
{
	wchar_t *text = nullptr;
	const DWORD length =
	    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
	                     code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
	std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
	if (text)
		::LocalFree(text);
	while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
		message.pop_back();
	return Narrow(message);
}

// Creates the owner record of pipe `name` with this process's id in it;
// invalid when it exists already (another board owns the name).
KernelHandle RecordOwner(const std::wstring &name, SECURITY_ATTRIBUTES &attributes)
{
	KernelHandle record(
	    ::CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, sizeof(DWORD), OwnerRecordName(name).c_str()));
	if (!record.Valid() || ::GetLastError() == ERROR_ALREADY_EXISTS)
		return {};
	void *view = ::MapViewOfFile(record.Get(), FILE_MAP_WRITE, 0, 0, sizeof(DWORD));
	if (!view)
		return {};
	*static_cast<volatile DWORD *>(view) = ::GetCurrentProcessId();
	::UnmapViewOfFile(view);
	return record;
}

} // namespace

struct PipeListener::Instance {
	KernelHandle pipe;
	KernelHandle event = NewEvent(); // reset by each connect as it starts
	OVERLAPPED overlapped{};
	bool connectedAtOnce = false;
};

std::unique_ptr<PipeListener> PipeListener::Listen(const std::string &path, std::string &error)
{
	std::unique_ptr<PipeListener> listener(new PipeListener);
	listener->name_ = Widen(path);
	const std::string sid = CurrentUserSid();
	if (listener->name_.empty() || sid.empty()) {
		error = path + ": cannot tell the pipe name or this user";
		return nullptr;
	}
	// A protected DACL with one entry: full access for this user, nobody else.
	const std::wstring sddl = L"D:P(A;;GA;;;" + Widen(sid) + L")";
	if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &listener->securityDescriptor_,
	                                                            nullptr)) {
		error = path + ": " + SystemMessage(::GetLastError());
		return nullptr;
	}
	SECURITY_ATTRIBUTES attributes{sizeof attributes, listener->securityDescriptor_, FALSE};
	listener->claim_ = RecordOwner(listener->name_, attributes);
	if (!listener->claim_.Valid()) {
		error = path + ": another board is already running there";
		return nullptr;
	}
	for (int i = 0; i < kWaitingInstances; ++i) {
		listener->instances_.push_back(std::make_unique<Instance>());
		Instance &instance = *listener->instances_.back();
		if (!instance.event.Valid() || !listener->Offer(instance, i == 0, error))
			return nullptr;
		listener->events_.push_back(instance.event.Get());
	}
	return listener;
}

PipeListener::~PipeListener()
{
	for (const auto &instance : instances_) {
		if (!instance->pipe.Valid())
			continue;
		::CancelIoEx(instance->pipe.Get(), &instance->overlapped);
		DWORD ignored = 0;
		::GetOverlappedResult(instance->pipe.Get(), &instance->overlapped, &ignored, TRUE);
		instance->pipe.Reset();
	}
	if (securityDescriptor_)
		::LocalFree(securityDescriptor_);
}

bool PipeListener::Offer(Instance &instance, bool first, std::string &error)
{
	SECURITY_ATTRIBUTES attributes{sizeof attributes, securityDescriptor_, FALSE};
	const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
	const DWORD pipeMode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
	instance.pipe = KernelHandle(::CreateNamedPipeW(name_.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, kPipeBuffer,
	                                                kPipeBuffer, 0, &attributes));
	if (!instance.pipe.Valid()) {
		const DWORD code = ::GetLastError();
		error = Narrow(name_) + ": " +
		        (first && code == ERROR_ACCESS_DENIED ? "another board is already running there" : SystemMessage(code));
		return false;
	}
	// A client that came and went again between create and connect (one that
	// only looks whether a board is there, or a hostile one doing so in a
	// loop) leaves the instance to be disconnected and offered again.
	DWORD code = ERROR_NO_DATA;
	for (int attempt = 0; attempt < kReofferLimit; ++attempt) {
		instance.overlapped = OVERLAPPED{};
		instance.overlapped.hEvent = instance.event.Get();
		instance.connectedAtOnce = false;
		if (::ConnectNamedPipe(instance.pipe.Get(), &instance.overlapped) || ::GetLastError() == ERROR_IO_PENDING)
			return true;
		code = ::GetLastError();
		if (code == ERROR_PIPE_CONNECTED) {
			// A host came between create and connect: nothing is pending.
			instance.connectedAtOnce = true;
			::SetEvent(instance.event.Get());
			return true;
		}
		if (code != ERROR_NO_DATA && code != ERROR_BROKEN_PIPE)
			break;
		::DisconnectNamedPipe(instance.pipe.Get());
	}
	error = Narrow(name_) + ": " + SystemMessage(code);
	instance.pipe.Reset();
	return false;
}

PipeEnd PipeListener::Accept(std::string &error)
{
	for (const auto &slot : instances_) {
		Instance &instance = *slot;
		if (!instance.pipe.Valid() || (!instance.connectedAtOnce && !HasOverlappedIoCompleted(&instance.overlapped)))
			continue;
		DWORD ignored = 0;
		const bool connected = instance.connectedAtOnce ||
		                       ::GetOverlappedResult(instance.pipe.Get(), &instance.overlapped, &ignored, FALSE) ||
		                       ::GetLastError() == ERROR_PIPE_CONNECTED;
		KernelHandle taken = std::move(instance.pipe);
		if (!Offer(instance, false, error))
			return {};
		if (connected)
			return PipeEnd(std::move(taken));
	}
	return {};
}

} // namespace board_os
