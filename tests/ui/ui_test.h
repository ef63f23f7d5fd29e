// The fixture of the in-process tests: one test-seam session per test.
#pragma once

#include <gtest/gtest.h>

#include "afxtest.h"

class UiTest : public ::testing::Test {
protected:
	afxtest::Session session;
};
