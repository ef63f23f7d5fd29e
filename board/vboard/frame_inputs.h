// What vboard's terminal frame is drawn from: the display, whether a host
// holds the board, and the module running. Building the frame and its status
// line costs more than serving a short request, so the servers build them
// only after one of these has changed, not after every round of I/O.
#pragma once

#include <optional>
#include <string>

#include "hd44780/view.h"
#include "module_runtime.h"

namespace vboard {

class FrameInputs {
public:
	// Whether these differ from the ones last noted (always, the first time);
	// notes them.
	bool Changed(const hd44780::View &view, bool held, const atf::ModuleRuntime *module)
	{
		const bool same = view_ && *view_ == view && held_ == held && running_ == (module != nullptr) &&
		                  (!module || module_ == module->Image().name);
		if (same)
			return false;
		view_ = view;
		held_ = held;
		running_ = module != nullptr;
		module_ = module ? module->Image().name : std::string();
		return true;
	}

private:
	std::optional<hd44780::View> view_;
	bool held_ = false;
	bool running_ = false;
	std::string module_;
};

} // namespace vboard
