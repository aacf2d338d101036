// The screen test program: run by screen-test.sh on an Xvfb display with Wine's X11 driver.
#include "tests/screen/ScreenChannel.h"

#include "gui/window/LuApplication.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // Unbuffered, so that a run the harness has to stop still shows how far it got.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (ScreenChannel::folder().empty()) {
        std::fprintf(stderr, "screen tests: run through tests/screen/screen-test.sh (needs Xvfb)\n");
        return 1;
    }
    // As in the program: one application for the whole run; it ends GDI+ after the tests.
    LuApplication application;
    LuApplication::startGraphics(); // the screenshots are read with GDI+
    return RUN_ALL_TESTS();
}
