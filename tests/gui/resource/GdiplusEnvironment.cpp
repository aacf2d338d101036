#include "gui/resource/LuImageCache.h"
#include "gui/scene/LuGdiplus.h"

#include <gtest/gtest.h>

namespace {

// Decoding needs GDI+; in the program the application object starts it.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(LuGdiplus::startup()); }
    void TearDown() override
    {
        LuImageCache::instance()->clear();
        LuGdiplus::shutdown();
    }
};

const auto* s_environment = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

} // namespace
