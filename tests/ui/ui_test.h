// The fixture of the in-process tests: one test-seam session per test.
#ifndef TESTS_UI_UI_TEST_H
#define TESTS_UI_UI_TEST_H

#include <gtest/gtest.h>

#include "afxtest.h"

class UiTest : public ::testing::Test {
protected:
    afxtest::Session session;
};

#endif
