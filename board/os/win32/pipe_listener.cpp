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
	    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	                     nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
	std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
	if (text)
		::LocalFree(text);
	while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
		message.pop_back();
	return Narrow(message);
}

// "\\.\pipe\vboard-..." → "Local\vboard-...": the mutex of the same name
// in this session's object namespace.
std::wstring ClaimName(const std::wstring &pipeName)
{
	const std::wstring::size_type last = pipeName.rfind(L'\\');
	return L"Local\\" + pipeName.substr(last + 1);
}

} // namespace

struct PipeListener::Pending {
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
	if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
	                                                            &listener->securityDescriptor_, nullptr)) {
		error = path + ": " + SystemMessage(::GetLastError());
		return nullptr;
	}
	SECURITY_ATTRIBUTES attributes{sizeof attributes, listener->securityDescriptor_, FALSE};
	listener->claim_ = KernelHandle(::CreateMutexW(&attributes, FALSE, ClaimName(listener->name_).c_str()));
	if (!listener->claim_.Valid() || ::GetLastError() == ERROR_ALREADY_EXISTS) {
		error = path + ": another board is already running there";
		return nullptr;
	}
	listener->event_ = NewEvent();
	listener->pending_ = std::make_unique<Pending>();
	if (!listener->event_.Valid() || !listener->Offer(true, error))
		return nullptr;
	return listener;
}

PipeListener::~PipeListener()
{
	if (offered_.Valid()) {
		::CancelIoEx(offered_.Get(), &pending_->overlapped);
		DWORD ignored = 0;
		::GetOverlappedResult(offered_.Get(), &pending_->overlapped, &ignored, TRUE);
	}
	offered_.Reset();
	if (securityDescriptor_)
		::LocalFree(securityDescriptor_);
}

bool PipeListener::Offer(bool first, std::string &error)
{
	SECURITY_ATTRIBUTES attributes{sizeof attributes, securityDescriptor_, FALSE};
	const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
	const DWORD pipeMode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
	offered_ = KernelHandle(::CreateNamedPipeW(name_.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES,
	                                           kPipeBuffer, kPipeBuffer, 0, &attributes));
	if (!offered_.Valid()) {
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
		pending_->overlapped = OVERLAPPED{};
		pending_->overlapped.hEvent = event_.Get();
		pending_->connectedAtOnce = false;
		if (::ConnectNamedPipe(offered_.Get(), &pending_->overlapped) || ::GetLastError() == ERROR_IO_PENDING)
			return true;
		code = ::GetLastError();
		if (code == ERROR_PIPE_CONNECTED) {
			// A host came between create and connect: nothing is pending.
			pending_->connectedAtOnce = true;
			::SetEvent(event_.Get());
			return true;
		}
		if (code != ERROR_NO_DATA && code != ERROR_BROKEN_PIPE)
			break;
		::DisconnectNamedPipe(offered_.Get());
	}
	error = Narrow(name_) + ": " + SystemMessage(code);
	offered_.Reset();
	return false;
}

PipeEnd PipeListener::Accept(std::string &error)
{
	DWORD ignored = 0;
	const bool connected = pending_->connectedAtOnce ||
	                       ::GetOverlappedResult(offered_.Get(), &pending_->overlapped, &ignored, FALSE) ||
	                       ::GetLastError() == ERROR_PIPE_CONNECTED;
	::ResetEvent(event_.Get());
	KernelHandle taken = std::move(offered_);
	Offer(false, error);
	if (!connected)
		return {};
	return PipeEnd(std::move(taken));
}

} // namespace board_os
