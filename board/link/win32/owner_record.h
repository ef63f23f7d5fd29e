// The owner record of a board's pipe name: a named object in this session
// (Local\vboard-...) holding the process id of the board serving the name
// and the key of its admission pipe. Hosts trust a pipe instance only when
// the process serving it is the one the record names and that process is a
// running vboard.exe of this user.
//
// What it guards against: other users (the record and the pipe grant
// nobody else anything) and accidents (a program serving the same name,
// a record left behind, a program writing where it should not): only the
// board's own handle may write the record, every other may only read it.
// A program of the same user can always change that, and stop or replace
// the board, as it can any of the user's programs. None of the checks
// leaves the real board unreachable: a record whose process is gone or is
// not a board is replaced when a board starts.
#pragma once

#include <cstdint>
#include <string>

#include "kernel_handle.h"

namespace board_os {

// "\\.\pipe\vboard-..." -> "Local\vboard-...".
std::wstring OwnerRecordName(const std::wstring &pipeName);

// What the owner record holds.
struct OwnerRecord {
	uint32_t processId = 0;
	uint32_t unused = 0;
	uint64_t admissionKey = 0; // names the admission pipe; 0: none
};

// What the record of pipe `pipeName` holds; a process id of 0 when there is
// no record.
OwnerRecord ReadOwnerRecord(const std::wstring &pipeName);

// Whether process `pid` is running, runs as this user and its image is
// vboard.exe.
bool IsRunningBoard(uint32_t pid);

// This process's claim on a pipe name: the record, kept open while the
// board runs.
struct OwnerClaim {
	KernelHandle record; // invalid: not claimed, `error` says why
	std::string error;
	std::string replaced; // a record left by something else was replaced: what it was
};

// Claims `pipeName` for `owner` (this process): creates its record, or
// replaces one whose process is not a running board. `userSid` is this
// user's SID string.
OwnerClaim ClaimOwnerRecord(const std::wstring &pipeName, const OwnerRecord &owner, const std::string &userSid);

} // namespace board_os
