// Fixture for tests that drive Quasel against the recording board library.
#pragma once

#include <gtest/gtest.h>

#include "recorder.h"

class RecorderTest : public ::testing::Test {
protected:
	static constexpr uint32_t kHandle = 0x00C0FFEE;
	using Op = brantor_double::Op;

	void SetUp() override { recorder().Reset(); }
	static brantor_double::Recorder &recorder() { return brantor_double::Recorder::Instance(); }
	static const std::vector<brantor_double::Call> &calls() { return recorder().Calls(); }
};
