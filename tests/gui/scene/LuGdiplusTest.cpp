/*
 * Checks that starting GDI+ again while it is running reports success and leaves the session
 * running.
 */
#include "tests/support/GdiplusTestEnvironment.h"

namespace {

// Painting needs GDI+.
const auto* s_environment = ::testing::AddGlobalTestEnvironment(new GdiplusTestEnvironment);

TEST(LuGdiplusTest, StartingTwiceKeepsTheRunningSession)
{
    ASSERT_TRUE(LuGdiplus::isRunning());
    EXPECT_TRUE(LuGdiplus::startup());
    EXPECT_TRUE(LuGdiplus::isRunning());
}

} // namespace
