/*
 * Drives TavoMainWindow through the messages it receives and checks its state, layout, pictures,
 * drawing and closing. The window starts in Working, where a timer and posted progress values move
 * the bar; WM_TAVO_FINISHED or WM_TAVO_CLEAN_ENDED takes it to a final state in which it can be
 * closed. The fixture owns one window per test, and tests that need another delete it and put the
 * new one in its place. Messages go through the real queue, so the helpers drain it before
 * anything is checked.
 */
#include "app/TavoMainWindow.h"
#include "app/TavoProgressValues.h"
#include "app/TavoUninstallUI.h"
#include "gui/core/LuEvents.h"
#include "gui/resource/LuImage.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "tests/app/TavoWindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

LuImage picture(const wchar_t* name)
{
    return LuImage(text(name));
}

// The status text follows the ending: kWorking until one arrives, kSucceeded after
// WM_TAVO_FINISHED with wParam 0, kPartly with wParam 1, and kNotCompleted when
// WM_TAVO_CLEAN_ENDED comes first.
const wchar_t* const kWorking = L"\u6b63\u5728\u5378\u8f7dVelora";
const wchar_t* const kSucceeded = L"\u5df2\u6210\u529f\u5378\u8f7dVelora";
const wchar_t* const kPartly = L"Velora\u5df2\u5378\u8f7d\uff0c\u90e8\u5206\u6587\u4ef6\u672a\u80fd\u5220\u9664";
const wchar_t* const kNotCompleted = L"\u5378\u8f7d\u672a\u5b8c\u6210";

// SetUp creates the window but does not show it. A test that posts messages or looks at the layout
// has to call showWindow first.
class TavoMainWindowTest : public TavoWindowTest {
protected:
    void SetUp() override
    {
        TavoWindowTest::SetUp();
        window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        // The window goes first, while the values it may refer to are still there. Clearing
        // afterwards drops values that were posted but not taken, so that pendingCount is not off
        // in a later test of the same process.
        delete window;
        TavoProgressValues::instance().clear();
        TavoWindowTest::TearDown();
    }

    void post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // Fails once the native window is gone, so a test that posts to a closed window is
        // noticed. After the drain the window has handled the message.
        ASSERT_TRUE(PostMessageW(window->nativeHandle(), message, wParam, lParam));
        drainWindowMessages();
    }

    void postProgress(double value)
    {
        // A message cannot carry a double directly, so postValue sends it by pointer, and
        // TavoProgressValues keeps count of the values still on their way.
        ASSERT_TRUE(TavoUninstallUI::postValue(window->nativeHandle(), WM_TAVO_PROGRESS, value));
        drainWindowMessages();
    }

    // Status, bar, buttons and timer of one state.
    void expectState(const wchar_t* status, bool closable)
    {
        EXPECT_EQ(window->statusText()->text(), text(status));
        // Bar and sure button take turns: the bar shows while the window works, the button once it
        // can be closed. The close button stays visible throughout and is only disabled while
        // working.
        EXPECT_EQ(window->progressBar()->isVisible(), !closable);
        EXPECT_EQ(window->closeButton()->isVisible(), true);
        EXPECT_EQ(window->closeButton()->isEnabled(), closable);
        EXPECT_EQ(window->sureButton()->isVisible(), closable);
        EXPECT_EQ(window->sureButton()->isEnabled(), closable);
        // The timer has to stop with the work, or its ticks would go on for a bar that is hidden.
        EXPECT_EQ(window->timer().isActive(), !closable);
        if (closable)
            EXPECT_DOUBLE_EQ(window->progressBar()->value(), 1.0);
    }

    // Ticks are then counted by the test alone, from an empty bar.
    void stopTheTimer()
    {
        window->timer().stop();
        window->progressBar()->setValue(0);
    }

    TavoMainWindow* window = nullptr;
};

TEST_F(TavoMainWindowTest, ClassRecordSharesTheApplicationCode)
{
    const LuClassRecord* record = TavoMainWindow::staticClassRecord();
    EXPECT_EQ(record->name, text(L"TavoMainWindow"));
    EXPECT_EQ(record->parent, LuFrameWindow::staticClassRecord());
    EXPECT_EQ(record->classId, luClassCode("TAVO"));
    EXPECT_EQ(record->instanceSize, sizeof(TavoMainWindow));
}

TEST_F(TavoMainWindowTest, WindowSettings)
{
    EXPECT_EQ(window->title(), text(L"Sorvel \u5378\u8f7d"));
    EXPECT_EQ(window->LuGraphicsItem::objectName(), text(L"UninstMainWindow"));
    EXPECT_FALSE(window->testAttribute(LuFrameWindow::Resizable));
    EXPECT_EQ(window->windowDragMode(), LuWidgetItem::DragWindow);
    EXPECT_EQ(window->background()->color(), LuColor(255, 255, 255, 255));
    // With 0.01 added per tick, the timer alone fills the bar in 100 ticks, about 30 seconds.
    EXPECT_EQ(window->timer().interval(), 300);
    // The timer runs from creation on; the window has not been shown yet.
    EXPECT_TRUE(window->timer().isActive());
}

// Scene rectangles after the layout of a shown 538 x 342 window, whose item sits inside the
// 8-pixel shadow: the window item is (8, 8) 522 x 326.
TEST_F(TavoMainWindowTest, ItemTreeAfterLayout)
{
    showWindow(window);
    LuGraphicsPixmapItem* background = window->backgroundPicture();
    ASSERT_EQ(background->parentItem(), window);
    // The order matters as well as the number: the two pictures are taken by index 0 and 1, while
    // the buttons and the bar are looked up by name.
    ASSERT_EQ(background->childItems().size(), 6u);
    LuGraphicsItem* product = background->childItems()[0];
    LuGraphicsItem* title = background->childItems()[1];

    struct Row {
        const char* what;
        LuGraphicsItem* item;
        LuRectF scene;
    };
    const Row rows[] = {
        {"background", background, LuRectF(8, 8, 522, 326)},
        {"product picture", product, LuRectF(158, 108, 236, 42)},
        {"title picture", title, LuRectF(18, 18, 152, 16)},
        {"closeButton", findNamedItem(window, L"closeButton"), LuRectF(506, 18, 16, 16)},
        {"progressBar", findNamedItem(window, L"progressBar"), LuRectF(84, 276, 370, 2)},
        {"sureButton", findNamedItem(window, L"sureButton"), LuRectF(218, 260, 90, 30)},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.item, nullptr) << row.what;
        EXPECT_EQ(row.item->sceneBoundingRect(), row.scene) << row.what;
    }
    const LuRectF status = window->statusText()->sceneBoundingRect();
    EXPECT_EQ(status.x, 178);
    EXPECT_EQ(status.y, 213);
    // The width depends on the font in use, so only the position is fixed and the text merely must
    // not be empty.
    EXPECT_GT(status.width, 0);
    EXPECT_EQ(window->statusText()->font().pointSize(), 16);

    EXPECT_EQ(background->image(), picture(L"uninstall:background.png"));
    // Two images that both failed to load could compare equal, so the comparison above says
    // something only if the picture really loaded.
    EXPECT_FALSE(background->image().isNull());
    // These casts are not checked at run time; they rest on the first two children being picture
    // items.
    EXPECT_EQ(static_cast<LuGraphicsPixmapItem*>(product)->image(), picture(L"uninstall:install_normal.png"));
    EXPECT_EQ(static_cast<LuGraphicsPixmapItem*>(title)->image(), picture(L"uninstall:title.png"));
}

TEST_F(TavoMainWindowTest, ButtonAndBarPictures)
{
    struct Row {
        LuWidgetItem* widget;
        // The picture layer, one per button state: 0 normal, 1 hover, 2 pressed, 4 disabled. Layer
        // 3 of the sure button repeats the hover picture.
        int layer;
        const wchar_t* image;
    };
    const Row rows[] = {
        {window->closeButton(), 0, L"uninstall:close_normal.png"},
        {window->closeButton(), 1, L"uninstall:close_hover.png"},
        {window->closeButton(), 2, L"uninstall:close_down.png"},
        {window->closeButton(), 4, L"uninstall:close_disable.png"},
        {window->sureButton(), 0, L"uninstall:button_normal.png"},
        {window->sureButton(), 1, L"uninstall:button_hover.png"},
        {window->sureButton(), 2, L"uninstall:button_click.png"},
        {window->sureButton(), 3, L"uninstall:button_hover.png"},
        {window->sureButton(), 4, L"uninstall:button_disable.png"},
        {window->progressBar(), 0, L"uninstall:progressbar_bk.png"},
    };
    for (const Row& row : rows) {
        LuGraphicsMarginsPixmapItem* layer = row.widget->background()->layer(row.layer);
        ASSERT_NE(layer, nullptr) << row.layer;
        EXPECT_EQ(layer->image(), picture(row.image)) << row.layer;
    }
    EXPECT_EQ(window->progressBar()->chunk()->image(), picture(L"uninstall:progressbar.png"));
    EXPECT_EQ(window->sureButton()->textItem()->text(), text(L"\u786e\u5b9a"));
    EXPECT_EQ(window->sureButton()->icon(), nullptr);
    EXPECT_EQ(window->sureButton()->background()->margins(), LuMargins(15, 0, 15, 0));

    LuProgressBar* bar = window->progressBar();
    // The bar takes no hover, focus or left press and has the same drag mode as the window, so it
    // behaves like part of the window's surface.
    EXPECT_FALSE(bar->testFlag(LuGraphicsItem::ItemAcceptsHoverEvents));
    EXPECT_FALSE(bar->testFlag(LuGraphicsItem::ItemIsFocusable));
    EXPECT_EQ(bar->acceptedMouseButtons() & LuMouseEvent::LeftButton, 0u);
    EXPECT_EQ(bar->windowDragMode(), LuWidgetItem::DragWindow);
}

TEST_F(TavoMainWindowTest, StartsWorking)
{
    showWindow(window);
    expectState(kWorking, false);
    EXPECT_EQ(window->state(), TavoMainWindow::Working);
}

TEST_F(TavoMainWindowTest, ProgressNeverMovesBackNorPastTheEnd)
{
    showWindow(window);
    stopTheTimer();
    for (int i = 0; i < 20; ++i)
        window->onTick();
    // 20 ticks of 0.01. The sum of such steps is not exact in binary, hence the small tolerance.
    EXPECT_NEAR(window->progressBar()->value(), 0.2, 1e-9);

    struct Row {
        double posted;
        double expected;
    };
    // The rows build on each other and must stay in this order, as the bar keeps the highest value
    // so far: 0.005 leaves 0.2, 0.5 raises it, 0.3 leaves 0.5, 1.505 is capped at 1.0, and 0.9
    // leaves it there.
    const Row rows[] = {
        {1.0 / 200.0, 0.2}, // below the value the timer reached
        {0.5, 0.5},
        {0.3, 0.5},
        {301.0 / 200.0, 1.0}, // above the end
        {0.9, 1.0},
    };
    for (const Row& row : rows) {
        postProgress(row.posted);
        EXPECT_NEAR(window->progressBar()->value(), row.expected, 1e-9) << row.posted;
    }
    // Values that did not move the bar, such as the 0.3 after 0.5, have to be released as well.
    EXPECT_EQ(TavoProgressValues::instance().pendingCount(), 0u) << "every posted value freed";
}

TEST_F(TavoMainWindowTest, StrayProgressPointersAreNotRead)
{
    showWindow(window);
    // A tick between two messages would move the bar away from 0.25 and hide what the stray
    // pointers did.
    window->timer().stop();
    postProgress(0.25);
    double notPosted = 0.75;
    // The second one is the address of a real double that was never posted. Reading it would work
    // and raise the bar to 0.75, so it shows that the window accepts only pointers it knows, not
    // whatever happens to be readable. The others are null and addresses that point to no value.
    const LPARAM strays[] = {0, reinterpret_cast<LPARAM>(&notPosted), 0x10, LPARAM(-1)};
    for (LPARAM stray : strays) {
        post(WM_TAVO_PROGRESS, 0, stray);
        EXPECT_DOUBLE_EQ(window->progressBar()->value(), 0.25) << stray;
    }
    // Nor may the window write to a value it does not own.
    EXPECT_DOUBLE_EQ(notPosted, 0.75);
}

TEST_F(TavoMainWindowTest, TheBarReachesItsEndAfterAHundredTicks)
{
    showWindow(window);
    stopTheTimer();
    for (int i = 0; i < 99; ++i)
        window->onTick();
    // After 99 ticks the bar stands at about 0.99. The next tick must bring it to the end despite
    // rounding, and ten more must not push it further.
    EXPECT_LT(window->progressBar()->value(), 1.0);
    window->onTick();
    EXPECT_DOUBLE_EQ(window->progressBar()->value(), 1.0);
    for (int i = 0; i < 10; ++i)
        window->onTick();
    EXPECT_DOUBLE_EQ(window->progressBar()->value(), 1.0);
}

TEST_F(TavoMainWindowTest, TheTimerMovesTheBar)
{
    showWindow(window);
    const DWORD start = GetTickCount();
    // Timer ticks arrive only while messages are handled, so the loop keeps draining. 0.015 lies
    // between the first tick (0.01) and the second (0.02), so the loop normally ends on the
    // second, or after 3 seconds. The unsigned difference stays right when the tick count wraps.
    while (window->progressBar()->value() < 0.015 && GetTickCount() - start < 3000) {
        drainWindowMessages();
        Sleep(10);
    }
    // Accepts 0.01 to 0.03, one tick fewer or more than the expected two.
    EXPECT_NEAR(window->progressBar()->value(), 0.02, 0.0101);
}

TEST_F(TavoMainWindowTest, FinishedStates)
{
    struct Row {
        WPARAM folderLeft;
        const wchar_t* status;
    };
    const Row rows[] = {{0, kSucceeded}, {1, kPartly}};
    for (const Row& row : rows) {
        // A finished window does not go back to working, so each row needs a new one. Storing it
        // in the member lets TearDown delete the last.
        delete window;
        window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
        showWindow(window);
        // Leaves the bar well short of its end, so the 1.0 that expectState asks for must come
        // from the finishing itself.
        postProgress(0.3);
        post(WM_TAVO_FINISHED, row.folderLeft);
        EXPECT_EQ(window->state(), TavoMainWindow::Finished);
        expectState(row.status, true);
    }
}

TEST_F(TavoMainWindowTest, MessagesAfterFinishedRaiseTheHiddenBarOnly)
{
    showWindow(window);
    post(WM_TAVO_FINISHED);
    // Set on the bar directly, which gets round the rule that the window never lowers it. From 1.0
    // no posted value could show an effect.
    window->progressBar()->setValue(0.4);
    postProgress(0.6);
    EXPECT_DOUBLE_EQ(window->progressBar()->value(), 0.6);
    // Neither the other ending, a second finished message nor a message the window does not know
    // may alter the state, the text or the buttons.
    post(WM_TAVO_CLEAN_ENDED);
    post(WM_TAVO_FINISHED);
    post(WM_USER + 250);
    EXPECT_EQ(window->state(), TavoMainWindow::Finished);
    EXPECT_EQ(window->statusText()->text(), text(kSucceeded));
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_TRUE(window->sureButton()->isVisible());
    EXPECT_TRUE(window->sureButton()->isEnabled());
    EXPECT_TRUE(window->closeButton()->isEnabled());
    EXPECT_FALSE(window->timer().isActive());
}

// The cleaner refused the folder or had none: its run ended without the finished message.
TEST_F(TavoMainWindowTest, ACleanThatEndsWithoutFinishingLeavesAClosableWindow)
{
    showWindow(window);
    post(WM_TAVO_CLEAN_ENDED);
    EXPECT_EQ(window->state(), TavoMainWindow::NotCompleted);
    expectState(kNotCompleted, true);
    // The first ending counts: a finished message that comes later must not turn the failure into
    // a success.
    post(WM_TAVO_FINISHED);
    EXPECT_EQ(window->state(), TavoMainWindow::NotCompleted) << "a late message changes nothing";
}

TEST_F(TavoMainWindowTest, FinishedWindowIsDrawnWithItsSureButton)
{
    showWindow(window);
    // The sure button's middle, in client coordinates.
    const int x = 218 + 45;
    const int y = 260 + 15;
    // The same point is read before and after the ending, so a changed colour shows that the
    // button was painted there.
    const uint32_t before = pixelAt(window, x, y);
    post(WM_TAVO_FINISHED);
    const uint32_t after = pixelAt(window, x, y);
    EXPECT_NE(before, 0xDEADBEEFu);
    EXPECT_NE(after, before) << "the button is drawn where the background was";
    EXPECT_EQ(after >> 24, 0xFFu) << "an opaque button";
    // Its white label over the blue picture, in the button's middle, away from the picture's
    // lighter edges: light in every channel, where the picture is not.
    int light = 0;
    // Covers x from 243 to 282 and y from 265 to 284, 800 pixels in all, of which more than 20
    // must be light.
    for (int py = 260 + 5; py < 260 + 25; ++py) {
        for (int px = 218 + 25; px < 218 + 65; ++px) {
            const uint32_t argb = pixelAt(window, px, py);
            // All three colour channels must be above 192. A blue pixel fails on red or green, so
            // the picture is not mistaken for the label.
            if ((argb >> 16 & 0xFF) > 0xC0 && (argb >> 8 & 0xFF) > 0xC0 && (argb & 0xFF) > 0xC0)
                ++light;
        }
    }
    EXPECT_GT(light, 20) << "the label is drawn on the button";
}

TEST_F(TavoMainWindowTest, ASystemResizeIsUndone)
{
    showWindow(window);
    const LuRect before = windowRect(window);
    EXPECT_EQ(before.width(), 538);
    EXPECT_EQ(before.height(), 342);
    // Changes the size only, as something outside the program could do. The window must return to
    // 538 x 342 without having moved.
    SetWindowPos(window->nativeHandle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    drainWindowMessages();
    const LuRect after = windowRect(window);
    EXPECT_EQ(after.width(), 538);
    EXPECT_EQ(after.height(), 342);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(TavoMainWindowTest, TheShownWindowIsCentredOnTheWorkArea)
{
    showWindow(window);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LuRect rect = windowRect(window);
    // Half of the space left over goes on either side: a work area from 0 to 1920 gives (1920 -
    // 538) / 2 = 691. One pixel of difference is allowed for rounding.
    EXPECT_NEAR(rect.left, work.left + (work.right - work.left - 538) / 2, 1);
    EXPECT_NEAR(rect.top, work.top + (work.bottom - work.top - 342) / 2, 1);
}

TEST_F(TavoMainWindowTest, BothButtonsCloseTheFinishedWindow)
{
    for (bool sure : {true, false}) {
        delete window;
        window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
        showWindow(window);
        post(WM_TAVO_FINISHED);
        LuPushButton* button = sure ? window->sureButton() : window->closeButton();
        const LuRectF r = button->sceneBoundingRect();
        // Scene coordinates are used as client coordinates, which are the same here. For the close
        // button at (506, 18), 16 x 16, the click lands on (514, 26).
        const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
        HWND hwnd = window->nativeHandle();
        // The pointer is moved onto the button before the press, the order in which a real click
        // arrives.
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        drainWindowMessages();
        EXPECT_FALSE(IsWindow(hwnd)) << (sure ? "sure button" : "close button");
    }
}

// The working window cannot be closed by any way of the user, the finished one by each.
TEST_F(TavoMainWindowTest, OnlyTheFinishedWindowCloses)
{
    enum Way { CloseButton, SystemClose };
    struct Row {
        const char* what;
        Way way;
    };
    const Row rows[] = {
        {"a click on the close button", CloseButton},
        {"the system menu's Close (also the taskbar's)", SystemClose},
    };
    for (const Row& row : rows) {
        delete window;
        window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
        showWindow(window);
        HWND hwnd = window->nativeHandle();
        // The same attempt is made twice, once while working and once when finished, so only the
        // state differs between the two results.
        auto tryToClose = [&] {
            if (row.way == CloseButton) {
                const LuRectF r = window->closeButton()->sceneBoundingRect();
                const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
                PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
                PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
            } else {
                PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            drainWindowMessages();
        };
        tryToClose();
        EXPECT_TRUE(IsWindow(hwnd) && IsWindowVisible(hwnd)) << "working: " << row.what;
        // Works only because the first attempt left the window open; post needs a living native
        // window.
        post(WM_TAVO_FINISHED);
        tryToClose();
        EXPECT_FALSE(IsWindow(hwnd)) << "finished: " << row.what;
    }
}

// A posted value is drawn: the chunk reaches the bar's middle at 0.8.
TEST_F(TavoMainWindowTest, ProgressIsDrawn)
{
    showWindow(window);
    stopTheTimer();
    const LuRectF bar = window->progressBar()->sceneBoundingRect();
    // With the bar at x 84 and 370 wide this is 269, on the bar's upper edge at y 276.
    const int x = int(bar.x + bar.width / 2);
    const int y = int(bar.y);
    // Taken while the bar stands at 0, as the colour to compare with later.
    const uint32_t empty = pixelAt(window, x, y);
    postProgress(0.8);
    const DWORD start = GetTickCount();
    // The new value may be painted some time after its message was handled, so the pixel is polled
    // for up to a second instead of being read once.
    while (pixelAt(window, x, y) == empty && GetTickCount() - start < 1000) {
        drainWindowMessages();
        Sleep(5);
    }
    EXPECT_NE(empty, 0xDEADBEEFu);
    EXPECT_NE(pixelAt(window, x, y), empty);
}

} // namespace
