/*
 * Checks a window's title bar: its icon and caption, the buttons it makes once it is attached to a
 * frame window, and what these do to that window. The fixture starts the platform module and
 * creates the frame without a native window; tests that need one call showAt, after which clicks
 * and hit tests go through real window messages. The other tests read the scene items directly or
 * send events to the window's scene. Because a button can close or even delete the frame, the
 * fixture holds it by a weak reference as well and tears down through that.
 */
#include "gui/widgets/LuTitleBar.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuRowPositioner.h"
#include "gui/widgets/LuImageWidget.h"
#include "gui/widgets/LuLabel.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuFrameWindow.h"
#include "gui/window/LuPlatformModule.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Empties the thread's queue without waiting. A quit message is taken out and dropped, so closing
// a window in one test cannot disturb the message handling of the next.
void drainMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Checks the condition before the first pumping, so one that already holds costs nothing. It gives
// up after about two seconds and returns false, so a window that never changes fails a test and
// does not hang it. The unsigned difference stays right when the tick count wraps.
template<class Done>
bool pumpUntil(Done done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 2000)
            return false;
        drainMessages();
        Sleep(1);
    }
    return true;
}

std::vector<std::wstring> namesOf(const std::vector<LuGraphicsItem*>& items)
{
    std::vector<std::wstring> names;
    for (LuGraphicsItem* item : items)
        names.emplace_back(item->objectName().constData(), size_t(item->objectName().length()));
    return names;
}

class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LuPlatformModule::instance().init(GetModuleHandleW(nullptr));
        frame = new LuFrameWindow;
        ASSERT_NE(frame, nullptr);
        frameRef = frame;
        frame->setTitle(text(L"Velora uninstall"));
    }
    void TearDown() override
    {
        // A test may have closed the frame and so destroyed it. The weak reference then gives
        // null, and deleting null does nothing.
        delete frameRef.as<LuFrameWindow>();
        // Messages left over from the window are handled while the module is still up.
        drainMessages();
        LuPlatformModule::instance().term();
    }
    // Centring is turned off first, or the given position would not hold. The native handle is
    // read only after show, since a frame that was never shown has none. The window is shown
    // without being activated.
    void showAt(int x, int y, int w, int h)
    {
        frame->setCentreOnShow(false);
        frame->setGeometry(x, y, w, h);
        frame->show(SW_SHOWNOACTIVATE);
        hwnd = frame->nativeHandle();
        ASSERT_NE(hwnd, nullptr);
        drainMessages();
    }
    // The centre of an item in window (and scene) coordinates.
    static POINT centreOf(LuGraphicsItem* item)
    {
        const LuRectF r = item->sceneBoundingRect();
        return POINT{LONG(r.x + r.width / 2), LONG(r.y + r.height / 2)};
    }
    // The hit test message takes screen coordinates, so the window's corner is added to the point.
    int hitAt(POINT p)
    {
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        return int(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + p.x, rc.top + p.y)));
    }
    // The move comes first so that the mouse is over the button before the press. Button messages
    // count from the client area, so the use of the same point as in hitAt relies on the client
    // area starting at the window's corner.
    void clickNative(LuGraphicsItem* item)
    {
        const POINT p = centreOf(item);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        drainMessages();
    }
    // Through the window's scene alone, for a window that has no native one.
    void clickInScene(LuGraphicsItem* item)
    {
        const POINT p = centreOf(item);
        LuMouseDownEvent down;
        down.scenePos = LuPoint(p.x, p.y);
        down.button = LuMouseEvent::LeftButton;
        frame->graphicsScene()->sendEvent(&down);
        LuMouseUpEvent up;
        up.scenePos = down.scenePos;
        up.button = LuMouseEvent::LeftButton;
        frame->graphicsScene()->sendEvent(&up);
    }

    LuFrameWindow* frame = nullptr;
    LuWeakRef frameRef;
    HWND hwnd = nullptr;
};

} // namespace

TEST_F(TitleBarTest, ABarOnItsOwnHasIconAndCaptionButNoButtons)
{
    LuTitleBar bar;
    EXPECT_EQ(bar.objectName(), text(L"titlebar"));
    EXPECT_DOUBLE_EQ(bar.height(), 50);
    EXPECT_FALSE(bar.testFlag(LuGraphicsItem::ItemIsMovable | LuGraphicsItem::ItemIsFocusable
                              | LuGraphicsItem::ItemAcceptsHoverEvents | LuGraphicsItem::ItemStopsEventPropagation));
    EXPECT_EQ(bar.acceptedMouseButtons(), 0u);
    EXPECT_EQ(bar.windowDragMode(), LuWidgetItem::DragWindow);
    EXPECT_EQ(bar.window(), nullptr);
    EXPECT_EQ(bar.buttonList(), nullptr);

    ASSERT_NE(bar.icon(), nullptr);
    EXPECT_EQ(bar.icon()->objectName(), text(L"icon"));
    EXPECT_EQ(bar.icon()->windowDragMode(), LuWidgetItem::DragWindow);
    // A square with 3 pixels left free above and below in the bar's height of 50: 50 - 2 * 3 = 44.
    EXPECT_EQ(bar.icon()->geometry(), LuRectF(3, 3, 44, 44));
    ASSERT_NE(bar.caption(), nullptr);
    EXPECT_EQ(bar.caption()->objectName(), text(L"caption"));
    EXPECT_EQ(bar.caption()->windowDragMode(), LuWidgetItem::DragWindow);
    EXPECT_EQ(bar.caption()->textItem()->font().pointSize(), 18);
    // After the icon's left margin and width comes a gap of 2, which puts the caption at 49.
    EXPECT_DOUBLE_EQ(bar.caption()->x(), 3 + 44 + 2);
}

TEST_F(TitleBarTest, TheWindowsButtonsDependOnWhetherItIsResizable)
{
    const struct {
        bool resizable;
        std::vector<std::wstring> names;
        std::vector<double> widths;
    } cases[] = {
        {true, {L"minimum", L"restore", L"maximum", L"closed"}, {28, 28, 28, 44}},
        {false, {L"closed"}, {44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resizable ? "resizable" : "fixed");
        // Set before the bar is made, because the bar picks its buttons when it attaches to the
        // window.
        frame->setAttribute(LuFrameWindow::Resizable, c.resizable);
        frame->resize(400, 300);
        auto* bar = new LuTitleBar(frame);
        EXPECT_EQ(bar->window(), frame);
        ASSERT_NE(bar->buttonList(), nullptr);
        EXPECT_EQ(bar->buttonList()->objectName(), text(L"buttonList"));
        std::vector<LuGraphicsItem*> buttons = bar->buttonList()->childItems();
        EXPECT_EQ(namesOf(buttons), c.names);
        for (size_t i = 0; i < buttons.size() && i < c.widths.size(); ++i) {
            EXPECT_DOUBLE_EQ(buttons[i]->width(), c.widths[i]);
            EXPECT_DOUBLE_EQ(buttons[i]->height(), 22);
        }
        EXPECT_EQ(bar->restoreButton() != nullptr, c.resizable);
        if (bar->restoreButton())
            EXPECT_FALSE(bar->restoreButton()->isVisible());
        EXPECT_EQ(bar->caption()->text(), text(L"Velora uninstall"));
        // Across the window's top, the buttons flush right one pixel down.
        EXPECT_DOUBLE_EQ(bar->x(), 0);
        EXPECT_DOUBLE_EQ(bar->y(), 0);
        EXPECT_DOUBLE_EQ(bar->width(), frame->width());
        const LuRectF list = bar->buttonList()->geometry();
        EXPECT_DOUBLE_EQ(list.x + list.width, bar->width());
        EXPECT_DOUBLE_EQ(list.y, 1);
        // The restore button is among the children but hidden, and takes up no width: 28 + 28 + 44
        // = 100 for four buttons.
        EXPECT_DOUBLE_EQ(list.width, c.resizable ? 28 + 28 + 44 : 44);
        // The next round puts a new bar into the same frame, so this one goes first.
        delete bar;
    }
}

TEST_F(TitleBarTest, PlacedIntoAFrameWindowItAttachesAndElsewhereItDoesNot)
{
    auto* bar = new LuTitleBar();
    // The bar ends up inside the frame, but only as a grandchild. Only a frame window as the
    // direct parent attaches it.
    LuGraphicsItem* other = new LuGraphicsItem(frame);
    bar->setParentItem(other);
    EXPECT_EQ(bar->window(), nullptr);
    EXPECT_EQ(bar->buttonList(), nullptr);

    bar->setParentItem(frame);
    EXPECT_EQ(bar->window(), frame);
    ASSERT_NE(bar->closeButton(), nullptr);
    EXPECT_EQ(bar->caption()->text(), text(L"Velora uninstall"));

    // Attaching to the same window again keeps the buttons it made.
    LuPushButton* close = bar->closeButton();
    bar->setWindow(frame);
    EXPECT_EQ(bar->closeButton(), close);
}

TEST_F(TitleBarTest, PressesOnTheCaptionDragTheWindowAndOnAButtonDoNot)
{
    frame->setAttribute(LuFrameWindow::Resizable, true);
    auto* bar = new LuTitleBar(frame);
    showAt(40, 30, 400, 300);
    // On a caption hit Windows moves the window by itself, so the text, the icon and the bar's
    // free space all have to answer this way.
    EXPECT_EQ(hitAt(centreOf(bar->caption()->textItem())), HTCAPTION);
    EXPECT_EQ(hitAt(centreOf(bar->icon())), HTCAPTION);
    POINT beside = centreOf(bar->caption());
    // From the caption's centre a full width to the right ends half a width past its edge.
    beside.x += LONG(bar->caption()->width()); // the bar itself, right of the caption
    EXPECT_EQ(hitAt(beside), HTCAPTION);
    // A client hit leaves the press to the button as an ordinary mouse message; a caption hit
    // would start dragging the window.
    for (LuPushButton* button : {bar->closeButton(), bar->minimizeButton(), bar->maximizeButton()})
        EXPECT_EQ(hitAt(centreOf(button)), HTCLIENT);
}

TEST_F(TitleBarTest, TheButtonsMinimiseMaximiseRestoreAndCloseTheWindow)
{
    frame->setAttribute(LuFrameWindow::Resizable, true);
    auto* bar = new LuTitleBar(frame);
    showAt(40, 30, 400, 300);

    clickNative(bar->maximizeButton());
    // The window's state is polled, as the change may need further messages after the click. The
    // restore and maximise buttons then swap, so that just one of them shows.
    EXPECT_TRUE(pumpUntil([&] { return IsZoomed(hwnd) != FALSE; }));
    EXPECT_TRUE(bar->restoreButton()->isVisible());
    EXPECT_FALSE(bar->maximizeButton()->isVisible());

    clickNative(bar->restoreButton());
    EXPECT_TRUE(pumpUntil([&] { return IsZoomed(hwnd) == FALSE; }));
    EXPECT_TRUE(bar->maximizeButton()->isVisible());
    EXPECT_FALSE(bar->restoreButton()->isVisible());

    clickNative(bar->minimizeButton());
    EXPECT_TRUE(pumpUntil([&] { return IsIconic(hwnd) != FALSE; }));
    // A minimised window has no button to click, so it is brought back directly before the close
    // button is tried.
    ShowWindow(hwnd, SW_RESTORE);
    drainMessages();

    clickNative(bar->closeButton());
    EXPECT_TRUE(pumpUntil([&] { return IsWindow(hwnd) == FALSE; }));
}

TEST_F(TitleBarTest, ButtonsOfAWindowWithoutANativeWindowOrOfNoWindowDoNoHarm)
{
    frame->setAttribute(LuFrameWindow::Resizable, true);
    auto* bar = new LuTitleBar(frame);
    // With this set, a close that went through would delete the frame. That it is still alive
    // afterwards shows that the close button did nothing.
    frame->setAttribute(LuFrameWindow::DeleteOnClose, true);
    for (LuPushButton* button : {bar->minimizeButton(), bar->maximizeButton(), bar->closeButton()})
        clickInScene(button);
    EXPECT_EQ(frame->nativeHandle(), nullptr) << "not brought up by its own buttons";
    drainMessages();
    EXPECT_TRUE(frameRef.isAlive());
    // The maximise click must not have swapped the buttons either, since no window was maximised.
    EXPECT_TRUE(bar->maximizeButton()->isVisible());

    LuTitleBar loose;
    // Attaching does not need the bar to be a child of the frame; this bar is never placed
    // anywhere.
    loose.setWindow(frame);
    loose.setWindow(nullptr);
    EXPECT_EQ(loose.window(), nullptr);
    ASSERT_NE(loose.closeButton(), nullptr); // kept, but leads nowhere now
    LuMouseClickedEvent click;
    click.clickedItem = loose.closeButton();
    // The bar is in no scene, so the click is handed straight to the button's handler. With no
    // window to act on, it is left unaccepted.
    loose.closeButton()->eventHandler()->run(&click);
    EXPECT_FALSE(click.isAccepted());
}
