#include "gui/resource/LuImageCache.h"
#include "gui/scene/LuGdiplus.h"

#include <gtest/gtest.h>

namespace {

// Painting needs GDI+; in the program the application object starts it.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(LuGdiplus::startup()); }
    void TearDown() override
    {
        // Cached pictures are GDI+ images: they go before GDI+ does.
        LuImageCache::instance()->clear();
        LuGdiplus::shutdown();
    }
};

const auto* s_environment = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

TEST(LuGdiplusTest, StartingTwiceKeepsTheRunningSession)
{
    ASSERT_TRUE(LuGdiplus::isRunning());
    EXPECT_TRUE(LuGdiplus::startup());
    EXPECT_TRUE(LuGdiplus::isRunning());
}

} // namespace
