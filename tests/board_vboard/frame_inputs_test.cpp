// The terminal frame is built again after each change of what it shows, and
// only then.
#include <gtest/gtest.h>

#include <functional>

#include "frame_inputs.h"

namespace {

using namespace std::chrono_literals;

class FixedClock final : public atf::BusClock {
public:
	hd44780::Instant Now() override { return hd44780::Instant(1s); }
	void SleepUntil(hd44780::Instant) override {}
};

// The three arguments of FrameInputs::Changed, gathered so that each case can alter one and leave
// the others as they were.
struct Inputs {
	hd44780::View view;
	bool held = false;
	const atf::ModuleRuntime *module = nullptr;
};

TEST(FrameInputs, ChangedAfterEachChangeOfWhatTheFrameShowsOnly)
{
	FixedClock clock;
	hd44780::Controller display({20, 2}, hd44780::Instant(0s));
	atf::ControllerPort port(display);
	const atf::ModuleRuntime quasel({"Quasel", 0, {}}, port, clock);
	const atf::ModuleRuntime other({"Other", 0, {}}, port, clock);
	const struct {
		const char *name;
		// A std::function rather than a function pointer, because the last case captures quasel.
		std::function<void(Inputs &)> change;
	} cases[] = {
	    {"a character", [](Inputs &in) { in.view.ddram[3] = 'A'; }},
	    {"the display switched on", [](Inputs &in) { in.view.displayOn = true; }},
	    {"the cursor moved", [](Inputs &in) { in.view.addressCounter = 5; }},
	    {"the display shifted", [](Inputs &in) { in.view.displayShift = 1; }},
	    {"a glyph drawn", [](Inputs &in) { in.view.cgram[0] = 0x1F; }},
	    {"the board held", [](Inputs &in) { in.held = true; }},
	    {"a module started", [&quasel](Inputs &in) { in.module = &quasel; }},
	};
	// Each case starts with a fresh FrameInputs. Changed also records what it is given: the second
	// call with equal inputs returns false, and after the change it returns true just once.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		vboard::FrameInputs drawn;
		Inputs in;
		EXPECT_TRUE(drawn.Changed(in.view, in.held, in.module)); // nothing drawn yet
		EXPECT_FALSE(drawn.Changed(in.view, in.held, in.module));
		c.change(in);
		EXPECT_TRUE(drawn.Changed(in.view, in.held, in.module));
		EXPECT_FALSE(drawn.Changed(in.view, in.held, in.module));
	}

	// View and held stay the same across these calls, so the second and third can return true only
	// because the module pointer differs: quasel to other, then other to null.
	vboard::FrameInputs drawn;
	hd44780::View view;
	EXPECT_TRUE(drawn.Changed(view, true, &quasel));
	EXPECT_TRUE(drawn.Changed(view, true, &other)) << "another module";
	EXPECT_TRUE(drawn.Changed(view, true, nullptr)) << "the module stopped";
}

} // namespace
