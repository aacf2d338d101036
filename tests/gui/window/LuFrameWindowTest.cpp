/*
 * Tests LuFrameWindow as a whole: its layer tree, geometry, hit-test answers, maximising, closing
 * and deletion, and the shortcut keys that click items. FrameWindowTest makes the application
 * first and the window after it, and keeps a weak reference beside the plain pointer because some
 * tests delete the window themselves. A typical test calls showAt to get a native window, sends it
 * Win32 messages and compares the native state with the items. Deferred deletion needs the message
 * queue to run, so tests wait for it with pumpUntil. Plain callbacks report through file statics,
 * which are reset before they are counted.
 */
#include "gui/core/LuClassRegistry.h"
#include "gui/core/LuDeferredDeleter.h"
#include "gui/core/LuEvents.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuCursor.h"
#include "gui/window/LuCursorManager.h"
#include "gui/window/LuCursorShape.h"
#include "gui/window/LuFrameWindow.h"
#include "gui/window/LuWindow.h"
#include "gui/window/LuWindowAdapter.h"
#include "gui/widgets/LuCheckBox.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/core/LuEventSignalDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Runs what the thread has queued, timers included.
void drainMessages()
{
    MSG msg;
    // Takes messages for every window of the thread and returns as soon as the queue is empty,
    // without waiting for more.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit request is removed and dropped, so it neither ends this loop nor stays behind for
        // a later test.
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Pumps messages until done() holds, for at most two seconds.
template<class Done>
bool pumpUntil(Done done)
{
    const DWORD start = GetTickCount();
    // The condition is asked before the clock, so one that already holds returns true without
    // pumping anything.
    while (!done()) {
        // The unsigned difference stays right when GetTickCount wraps round to zero.
        if (GetTickCount() - start > 2000)
            return false;
        drainMessages();
        Sleep(1);
    }
    return true;
}

struct SignalCounter : LuSlotTarget {
    void onDestroyed() { ++destroyed; }
    int destroyed = 0;
};

// Every click that reaches an item whose handler this was added to.
int s_clicks = 0;
LuGraphicsItem* s_clickedItem = nullptr;
// Register this only for LuMouseClickedEvent: the result of the cast is used unchecked.
void countClick(LuGraphicsItem* item, LuEvent* event)
{
    ++s_clicks;
    s_clickedItem = objectCast<LuMouseClickedEvent>(event)->clickedItem;
    (void)item;
}

int s_windowMessages = 0;
int32_t s_windowMessageParam = 0;
// Register this only for LuWindowEvent, for the same reason as countClick.
void countWindowMessage(LuGraphicsItem*, LuEvent* event)
{
    ++s_windowMessages;
    s_windowMessageParam = objectCast<LuWindowEvent>(event)->wParam;
}

// After a test has deleted the window, frame dangles and only frameRef may be asked. hwnd also
// keeps its old value after a close, which lets tests pass it to IsWindow.
class FrameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.reset(new LuApplication);
        frame = new LuFrameWindow;
        ASSERT_NE(frame, nullptr);
        frameRef = frame;
        s_clicks = 0;
        s_clickedItem = nullptr;
        s_windowMessages = 0;
    }

    void TearDown() override
    {
        // Goes through the weak reference, because the test or DeleteOnClose may have deleted the
        // window already; the delete then gets null and does nothing.
        delete frameRef.as<LuFrameWindow>();
        app.reset();
        // Messages still queued for this test's windows must not be dispatched in the next one.
        drainMessages();
    }

    // Shown where asked: the window is not centred.
    void showAt(int x, int y, int w, int h)
    {
        // Centring is on by default and would replace the x and y asked for.
        frame->setCentreOnShow(false);
        frame->setGeometry(x, y, w, h);
        frame->show(SW_SHOWNOACTIVATE);
        hwnd = frame->nativeHandle();
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_NE(hwnd, nullptr);
        drainMessages();
    }

    // The native hit-test answer at a point in window coordinates.
    int hitAt(int x, int y)
    {
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        // WM_NCHITTEST carries screen coordinates. With the window at 50, 40 the point 3, 2 is
        // sent as 53, 42.
        return int(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + x, rc.top + y)));
    }

    // A widget of the window's content at that rectangle of the window item.
    LuWidgetItem* addWidget(const LuRectF& geometry, int dragMode)
    {
        auto* widget = new LuWidgetItem(frame);
        // The qualified name calls LuGraphicsItem's own setGeometry, whatever a derived class does
        // with that name.
        widget->LuGraphicsItem::setGeometry(geometry);
        widget->setWindowDragMode(dragMode);
        return widget;
    }

    // Premultiplied ARGB of the back buffer at a client point (the DIB is bottom-up).
    uint32_t pixelAt(int x, int y)
    {
        const LuDibSurface& buffer = frame->view()->host()->adapter()->backBuffer();
        // The answer for no buffer or a point outside has alpha 0xDE, 222, which is neither 0 nor
        // 245, so the alpha checks fail on it.
        if (!buffer.bits() || x < 0 || y < 0 || x >= buffer.width() || y >= buffer.height())
            return 0xDEADBEEF;
        // GDI may batch drawing; the flush finishes it before the bits are read directly.
        GdiFlush();
        // In a buffer 200 high, client row 0 is row 199 of the bits.
        return buffer.bits()[(buffer.height() - 1 - y) * buffer.width() + x];
    }

    std::unique_ptr<LuApplication> app;
    LuFrameWindow* frame = nullptr;
    LuWeakRef frameRef;
    HWND hwnd = nullptr;
};

TEST_F(FrameWindowTest, ClassRecordIsFrameWindowUnderWidget)
{
    const LuClassRecord* record = LuFrameWindow::staticClassRecord();
    EXPECT_EQ(record->classId, luClassCode("FWOW"));
    EXPECT_EQ(record->parent, LuWidgetItem::staticClassRecord());
    EXPECT_EQ(LuClassRegistry::instance().findByName(text(L"LuFrameWindow")), record);
    EXPECT_TRUE(luItemIsFrameWindow(frame));
    // The popup layer is part of the window's tree but is no window, so the answer is not simply
    // true for every item.
    EXPECT_FALSE(luItemIsFrameWindow(frame->popupLayer()));
}

TEST_F(FrameWindowTest, ConstructorBuildsTheLayerTree)
{
    // Geometries are in the parent's coordinates. A shadow margin of 8 on each side leaves 624 x
    // 464 of the 640 x 480 layer for the container. The layers inside it start at 0, 0 again,
    // while the border hangs on the full layer and keeps the whole 640 x 480.
    struct Layer {
        LuGraphicsItem* item;
        const wchar_t* name;
        LuGraphicsItem* parent;
        double z;
        LuRectF geometry;
    };
    LuGraphicsItem* full = frame->fullContentLayer();
    LuGraphicsItem* container = frame->contentContainer();
    const Layer layers[] = {
        { full, L"_fullcontentlayer", nullptr, 0, LuRectF(0, 0, 640, 480) },
        { container, L"contentcontainerlayer", full, 0, LuRectF(8, 8, 624, 464) },
        { frame->background(), L"background", container, 1, LuRectF(0, 0, 624, 464) },
        { frame, L"window", container, 2, LuRectF(0, 0, 624, 464) },
        { frame->popupLayer(), L"popupLayer", frame, 3, LuRectF(0, 0, 624, 464) },
        { frame->border(), L"border", full, 1, LuRectF(0, 0, 640, 480) },
    };
    for (const Layer& layer : layers) {
        SCOPED_TRACE(testing::Message() << std::wstring(layer.name));
        ASSERT_NE(layer.item, nullptr);
        EXPECT_TRUE(layer.item->objectName() == text(layer.name));
        EXPECT_EQ(layer.item->parentItem(), layer.parent);
        EXPECT_EQ(layer.item->zValue(), layer.z);
        EXPECT_EQ(layer.item->geometry(), layer.geometry);
        EXPECT_EQ(layer.item->scene(), frame->graphicsScene());
    }
    // Only the full content layer has no parent; everything else in the scene hangs below it.
    EXPECT_EQ(frame->graphicsScene()->topLevelItems().size(), 1u);

    LuGraphicsFrameItem* background = frame->background();
    EXPECT_EQ(background->color(), LuColor(143, 201, 151, 245));
    EXPECT_EQ(background->margins(), LuMargins(12, 12, 12, 12));
    EXPECT_EQ(background->frameFlags() & LuGraphicsFrameItem::RepaintOnStateChange, 0);

    LuGraphicsMarginsPixmapItem* border = frame->border();
    EXPECT_EQ(border->margins(), LuMargins(12, 12, 12, 12));
    EXPECT_FALSE(border->drawCenter());
    EXPECT_FALSE(border->image().isNull()) << "lugui:shadow.png";
    EXPECT_EQ(container->anchors()->leftMargin(), 8);
    EXPECT_EQ(container->anchors()->bottomMargin(), 8);
}

TEST_F(FrameWindowTest, ConstructorSettings)
{
    EXPECT_EQ(frame->windowDragMode(), LuWidgetItem::DragWindow);
    EXPECT_TRUE(frame->testFlag(LuGraphicsItem::ItemIsMovable));
    EXPECT_FALSE(frame->testFlag(LuGraphicsItem::ItemAcceptsHoverEvents));
    EXPECT_TRUE(frame->testAttribute(LuFrameWindow::Resizable));
    EXPECT_FALSE(frame->testAttribute(LuFrameWindow::DeleteOnClose));
    EXPECT_TRUE(frame->title() == text(L"Quillo Engine"));
    EXPECT_EQ(frame->iconId(), 101);
    // LuRect holds the last pixel it covers, so 640 x 480 reads as 0, 0 to 639, 479. LuRectF takes
    // a width and height instead.
    EXPECT_EQ(frame->geometry(), LuRect(0, 0, 639, 479));
    EXPECT_TRUE(frame->centreOnShow());
    EXPECT_EQ(frame->windowType(), 0);
    EXPECT_EQ(frame->cornerRadius(), 5);
    EXPECT_EQ(frame->shadowMargin(), 8);
    EXPECT_TRUE(frame->fullName() == text(L"window")) << "a window is the root of its names";

    LuGraphicsScene* scene = frame->graphicsScene();
    EXPECT_TRUE(scene->testFlag(0x40));
    EXPECT_EQ(scene->roleItem(6), frame);
    EXPECT_NE(objectCast<LuDefaultSceneEventHandler>(scene->eventHandler()), nullptr);
    EXPECT_EQ(frame->view()->scene(), scene);
    EXPECT_NE(objectCast<LuDefaultViewEventHandler>(frame->view()->eventHandler()), nullptr);
    EXPECT_EQ(frame->view()->host(), nullptr) << "the host comes with the first show";
    EXPECT_EQ(frame->nativeHandle(), nullptr);

    // Owned through the object tree.
    std::vector<LuObject*> owned = frame->children();
    EXPECT_NE(std::find(owned.begin(), owned.end(), static_cast<LuObject*>(scene)), owned.end());
    EXPECT_NE(std::find(owned.begin(), owned.end(), static_cast<LuObject*>(frame->view())), owned.end());
}

TEST_F(FrameWindowTest, AttributesOutsideTheSetAreIgnored)
{
    frame->setAttribute(LuFrameWindow::DeleteOnClose);
    // Numbers outside the attribute set are dropped on writing and read as false.
    frame->setAttribute(160);
    frame->setAttribute(-1);
    // Asked by number, which also fixes 55 as the value of DeleteOnClose.
    EXPECT_TRUE(frame->testAttribute(55));
    EXPECT_FALSE(frame->testAttribute(160));
    EXPECT_FALSE(frame->testAttribute(-1));
    frame->setAttribute(LuFrameWindow::Resizable, false);
    EXPECT_FALSE(frame->testAttribute(133));
}

TEST_F(FrameWindowTest, GeometryBeforeShowSizesTheContentAtTheOrigin)
{
    frame->setGeometry(100, 80, 300, 200);
    // The last pixel is 100 + 300 - 1 = 399 across and 80 + 200 - 1 = 279 down.
    EXPECT_EQ(frame->geometry(), LuRect(100, 80, 399, 279));
    EXPECT_EQ(frame->fullContentLayer()->geometry(), LuRectF(0, 0, 300, 200))
        << "the layer is the client area: its position is not the window's";
    // 300 x 200 less the margin of 8 on each side.
    EXPECT_EQ(frame->contentContainer()->geometry(), LuRectF(8, 8, 284, 184));

    frame->setCentreOnShow(false);
    frame->show(SW_SHOWNOACTIVATE);
    hwnd = frame->nativeHandle();
    ASSERT_NE(hwnd, nullptr);
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.top, 80);
    // A RECT ends one past the last pixel: 100 + 300 = 400, where the frame's own geometry says
    // 399.
    EXPECT_EQ(rc.right, 400);
    EXPECT_EQ(rc.bottom, 280);
    EXPECT_EQ(frame->fullContentLayer()->geometry(), LuRectF(0, 0, 300, 200));
}

TEST_F(FrameWindowTest, ShowAppliesTitleAndCentres)
{
    frame->setTitle(text(L"Sorvel 卸载"));
    frame->setGeometry(0, 0, 300, 200);
    frame->show(SW_SHOWNOACTIVATE);
    hwnd = frame->nativeHandle();
    ASSERT_NE(hwnd, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    EXPECT_EQ(std::wstring(title), L"Sorvel 卸载");

    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info));
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    // Half of the 300 x 200 window is taken off the middle of the work area. A work area of 1920 x
    // 1040 at 0, 0 would give 960 - 150 = 810 and 520 - 100 = 420.
    EXPECT_EQ(rc.left, (info.rcWork.left + info.rcWork.right) / 2 - 150);
    EXPECT_EQ(rc.top, (info.rcWork.top + info.rcWork.bottom) / 2 - 100);
    EXPECT_EQ(frame->geometry(), LuRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1)) << "the move is stored";

    // Once the window is shown, a new title must reach the native window without another show.
    frame->setTitle(text(L"later"));
    GetWindowTextW(hwnd, title, 64);
    EXPECT_EQ(std::wstring(title), L"later");
}

TEST_F(FrameWindowTest, MoveAndResizeFollowTheNativeWindow)
{
    showAt(50, 40, 300, 200);
    // Moved through Win32 and not through the frame, so the frame can learn of it only from the
    // messages its window gets.
    SetWindowPos(hwnd, nullptr, 70, 60, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    drainMessages();
    EXPECT_EQ(frame->geometry(), LuRect(70, 60, 389, 299));
    EXPECT_EQ(frame->fullContentLayer()->geometry(), LuRectF(0, 0, 320, 240));
    EXPECT_EQ(frame->contentContainer()->geometry(), LuRectF(8, 8, 304, 224));
    EXPECT_EQ(frame->geometry(), LuRect(70, 60, 389, 299));

    // The other direction: resize keeps the corner at 70, 60, so the right edge is 70 + 200 = 270
    // and the bottom 60 + 100 = 160. The popup layer loses 16 each way to the margins, which
    // leaves 184 x 84.
    frame->resize(200, 100);
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 70);
    EXPECT_EQ(rc.right, 270);
    EXPECT_EQ(rc.bottom, 160);
    EXPECT_EQ(frame->popupLayer()->geometry(), LuRectF(0, 0, 184, 84));
}

TEST_F(FrameWindowTest, HitTestCodes)
{
    // resizable and fixed are the answers at the same point with the Resizable attribute on and
    // off. The sizing edges are 4 pixels deep, so 3, 3 is still the corner and 4, 3 the top edge;
    // on the far side the last four columns are 296 to 299. The grip reaches 14 pixels in from the
    // bottom right: 300 - 14 = 286 and 200 - 14 = 186 are its first column and row.
    struct Case {
        int x, y;
        int resizable;
        int fixed;
        const char* where;
    };
    // A 300 x 200 window: the window item covers 8..291 x 8..191.
    const Case cases[] = {
        { 3, 2, HTTOPLEFT, HTCLIENT, "3 from the left, 2 from the top" },
        { 288, 188, HTBOTTOMRIGHT, HTCAPTION, "12 inside the bottom-right" },
        { 286, 186, HTBOTTOMRIGHT, HTCAPTION, "14 inside: the grip's far corner" },
        { 285, 197, HTBOTTOM, HTCLIENT, "15 from the right: past the grip" },
        { 0, 100, HTLEFT, HTCLIENT, "left edge" },
        { 299, 100, HTRIGHT, HTCLIENT, "right edge" },
        { 298, 1, HTTOPRIGHT, HTCLIENT, "top-right corner" },
        { 150, 0, HTTOP, HTCLIENT, "top edge" },
        { 150, 199, HTBOTTOM, HTCLIENT, "bottom edge" },
        { 2, 198, HTBOTTOMLEFT, HTCLIENT, "bottom-left corner" },
        { 6, 100, HTCLIENT, HTCLIENT, "shadow: no widget" },
        { 150, 100, HTCAPTION, HTCAPTION, "the window item drags the window" },
        { 120, 75, HTCLIENT, HTCLIENT, "a DragNone widget" },
        { 215, 135, HTCAPTION, HTCAPTION, "a DragParent widget defers to the window" },
        { 45, 45, HTCLIENT, HTCLIENT, "a DragParent child of a DragNone widget" },
        { 299, 199, HTBOTTOMRIGHT, HTCLIENT, "last pixel" },
        { 3, 3, HTTOPLEFT, HTCLIENT, "last pixel of the top-left corner" },
        { 4, 3, HTTOP, HTCLIENT, "first pixel of the top edge" },
        { 295, 3, HTTOP, HTCLIENT, "last pixel of the top edge" },
        { 296, 3, HTTOPRIGHT, HTCLIENT, "first pixel of the top-right corner" },
        { 3, 195, HTLEFT, HTCLIENT, "last pixel of the left edge" },
        { 3, 196, HTBOTTOMLEFT, HTCLIENT, "first pixel of the bottom-left corner" },
        { 296, 186, HTRIGHT, HTCLIENT, "right edge beside the grip: the edge comes first" },
        { 285, 186, HTCAPTION, HTCAPTION, "left of the grip" },
        { 286, 185, HTCAPTION, HTCAPTION, "above the grip" },
        { 4, 4, HTCLIENT, HTCLIENT, "inside every border" },
    };
    // Widget rectangles count from the window item, which starts at 8, 8. This one covers 108..147
    // x 68..87 of the window, so the point 120, 75 hits it.
    addWidget(LuRectF(100, 60, 40, 20), LuWidgetItem::DragNone);
    addWidget(LuRectF(200, 120, 30, 20), LuWidgetItem::DragParent);
    LuWidgetItem* outer = addWidget(LuRectF(30, 30, 30, 30), LuWidgetItem::DragNone);
    // The inner widget fills the outer one, so the point 45, 45 hits it first. It defers to its
    // parent, whose DragNone ends the search before the window is asked.
    auto* inner = new LuWidgetItem(outer);
    inner->LuGraphicsItem::setGeometry(LuRectF(0, 0, 30, 30));
    inner->setWindowDragMode(LuWidgetItem::DragParent);
    showAt(50, 40, 300, 200);
    for (bool resizable : { true, false }) {
        // Changed while the window is shown: the hit test must follow the attribute as it is at
        // the time of the message.
        frame->setAttribute(LuFrameWindow::Resizable, resizable);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.where << (resizable ? ", resizable" : ", fixed"));
            EXPECT_EQ(hitAt(c.x, c.y), resizable ? c.resizable : c.fixed);
        }
    }
}

TEST_F(FrameWindowTest, AWindowThatIsNotMovableAnswersClientForItsItem)
{
    showAt(50, 40, 300, 200);
    frame->setFlag(LuGraphicsItem::ItemIsMovable, false);
    // Only the caption answer depends on the movable flag; the sizing corner checked next stays as
    // it was.
    EXPECT_EQ(hitAt(150, 100), HTCLIENT);
    EXPECT_EQ(hitAt(3, 2), HTTOPLEFT);
}

TEST_F(FrameWindowTest, SizingStylesGoOnShowWhenNotResizable)
{
    for (bool resizable : { true, false }) {
        SCOPED_TRACE(resizable ? "resizable" : "fixed");
        // Each pass needs a window that has not been shown, because the attribute has to be set
        // before showAt for the styles to be checked. The new one goes into frameRef as well, so
        // that TearDown deletes it.
        delete frameRef.as<LuFrameWindow>();
        frame = new LuFrameWindow;
        frameRef = frame;
        frame->setAttribute(LuFrameWindow::Resizable, resizable);
        showAt(50, 40, 300, 200);
        const uint32_t style = uint32_t(GetWindowLongW(hwnd, GWL_STYLE));
        // 0x00050000 is WS_THICKFRAME together with WS_MAXIMIZEBOX: both are present or both are
        // missing.
        EXPECT_EQ(style & 0x00050000u, resizable ? 0x00050000u : 0u);
        EXPECT_TRUE(style & WS_VISIBLE);
    }
}

TEST_F(FrameWindowTest, MaximiseDropsTheShadowAndRestoreBringsBackTheRoundCorners)
{
    showAt(50, 40, 300, 200);
    LuGraphicsItem* container = frame->contentContainer();
    EXPECT_TRUE(container->testFlag(LuGraphicsItem::ItemClipsChildrenToShape)) << "shown restored";
    ASSERT_NE(container->clipRegion(), nullptr);

    ShowWindow(hwnd, SW_MAXIMIZE);
    drainMessages();
    ASSERT_TRUE(IsZoomed(hwnd));
    EXPECT_FALSE(frame->border()->isVisible());
    EXPECT_EQ(container->anchors()->leftMargin(), 0);
    // With a margin of 0 the container fills the whole layer.
    EXPECT_EQ(container->geometry(), frame->fullContentLayer()->geometry());
    EXPECT_FALSE(container->testFlag(LuGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_EQ(hitAt(3, 2), HTCAPTION) << "no sizing edges: the window item covers the corner";
    // Paints at once, so that pixelAt reads the maximised layout and not an earlier picture.
    frame->repaintNow();
    // The top byte is the alpha, and 245 is the alpha of the background colour set by the
    // constructor.
    EXPECT_EQ(pixelAt(0, 0) >> 24, 245u) << "no corner is cut while maximised";

    ShowWindow(hwnd, SW_RESTORE);
    drainMessages();
    ASSERT_FALSE(IsZoomed(hwnd));
    EXPECT_TRUE(frame->border()->isVisible());
    EXPECT_EQ(container->geometry(), LuRectF(8, 8, 284, 184));
    EXPECT_TRUE(container->testFlag(LuGraphicsItem::ItemClipsChildrenToShape));
    ASSERT_NE(container->clipRegion(), nullptr);
    EXPECT_EQ(hitAt(3, 2), HTTOPLEFT);

    // The shadow would cover the corners; without it the container's own pixels show.
    frame->border()->setVisible(false);
    frame->repaintNow();
    // The container covers 8..291 x 8..191. Its four corner pixels are cut by the round clip,
    // while the middle of each edge lies on the outermost row or column and must still be painted.
    // The point 7, 100 is one pixel outside.
    struct Pixel {
        int x, y;
        bool transparent;
        const char* where;
    };
    const Pixel pixels[] = {
        { 8, 8, true, "top-left corner" },
        { 291, 8, true, "top-right corner" },
        { 8, 191, true, "bottom-left corner" },
        { 291, 191, true, "bottom-right corner" },
        { 7, 100, true, "left of the container" },
        { 8, 100, false, "left edge of the container" },
        { 150, 8, false, "top edge of the container" },
        { 291, 100, false, "right edge of the container" },
        { 150, 191, false, "bottom edge of the container" },
        { 150, 100, false, "inside" },
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(p.where);
        const uint32_t argb = pixelAt(p.x, p.y);
        if (p.transparent)
            EXPECT_EQ(argb >> 24, 0u) << std::hex << argb;
        else
            EXPECT_EQ(argb >> 24, 245u) << std::hex << argb;
    }
}

TEST_F(FrameWindowTest, AnotherWindowRestoredOrMaximisedLeavesTheLayoutAlone)
{
    showAt(50, 40, 300, 200);
    // zoomed is the state the window is really in, sizeType the type claimed by the message. The
    // last case matters most: a maximised window that hears SIZE_MAXSHOW must not bring its shadow
    // and margin back.
    struct Case {
        WPARAM sizeType;
        bool zoomed;
        bool borderVisible;
        double margin;
    };
    // 3 and 4 reach every pop-up when some other window is restored or maximised.
    const Case cases[] = {
        { SIZE_MAXSHOW, false, true, 8 },
        { SIZE_MAXHIDE, false, true, 8 },
        { SIZE_MAXSHOW, true, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size type " << c.sizeType << (c.zoomed ? ", zoomed" : ""));
        ShowWindow(hwnd, c.zoomed ? SW_MAXIMIZE : SW_RESTORE);
        drainMessages();
        RECT client = {};
        GetClientRect(hwnd, &client);
        // Sent with the window's real client size, so only the size type could upset the layout.
        SendMessageW(hwnd, WM_SIZE, c.sizeType, MAKELPARAM(client.right, client.bottom));
        EXPECT_EQ(frame->border()->isVisible(), c.borderVisible);
        EXPECT_EQ(frame->contentContainer()->anchors()->leftMargin(), c.margin);
    }
}

TEST_F(FrameWindowTest, TheFirstClientMoveAfterTheFrameShowsTheArrow)
{
    showAt(50, 40, 300, 200);
    setCursor(LuCursor::Hand);
    ASSERT_EQ(LuCursorManager::instance().current()->type(), LuCursor::Hand);
    // This message carries screen coordinates and WM_MOUSEMOVE below carries client ones; both
    // mean the point 4, 100 of a window at 50, 40. The move over the frame leaves the hand alone,
    // and the first one back in the client area puts up the arrow.
    SendMessageW(hwnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(50 + 4, 40 + 100));
    EXPECT_EQ(LuCursorManager::instance().current()->type(), LuCursor::Hand);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(4, 100));
    EXPECT_EQ(LuCursorManager::instance().current()->type(), LuCursor::Arrow);
}

TEST_F(FrameWindowTest, ShownTwiceConnectsTheFinalMessageOnce)
{
    showAt(50, 40, 300, 200);
    frame->hide();
    frame->show(SW_SHOWNOACTIVATE);
    // Hiding keeps the native window, so the second show meets the host it already has and must
    // not connect to it again.
    EXPECT_EQ(frame->nativeHandle(), hwnd);
    EXPECT_EQ(frame->view()->host()->finalMessage.connectionCount(), 1);
}

TEST_F(FrameWindowTest, ClosedTwiceDestroysTheNativeWindowOnce)
{
    showAt(50, 40, 300, 200);
    SignalCounter counter;
    // Connected before the close, since the signal comes while the native window goes down.
    frame->view()->host()->destroyed.connect(&counter, &SignalCounter::onDestroyed);
    frame->close();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->nativeHandle(), nullptr);
    // The host object is still there but has no native window any more, so this second close must
    // find nothing to destroy.
    frame->close();
    drainMessages();
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_EQ(frame->view()->host()->finalMessage.connectionCount(), 0) << "the final message cut them";
    EXPECT_TRUE(frameRef.isAlive()) << "without DeleteOnClose the object stays";
}

TEST_F(FrameWindowTest, DeleteOnCloseDeletesOnTheNextDeferredTick)
{
    struct Case {
        bool shown;
        const char* what;
    };
    // The window that was never shown has no host and so no final message; its deletion has to be
    // started by close itself.
    for (const Case& c : { Case { true, "shown" }, Case { false, "never shown" } }) {
        SCOPED_TRACE(c.what);
        delete frameRef.as<LuFrameWindow>();
        frame = new LuFrameWindow;
        frameRef = frame;
        frame->setAttribute(LuFrameWindow::DeleteOnClose);
        if (c.shown)
            showAt(50, 40, 300, 200);
        frame->close();
        EXPECT_TRUE(frameRef.isAlive()) << "not deleted inside close";
        // The deletion waits for the message queue, so it is pumped here, for two seconds at most.
        EXPECT_TRUE(pumpUntil([&] { return !frameRef.isAlive(); }));
        EXPECT_EQ(LuDeferredDeleter::instance().pendingCount(), 0);
    }
    hwnd = nullptr;
}

TEST_F(FrameWindowTest, WithoutDeleteOnCloseTheObjectOutlivesTheDeferredTicks)
{
    showAt(50, 40, 300, 200);
    frame->close();
    // The marker is queued for deletion after the close. Once it is gone the deferred deleter has
    // run, so a frame queued by close would be gone too; this gives the test something definite to
    // wait for.
    LuRttiObject* marker = new LuGraphicsItem;
    LuWeakRef markerRef(marker);
    marker->deleteLater();
    ASSERT_TRUE(pumpUntil([&] { return !markerRef.isAlive(); }));
    EXPECT_TRUE(frameRef.isAlive());
}

TEST_F(FrameWindowTest, AWindowWhoseNativeWindowIsGoneIgnoresCloseHideAndShow)
{
    showAt(50, 40, 300, 200);
    SignalCounter counter;
    LuWindow* host = frame->view()->host();
    host->destroyed.connect(&counter, &SignalCounter::onDestroyed);
    // The native window goes without the frame being closed, so the frame keeps a host that has no
    // window.
    DestroyWindow(hwnd);
    drainMessages();
    ASSERT_EQ(counter.destroyed, 1);
    // Set by hand, so that the check after close can tell an ignored close from one that cleared
    // the flag.
    frame->setVisible(true);

    frame->close();
    EXPECT_TRUE(frame->isVisible()) << "close did nothing";
    frame->hide();
    frame->show(SW_SHOWNOACTIVATE);
    EXPECT_EQ(frame->nativeHandle(), nullptr);
    // The old host stays in place and is not replaced by the show.
    EXPECT_EQ(frame->view()->host(), host);
    EXPECT_TRUE(app->windows().empty()) << "no new native window";
    frame->repaintNow();
    EXPECT_EQ(counter.destroyed, 1);
}

TEST_F(FrameWindowTest, DeletingAShownWindowDestroysItsNativeWindowAndItems)
{
    LuWidgetItem* content = addWidget(LuRectF(20, 20, 60, 20), LuWidgetItem::DragNone);
    LuWeakRef contentRef(content);
    // The background and the border are not children of the frame: they hang on the container and
    // the full layer, which are its ancestors. Deleting the frame must therefore also take the
    // items above and beside it.
    LuWeakRef backgroundRef(frame->background());
    LuWeakRef borderRef(frame->border());
    showAt(50, 40, 300, 200);
    ASSERT_EQ(app->windows().size(), 1u);

    // From here on frame dangles. frameRef no longer refers to a live object, so TearDown does not
    // delete the window a second time.
    delete frame;
    EXPECT_FALSE(frameRef.isAlive());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(app->windows().empty());
    EXPECT_FALSE(contentRef.isAlive());
    EXPECT_FALSE(backgroundRef.isAlive());
    EXPECT_FALSE(borderRef.isAlive());
    drainMessages();
}

TEST_F(FrameWindowTest, ApplicationMessagesReachTheWindowItem)
{
    showAt(50, 40, 300, 200);
    frame->eventHandler()->addEventCallback(LuWindowEvent::staticClassRecord(), &countWindowMessage);
    // The message is sent, not posted, so the callback has run by the time this returns.
    SendMessageW(hwnd, WM_USER + 201, 5, 6);
    EXPECT_EQ(s_windowMessages, 1);
    EXPECT_EQ(s_windowMessageParam, 5);
}

int s_dragMovesPassed = 0;
void countDragMovePassed(LuGraphicsItem*, LuEvent*)
{
    ++s_dragMovesPassed;
}

TEST_F(FrameWindowTest, DragMovesStopAtAShownWindow)
{
    // Runs after the window's own callback, only when that one let the event pass.
    frame->eventHandler()->addEventCallback(LuDragMoveEvent::staticClassRecord(), &countDragMovePassed);
    struct Case {
        bool shown;
        int passed;
    };
    // The order matters: the same frame serves both passes, and once showAt has given it a host it
    // cannot go back to the first case.
    for (const Case& c : { Case { false, 1 }, Case { true, 0 } }) {
        SCOPED_TRACE(c.shown ? "shown" : "no host");
        if (c.shown)
            showAt(50, 40, 300, 200);
        s_dragMovesPassed = 0;
        // A fresh event for each pass, so that an accepted state from the first cannot answer for
        // the second.
        LuDragMoveEvent move;
        move.delta = LuPoint(5, 10);
        // Sent straight to the window item, so no mouse has to be pressed or moved. Without a host
        // the event passes on to the counting callback; with one the window's own callback keeps
        // it. It ends up accepted both times.
        frame->graphicsScene()->sendEventTo(frame, &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(s_dragMovesPassed, c.passed);
    }
}

// ---- Shortcuts ----

class FrameWindowShortcutTest : public FrameWindowTest {
protected:
    // The base SetUp comes first, because it makes the frame that the widgets are added to.
    void SetUp() override
    {
        FrameWindowTest::SetUp();
        button = addWidget(LuRectF(20, 20, 60, 20), LuWidgetItem::DragNone);
        button->eventHandler()->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &countClick);
        plain = addWidget(LuRectF(100, 20, 60, 20), LuWidgetItem::DragNone);
        showAt(50, 40, 300, 200);
        frame->addShortcut(VK_RETURN, button);
    }

    void TearDown() override
    {
        // The thread's key table outlives the test; a modifier left down would change the next
        // one.
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        FrameWindowTest::TearDown();
    }

    // The key pressed and released with the modifiers held, through the native window.
    void pressKey(int virtualKey, bool shift, bool control, bool alt)
    {
        // The high bit, 0x80, marks a key as down. Shift and control are not part of a key
        // message, so they are put in the thread's key table before the messages are sent.
        BYTE keys[256] = {};
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
        // The key data has a repeat count of 1. Bit 29 says that alt is held, and a release also
        // sets bits 30 and 31, was down and is going up: 0xC0000001 without alt, 0xE0000001 with
        // it. With alt held Windows uses the WM_SYSKEY messages, so the helper does too.
        SendMessageW(hwnd, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, alt ? 0x20000001 : 0x00000001);
        SendMessageW(hwnd, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, alt ? 0xE0000001 : 0xC0000001);
    }

    LuWidgetItem* button = nullptr;
    LuWidgetItem* plain = nullptr;
};

TEST_F(FrameWindowShortcutTest, AMappedKeyClicksItsEnabledItem)
{
    auto* edit = new LuSimpleEdit(frame);
    edit->LuGraphicsItem::setGeometry(LuRectF(20, 60, 100, 24));

    enum Focus { NoFocus, EditFocus, PlainFocus };
    // Shift or control stops the shortcut, alt does not. An edit field with the focus keeps the
    // plain key for itself but lets it through with alt; the focus on another widget stops
    // nothing.
    struct Case {
        int key;
        bool shift, control, alt;
        Focus focus;
        bool enabled;
        int clicks;
        const char* what;
    };
    const Case cases[] = {
        { VK_RETURN, false, false, false, NoFocus, true, 1, "mapped key" },
        { VK_ESCAPE, false, false, false, NoFocus, true, 0, "key not mapped" },
        { VK_RETURN, false, false, false, NoFocus, false, 0, "item disabled" },
        { VK_RETURN, true, false, false, NoFocus, true, 0, "shift held" },
        { VK_RETURN, false, true, false, NoFocus, true, 0, "control held" },
        { VK_RETURN, false, false, false, EditFocus, true, 0, "an edit field has the focus" },
        { VK_RETURN, false, false, true, EditFocus, true, 1, "an edit field has the focus, alt held" },
        { VK_RETURN, false, false, true, NoFocus, true, 1, "alt held" },
        { VK_RETURN, false, false, false, PlainFocus, true, 1, "another widget has the focus" },
    };
    LuGraphicsScene* scene = frame->graphicsScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, since the focus left by the row before would otherwise decide the
        // result.
        scene->setFocusItem(c.focus == EditFocus ? static_cast<LuGraphicsItem*>(edit)
                                : c.focus == PlainFocus ? plain : nullptr,
                            LuGraphicsScene::OtherFocusReason);
        // The row with alt expects a click whether or not the edit has the focus, so it would pass
        // for the wrong reason if the edit had refused it.
        if (c.focus == EditFocus)
            ASSERT_EQ(scene->focusItem(), edit);
        button->setEnabled(c.enabled);
        s_clicks = 0;
        s_clickedItem = nullptr;
        pressKey(c.key, c.shift, c.control, c.alt);
        EXPECT_EQ(s_clicks, c.clicks);
        if (c.clicks)
            EXPECT_EQ(s_clickedItem, button);
    }
}

TEST_F(FrameWindowShortcutTest, AMappedItemThatDiedIsForgotten)
{
    delete button;
    // The window notices that the item has died: the lookup answers null and the key press below
    // clicks nothing.
    EXPECT_EQ(frame->shortcutItem(VK_RETURN), nullptr);
    pressKey(VK_RETURN, false, false, false);
    EXPECT_EQ(s_clicks, 0);

    frame->addShortcut(VK_SPACE, plain);
    EXPECT_EQ(frame->shortcutItem(VK_SPACE), plain);
    // Mapping a key to null takes its item away.
    frame->addShortcut(VK_SPACE, nullptr);
    EXPECT_EQ(frame->shortcutItem(VK_SPACE), nullptr);
}

// A release clicks only after the window's own press, with the focus where it was then.
TEST_F(FrameWindowShortcutTest, AReleaseClicksOnlyAfterItsPressInTheWindow)
{
    LuGraphicsScene* scene = frame->graphicsScene();
    const struct {
        const char* what;
        LPARAM press; // key data of the presses; 0 for none
        bool focusMoves;
        int clicks;
    } cases[] = {
        { "pressed and released", 0x00000001, false, 1 },
        { "pressed and auto-repeated", 0x40000001, false, 1 },
        { "released only: pressed in another window", 0, false, 0 },
        { "auto-repeats only: held since before the window had the keyboard", -1, false, 0 },
        { "the focus moved between press and release", 0x00000001, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene->setFocusItem(nullptr, LuGraphicsScene::OtherFocusReason);
        s_clicks = 0;
        // -1 is a marker and not key data. Only an auto-repeat is sent for it, and its bit 30 says
        // the key was already down, so the window has seen no press of its own.
        if (c.press == -1) {
            SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0x40000001);
        } else if (c.press) {
            SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0x00000001);
            // For 0x40000001 the first press is followed by a repeat. The repeat must neither
            // cancel that press nor add a second click.
            if (c.press & 0x40000000)
                SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, c.press);
        }
        // The focus was on no item at the press and is on plain at the release, so the press no
        // longer counts.
        if (c.focusMoves)
            scene->setFocusItem(plain, LuGraphicsScene::MouseFocusReason);
        SendMessageW(hwnd, WM_KEYUP, VK_RETURN, 0xC0000001);
        EXPECT_EQ(s_clicks, c.clicks);
        // A second release has no press of its own.
        SendMessageW(hwnd, WM_KEYUP, VK_RETURN, 0xC0000001);
        // The first release used up the press, so the count stays as it was, 0 or 1.
        EXPECT_EQ(s_clicks, c.clicks);
    }
}

// A check box reports each toggle once, whether a key or the mouse clicked it.
TEST_F(FrameWindowShortcutTest, ACheckBoxClickedByItsKeyOrTheMouseTogglesOnce)
{
    auto* box = new LuCheckBox(frame);
    box->setPos(200, 100);
    frame->addShortcut(VK_SPACE, box);
    // Counts the check box's own event and not the mouse click, so one toggle reported by two
    // paths would show as 2.
    struct Counter : LuSlotTarget {
        void on(LuGraphicsItem*, LuEvent*) { ++n; }
        int n = 0;
    } counter;
    box->eventSignals()->connect(LuCheckBoxEvent::staticClassRecord(), &counter, &Counter::on);
    pressKey(VK_SPACE, false, false, false);
    EXPECT_EQ(counter.n, 1);
    EXPECT_TRUE(box->isChecked());

    // The window item starts at 8, 8 because of the shadow margin and the box lies at 200, 100 in
    // it. Five more pixels each way land on the box, at 213, 113 in the client area.
    const int x = 8 + 200 + 5, y = 8 + 100 + 5;
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    // One more than after the key: press and release together make a single toggle, which also
    // unchecks the box again.
    EXPECT_EQ(counter.n, 2);
    EXPECT_FALSE(box->isChecked());
}

// Closes the window the clicked item is in.
void closeFrameOf(LuGraphicsItem* item, LuEvent*)
{
    LuFrameWindow* f = nullptr;
    // Climbs from the clicked item through its parents until one is a LuFrameWindow. For the
    // test's button that is its direct parent; an item outside any window closes nothing.
    for (LuGraphicsItem* at = item; at && !f; at = at->parentItem())
        f = objectCast<LuFrameWindow>(at);
    if (f) {
        f->close();
        // The second call runs inside the same click, when the native window is already gone.
        f->close();
    }
}

TEST_F(FrameWindowShortcutTest, ADeleteOnCloseWindowClosedTwiceFromAClickGoesOnTheNextTick)
{
    frame->setAttribute(LuFrameWindow::DeleteOnClose);
    // Added beside countClick from SetUp, so the close happens while the click is still being
    // delivered to the button.
    button->eventHandler()->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &closeFrameOf);
    // The point 30, 30 of the window item lies inside the button, which covers 20..79 x 20..39
    // there.
    const int x = 8 + 30, y = 8 + 30;
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    // The native window goes during the click, while the object has to outlive the handlers still
    // running on it.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(frameRef.isAlive()) << "not inside its own click";
    EXPECT_TRUE(pumpUntil([&] { return !frameRef.isAlive(); }));
}

} // namespace

namespace {

// Alt+F4 closes a window as the system's Close does; a plain F4 and other system keys that
// nobody takes stay with the window.
TEST_F(FrameWindowTest, AltF4ClosesTheWindowAndOtherKeysDoNot)
{
    showAt(50, 40, 300, 200);
    const LPARAM altDown = 0x20000001; // repeat count 1, context bit: alt held
    SendMessageW(hwnd, WM_KEYDOWN, VK_F4, 1);
    SendMessageW(hwnd, WM_SYSKEYDOWN, 'X', altDown);
    // Pumped before the check, so that a close posted by either key would have taken effect by
    // now.
    drainMessages();
    EXPECT_TRUE(IsWindow(hwnd));
    // The same key as the first message, now as a system key with alt held; only this one closes
    // the window.
    SendMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, altDown);
    drainMessages();
    EXPECT_FALSE(IsWindow(hwnd));
}

} // namespace
