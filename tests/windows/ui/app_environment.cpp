// The test program's application object gets its title from the
// executable, as AfxWinMain gives it, before any test runs.
#include <gtest/gtest.h>

#include "afx.h"

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { AfxWinInit(0, nullptr); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace
