#pragma once

#include "gui/resource/LuImageCache.h"
#include "gui/scene/LuGdiplus.h"

#include <gtest/gtest.h>

// GDI+ for the whole test program; in the product the application object starts it.
class GdiplusTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(LuGdiplus::startup()); }
    void TearDown() override
    {
        // Cached pictures are GDI+ images: they go before GDI+ does.
        LuImageCache::instance()->clear();
        LuGdiplus::shutdown();
    }
};
