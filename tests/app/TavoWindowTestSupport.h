#pragma once

#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuRectF.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuFrameWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

// Runs what the thread has queued, timers included.
void drainWindowMessages();

// The first item named so below the root, depth first; none when there is none.
LuGraphicsItem* findNamedItem(LuGraphicsItem* root, const wchar_t* name);

// An application with GDI+ for windows made through their class records.
class TavoWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window as the bridge does and runs the messages of the showing.
    void showWindow(LuFrameWindow* window);
    // Premultiplied ARGB of the window's back buffer at a client point.
    static uint32_t pixelAt(LuFrameWindow* window, int x, int y);
    static LuRect windowRect(LuFrameWindow* window);

    std::unique_ptr<LuApplication> app;
};
