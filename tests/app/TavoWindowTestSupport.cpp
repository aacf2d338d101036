#include <gtest/gtest.h>

#include "tests/app/TavoWindowTestSupport.h"

#include "gui/resource/LuImageCache.h"
#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuWindow.h"
#include "gui/window/LuWindowAdapter.h"

void drainWindowMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LuGraphicsItem* findNamedItem(LuGraphicsItem* root, const wchar_t* name)
{
    if (!root)
        return nullptr;
    const LuString wanted = LuString::fromUtf16(name);
    for (LuGraphicsItem* child : root->childItems()) {
        if (child->objectName() == wanted)
            return child;
        if (LuGraphicsItem* found = findNamedItem(child, name))
            return found;
    }
    return nullptr;
}

void TavoWindowTest::SetUp()
{
    app.reset(new LuApplication);
    ASSERT_TRUE(LuApplication::startGraphics());
}

void TavoWindowTest::TearDown()
{
    drainWindowMessages();
    LuImageCache::instance()->clear();
    app.reset();
    drainWindowMessages();
}

void TavoWindowTest::showWindow(LuFrameWindow* window)
{
    window->show(SW_SHOWNORMAL);
    ASSERT_NE(window->nativeHandle(), nullptr);
    drainWindowMessages();
    // The scene's 16 ms batch paints the back buffer.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 100) {
        drainWindowMessages();
        Sleep(5);
    }
}

uint32_t TavoWindowTest::pixelAt(LuFrameWindow* window, int x, int y)
{
    const LuDibSurface& buffer = window->view()->host()->adapter()->backBuffer();
    if (!buffer.bits() || x < 0 || y < 0 || x >= buffer.width() || y >= buffer.height())
        return 0xDEADBEEF;
    GdiFlush();
    return buffer.bits()[(buffer.height() - 1 - y) * buffer.width() + x];
}

LuRect TavoWindowTest::windowRect(LuFrameWindow* window)
{
    RECT rc = {};
    GetWindowRect(window->nativeHandle(), &rc);
    return LuRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
}
