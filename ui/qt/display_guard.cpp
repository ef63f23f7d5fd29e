/*
 * Diverts Qt's messages for the guard's lifetime: the constructor installs Handle, which finds the
 * object through the file-level active pointer and queues ordinary messages in held_. The
 * destructor replays them in order. A fatal message exits at once, so the queue is then dropped.
 */
#include "display_guard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace afx_detail {

namespace {

DisplayGuard *active = nullptr;
const char *activeProgram = "";

std::string BaseName(const char *path)
{
	if (path == nullptr || *path == '\0')
		return "program";
	const char *slash = std::strrchr(path, '/');
	return slash ? slash + 1 : path;
}

} // namespace

std::string NoDisplayLine(const char *programPath)
{
	// An empty DISPLAY counts as not set.
	const char *display = std::getenv("DISPLAY");
	const std::string reason =
	    display && *display ? std::string("cannot open the display ") + display : std::string("DISPLAY is not set");
	return BaseName(programPath) + ": no display to open its window on (" + reason +
	       "); start it in a desktop session, or with DISPLAY naming a running X server";
}

DisplayGuard::DisplayGuard(const char *programPath)
{
	active = this;
	// Only the pointer is kept, so the string must outlive the guard.
	activeProgram = programPath;
	previous_ = qInstallMessageHandler(&DisplayGuard::Handle);
}

DisplayGuard::~DisplayGuard()
{
	// Restored before the replay, so nothing logged meanwhile is appended to held_ while the loop
	// walks it.
	qInstallMessageHandler(previous_);
	active = nullptr;
	for (const Held &held : held_) {
		const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(), held.category.c_str());
		if (previous_)
			previous_(held.type, context, held.message);
		else
			std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(held.type, context, held.message)));
	}
}

void DisplayGuard::Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
	if (type == QtFatalMsg) {
		// Qt ends the program after this; it must not abort with Qt's words.
		const std::string line = NoDisplayLine(activeProgram) + "\n";
		// Written unbuffered, because _exit flushes no stdio buffers.
		[[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
		::_exit(1);
	}
	if (active == nullptr)
		return;
	// The context's strings are borrowed and may be null, so they are copied, null as "".
	const auto text = [](const char *s) { return std::string(s ? s : ""); };
	active->held_.push_back({type, text(context.category), text(context.file), text(context.function), context.line, message});
}

} // namespace afx_detail
