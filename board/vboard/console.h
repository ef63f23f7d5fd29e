// vboard's terminal output: the display drawn in a frame and redrawn in
// place when it changes (only when stdout is a terminal), and trace lines
// with a timestamp.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "hd44780/view.h"

namespace vboard {

class Console {
public:
	Console(std::FILE *out, bool drawFrame, bool trace);

	bool Draws() const { return drawFrame_; }
	// Redraws the frame when what it shows has changed.
	void Show(const hd44780::View &view, const std::string &status);
	// Prints one trace line (when tracing), keeping the frame below it.
	void Trace(const std::string &line);
	// Prints a message, keeping the frame below it.
	void Note(const std::string &line);

private:
	std::string Frame(const hd44780::View &view, const std::string &status) const;
	void EraseFrame();
	void Print(const std::string &line);
	void Write(const std::string &text);

	std::FILE *out_;
	bool drawFrame_;
	bool trace_;
	std::string frame_;
	int frameHeight_ = 0;
	std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace vboard
