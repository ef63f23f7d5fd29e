#include "pipe_listener.h"

#include <windows.h>
#include <sddl.h>

#include <random>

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

// A key that programs not reading the owner record cannot guess.
uint64_t NewAdmissionKey()
{
	std::random_device random;
	LARGE_INTEGER counter{};
	::QueryPerformanceCounter(&counter);
	const uint64_t key = (static_cast<uint64_t>(random()) << 32 | random()) ^ static_cast<uint64_t>(counter.QuadPart) ^
	                     (static_cast<uint64_t>(::GetCurrentProcessId()) << 20);
	return key ? key : 1;
}

} // namespace

struct PipeListener::Instance {
	KernelHandle pipe;
	KernelHandle event = NewEvent(); // reset by each connect as it starts
	OVERLAPPED overlapped{};
	bool connectedAtOnce = false;
	bool admission = false; // on the admission pipe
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
	OwnerRecord owner;
	owner.processId = ::GetCurrentProcessId();
	owner.admissionKey = NewAdmissionKey();
	listener->admissionName_ = AdmissionPipeName(listener->name_, owner.admissionKey);
	OwnerClaim claim = ClaimOwnerRecord(listener->name_, owner, sid);
	if (!claim.record.Valid()) {
		error = path + ": " + claim.error;
		return nullptr;
	}
	listener->claim_ = std::move(claim.record);
	if (!claim.replaced.empty())
		listener->notes_.push_back(path + ": " + claim.replaced);
	// The admission pipe's instances first: the lowest signalled event is
	// served first.
	for (int i = 0; i < kInstances; ++i) {
		listener->instances_.push_back(std::make_unique<Instance>());
		Instance &instance = *listener->instances_.back();
		instance.admission = i < kAdmissionInstances;
		const bool first = i == 0 || i == kAdmissionInstances;
		if (!instance.event.Valid() || !listener->Offer(instance, first, error))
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
	const std::wstring &name = instance.admission ? admissionName_ : name_;
	instance.pipe = KernelHandle(
	    ::CreateNamedPipeW(name.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, &attributes));
	if (!instance.pipe.Valid() && first && ::GetLastError() == ERROR_ACCESS_DENIED) {
		// Instances of another process under the name, which is this board's
		// (it holds the owner record): served beside them, as hosts skip them.
		notes_.push_back(Narrow(name) + ": another program serves instances under this name; hosts skip them");
		instance.pipe = KernelHandle(::CreateNamedPipeW(name.c_str(), openMode & ~FILE_FLAG_FIRST_PIPE_INSTANCE, pipeMode,
		                                                PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, &attributes));
		if (!instance.pipe.Valid()) {
			error = Narrow(name) + ": another program serves this name and lets the board serve none beside it (" +
			        SystemMessage(::GetLastError()) + "; end that program)";
			return false;
		}
	}
	if (!instance.pipe.Valid()) {
		error = Narrow(name) + ": " + SystemMessage(::GetLastError());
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
	error = Narrow(name) + ": " + SystemMessage(code);
	instance.pipe.Reset();
	return false;
}

// The admission pipe's instances are looked at first; those under the
// board's name in turn from the one after the last taken, so that clients
// taking the first instances again and again cannot leave a connection on
// a later one untaken.
Connection PipeListener::Accept(std::string &error, bool admissionOnly)
{
	const std::size_t looked = admissionOnly ? kAdmissionInstances : instances_.size();
	for (std::size_t i = 0; i < looked; ++i) {
		const bool admission = i < kAdmissionInstances;
		const std::size_t index =
		    admission ? i : kAdmissionInstances + (nextPublic_ + i - kAdmissionInstances) % kWaitingInstances;
		bool failed = false;
		Connection taken = Take(*instances_[index], failed, error);
		if (failed)
			return {};
		if (!taken.Valid())
			continue;
		if (!admission)
			nextPublic_ = (index - kAdmissionInstances + 1) % kWaitingInstances;
		return taken;
	}
	return {};
}

// The connected end of `instance`, with another offered in its place; an
// invalid end when nobody is connected there (one whose client left
// already is offered again). `failed` is set when no instance can be
// offered in its place.
Connection PipeListener::Take(Instance &instance, bool &failed, std::string &error)
{
	if (!instance.pipe.Valid() || (!instance.connectedAtOnce && !HasOverlappedIoCompleted(&instance.overlapped)))
		return {};
	DWORD ignored = 0;
	const bool connected = instance.connectedAtOnce ||
	                       ::GetOverlappedResult(instance.pipe.Get(), &instance.overlapped, &ignored, FALSE) ||
	                       ::GetLastError() == ERROR_PIPE_CONNECTED;
	KernelHandle taken = std::move(instance.pipe);
	failed = !Offer(instance, false, error);
	if (failed || !connected)
		return {};
	return Connection(taken.Release());
}

} // namespace board_os
