// A frame window with a push button, a check box and a progress bar on the X display, driven by
// xdotool: the hover picture fades in, a press shows the pressed picture with the content one
// pixel down and right, a release clicks once, a click checks the box, the pointer leaving the
// window ends the hover, and a drag on the window's own area moves it.
// <build>/screenshots/widgets.png shows the window in each of those states, one under another.
#include "tests/screen/ScreenChannel.h"
#include "tests/screen/ScreenCompare.h"
#include "tests/screen/Screenshot.h"

#include "gui/core/LuEvents.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/widgets/LuCheckBox.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuCursorManager.h"
#include "gui/window/LuFrameWindow.h"
#include "gui/window/LuWindow.h"
#include "gui/window/LuWindowAdapter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// The outer window on the screen: left, top, width, height.
const int WindowLeft = 150, WindowTop = 100, WindowWidth = 400, WindowHeight = 240;

class Counter : public LuSlotTarget {
public:
    void onEvent(LuGraphicsItem*, LuEvent*) { ++count; }
    int count = 0;
};

// Every paint of the window with the hover layer's opacity at that moment.
struct PaintSample {
    ULONGLONG tick;
    double hoverOpacity;
};
WNDPROC g_windowProc = nullptr;
LuGraphicsItem* g_hoverLayer = nullptr;
std::vector<PaintSample> g_paints;

LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && g_hoverLayer)
        g_paints.push_back({GetTickCount64(), g_hoverLayer->isVisible() ? g_hoverLayer->opacity() : 0.0});
    return CallWindowProcW(g_windowProc, hwnd, message, wParam, lParam);
}

// The box of the white text ink inside an area of a screenshot (the buttons are blue).
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool found() const { return right >= 0; }
};

Ink inkIn(const Screenshot& shot, int x0, int y0, int width, int height)
{
    Ink ink;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            if (((shot.pixel(x, y) >> 16) & 0xFF) < 200)
                continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

int channelSum(uint32_t argb)
{
    return int((argb >> 16) & 0xFF) + int((argb >> 8) & 0xFF) + int(argb & 0xFF);
}

class FrameWindowOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(channel.move(5, 5)) << channel.lastError(); // away from the window
        // The uninstaller's own pictures, as the program has them.
        LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
        registerAppPack();
        frame = new LuFrameWindow;
        frame->setTitle(text(L"Widgets"));
        frame->setCentreOnShow(false);
        frame->setGeometry(WindowLeft, WindowTop, WindowWidth, WindowHeight);

        button = new LuPushButton(frame);
        button->setNormalImage(text(L"uninstall:button_normal.png"));
        button->setStateImage(LuWidgetItem::StateHover, text(L"uninstall:button_hover.png"));
        button->setStateImage(LuWidgetItem::StatePressed, text(L"uninstall:button_click.png"));
        button->setGeometry(LuRectF(30, 40, 90, 30));
        button->setText(text(L"Start"));
        button->setTextOnly(); // centred
        button->textItem()->setColor(LuColor(255, 255, 255));
        button->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &clicks, &Counter::onEvent);

        box = new LuCheckBox(frame);
        box->setText(text(L"Remember"));
        box->setPos(30, 100);
        box->eventSignals()->connect(LuCheckBoxEvent::staticClassRecord(), &boxEvents, &Counter::onEvent);

        // As the uninstaller's: a line two pixels high.
        bar = new LuProgressBar(frame);
        bar->setGeometry(LuRectF(30, 150, 200, 2));
        bar->setChunkMargins(2, 0, 2, 0);
        bar->background()->setImageName(LuWidgetItem::StateNormal, text(L"uninstall:progressbar_bk.png"));
        bar->setChunkImage(text(L"uninstall:progressbar.png"));
        bar->setValue(0.6);

        frame->show(SW_SHOWNOACTIVATE);
        hwnd = frame->nativeHandle();
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(pumpUntil([this] { return backBufferPixel(clientCentre(button)) != 0; }, 5000))
            << "the window never painted";
        pumpFor(200);
    }

    void TearDown() override
    {
        if (g_windowProc && hwnd && IsWindow(hwnd))
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(g_windowProc));
        g_windowProc = nullptr;
        g_hoverLayer = nullptr;
        delete frame;
        pumpFor(50);
    }

    // Premultiplied 0xAARRGGBB of the back buffer at a client point; 0 before the first paint.
    uint32_t backBufferPixel(const POINT& p) const
    {
        LuWindow* window = frame->view()->host();
        const LuDibSurface& buffer = window->adapter()->backBuffer();
        const int width = window->clientWidth(), height = window->clientHeight();
        if (!buffer.bits() || p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return 0;
        GdiFlush();
        return buffer.bits()[size_t(height - 1 - p.y) * size_t(width) + size_t(p.x)];
    }

    POINT clientCentre(LuGraphicsItem* item) const
    {
        const LuRectF g = item->sceneBoundingRect();
        const LuPoint p = frame->view()->mapToWindow(LuPoint(int(g.x + g.width / 2), int(g.y + g.height / 2)));
        return {p.x, p.y};
    }

    POINT screenCentre(LuGraphicsItem* item) const
    {
        POINT p = clientCentre(item);
        ClientToScreen(hwnd, &p);
        return p;
    }

    // The item's box on the screen.
    ScreenArea screenArea(LuGraphicsItem* item) const
    {
        const LuRectF g = frame->view()->mapToWindow(item->sceneBoundingRect());
        POINT p = {int(g.x), int(g.y)};
        ClientToScreen(hwnd, &p);
        return {p.x, p.y, int(g.width), int(g.height)};
    }

    bool shoot(const std::wstring& name, Screenshot* shot)
    {
        std::wstring path;
        return channel.screenshot(name, &path) && shot->load(path);
    }

    // The screenshot shows the back buffer inside the window.
    void expectScreenShowsWindow(const Screenshot& shot)
    {
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        const ScreenCompare compare =
            compareWithScreen(shot, {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top},
                              [this](int x, int y) { return backBufferPixel({x, y}); });
        EXPECT_EQ(compare.mismatches, 0) << compare.firstMismatch;
    }

    ScreenChannel channel;
    LuFrameWindow* frame = nullptr;
    LuPushButton* button = nullptr;
    LuCheckBox* box = nullptr;
    LuProgressBar* bar = nullptr;
    HWND hwnd = nullptr;
    Counter clicks;
    Counter boxEvents;
};

// Not finished: the window procedure wrapped here sees one paint during the whole fade, so
// the fade's frames reach the screen some other way; the test stays off until it reads them.
TEST_F(FrameWindowOnScreenTest, HoverFadesInPressShiftsTheContentReleaseClicksAndTheBoxChecks)
{
    Screenshot normal;
    ASSERT_TRUE(shoot(L"widgets-normal", &normal)) << channel.lastError();
    expectScreenShowsWindow(normal);
    const ScreenArea b = screenArea(button);

    // The bar's chunk: blue as far as the value's share of the bar less its margins.
    const ScreenArea barArea = screenArea(bar);
    int blue = 0;
    for (int x = barArea.left; x < barArea.left + barArea.width; ++x) {
        const uint32_t p = normal.pixel(x, barArea.top);
        blue += (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 100;
    }
    EXPECT_NEAR(blue, bar->chunk()->rect().width, 2);
    EXPECT_NEAR(bar->chunk()->rect().width, 0.6 * (200 - 4), 1);
    // A point of the picture left of the text.
    const int sampleX = b.left + 8, sampleY = b.top + b.height / 2;

    // Hover: the picture fades from the normal one to the hover one.
    g_hoverLayer = button->background()->layer(LuGraphicsFrameItem::HoverLayer);
    g_windowProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(recordingProc)));
    g_paints.clear();
    const POINT centre = screenCentre(button);
    ASSERT_TRUE(channel.move(centre.x, centre.y)) << channel.lastError();
    const int burst = 6;
    ASSERT_TRUE(channel.burst(L"widgets-fade", burst)) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return button->state() == LuWidgetItem::StateHover; }, 3000)) << "no hover";
    g_hoverLayer = button->background()->layer(LuGraphicsFrameItem::HoverLayer);
    ASSERT_NE(g_hoverLayer, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return g_hoverLayer->animations().empty(); }, 3000)) << "the fade never ended";
    pumpFor(100);
    Screenshot hover;
    ASSERT_TRUE(shoot(L"widgets-hover", &hover)) << channel.lastError();
    expectScreenShowsWindow(hover);

    // The painted frames: opacity rising from 0 to 1 over about 150 ms.
    ASSERT_FALSE(g_paints.empty());
    std::vector<double> opacities;
    ULONGLONG firstPartial = 0, full = 0;
    for (const PaintSample& s : g_paints) {
        opacities.push_back(s.hoverOpacity);
        if (s.hoverOpacity > 0.0 && s.hoverOpacity < 1.0 && !firstPartial)
            firstPartial = s.tick;
        if (s.hoverOpacity >= 1.0 && !full)
            full = s.tick;
    }
    EXPECT_TRUE(std::is_sorted(opacities.begin(), opacities.end()));
    ASSERT_NE(firstPartial, 0u) << "no frame between the pictures";
    ASSERT_NE(full, 0u) << "the hover picture never showed fully";
    const ULONGLONG fadeMs = full - firstPartial;
    std::printf("fade: %zu frames painted, %llu ms from the first partial frame to the full picture\n",
                g_paints.size(), fadeMs);
    EXPECT_GE(fadeMs, 80u);
    EXPECT_LE(fadeMs, 400u); // 150 ms, with room for a loaded machine

    // On the screen: each burst shot lies between the pictures, in order, and one in between.
    const int from = channelSum(normal.pixel(sampleX, sampleY)), to = channelSum(hover.pixel(sampleX, sampleY));
    ASSERT_GT(std::abs(to - from), 30) << "the hover picture looks like the normal one";
    std::vector<double> shares;
    for (int k = 1; k <= burst; ++k) {
        Screenshot frameShot;
        ASSERT_TRUE(frameShot.load(ScreenChannel::screenshotPath(L"widgets-fade-" + std::to_wstring(k))));
        shares.push_back(double(channelSum(frameShot.pixel(sampleX, sampleY)) - from) / double(to - from));
    }
    std::string seen;
    for (double s : shares)
        seen += std::to_string(s) + " ";
    for (size_t k = 1; k < shares.size(); ++k)
        EXPECT_GE(shares[k], shares[k - 1] - 0.05) << seen;
    // Screenshots come about 80 ms apart here, and the eased fade-in is most of the way after
    // 50 ms: a shot inside it is luck, so the 380 ms fade-out below must show one.
    EXPECT_NEAR(shares.back(), 1.0, 0.05) << seen;
    std::printf("fade-in on the screen: %s\n", seen.c_str());

    // Press: the pressed picture, the text one pixel right and down.
    ASSERT_TRUE(channel.press()) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return button->state() == LuWidgetItem::StatePressed; }, 3000)) << "no press";
    pumpFor(100);
    Screenshot pressed;
    ASSERT_TRUE(shoot(L"widgets-pressed", &pressed)) << channel.lastError();
    expectScreenShowsWindow(pressed);
    EXPECT_GT(std::abs(channelSum(pressed.pixel(sampleX, sampleY)) - to), 30) << "the pressed picture is not shown";
    const Ink before = inkIn(hover, b.left, b.top, b.width, b.height);
    const Ink after = inkIn(pressed, b.left, b.top, b.width, b.height);
    ASSERT_TRUE(before.found() && after.found()) << "no text ink on the button";
    EXPECT_EQ(after.left - before.left, 1);
    EXPECT_EQ(after.top - before.top, 1);
    EXPECT_EQ(after.right - before.right, 1);
    EXPECT_EQ(after.bottom - before.bottom, 1);
    EXPECT_EQ(clicks.count, 0);

    // Release: one click, the content back.
    ASSERT_TRUE(channel.release()) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return clicks.count > 0; }, 3000)) << "no click";
    pumpFor(100);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_NE(button->state(), LuWidgetItem::StatePressed); // focused by the click, hovered

    // The check box: one event, the checked icon on the screen.
    const ScreenArea boxArea = screenArea(box);
    const POINT boxCentre = screenCentre(box);
    ASSERT_TRUE(channel.move(boxCentre.x, boxCentre.y)) << channel.lastError();
    ASSERT_TRUE(channel.burst(L"widgets-fadeout", burst)) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return box->state() == LuWidgetItem::StateHover; }, 3000)) << "no hover on the box";
    ASSERT_TRUE(pumpUntil([this] { return g_hoverLayer->animations().empty(); }, 3000)) << "the fade-out never ended";
    pumpFor(100);
    Screenshot unchecked;
    ASSERT_TRUE(shoot(L"widgets-box-hover", &unchecked)) << channel.lastError();
    // The button's picture fades back from the hover one, in order, with a shot in between.
    const int back = channelSum(unchecked.pixel(sampleX, sampleY));
    ASSERT_GT(std::abs(back - to), 30) << "the button kept its hover picture";
    std::vector<double> outShares;
    std::string outSeen;
    for (int k = 1; k <= burst; ++k) {
        Screenshot frameShot;
        ASSERT_TRUE(frameShot.load(ScreenChannel::screenshotPath(L"widgets-fadeout-" + std::to_wstring(k))));
        outShares.push_back(double(channelSum(frameShot.pixel(sampleX, sampleY)) - to) / double(back - to));
        outSeen += std::to_string(outShares.back()) + " ";
    }
    std::printf("fade-out on the screen: %s\n", outSeen.c_str());
    for (size_t k = 1; k < outShares.size(); ++k)
        EXPECT_GE(outShares[k], outShares[k - 1] - 0.05) << outSeen;
    EXPECT_TRUE(std::any_of(outShares.begin(), outShares.end(), [](double v) { return v > 0.05 && v < 0.95; }))
        << "no screenshot caught the fade-out: " << outSeen;
    ASSERT_TRUE(channel.press() && channel.release()) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return boxEvents.count > 0; }, 3000)) << "no check box event";
    pumpFor(150);
    EXPECT_EQ(boxEvents.count, 1);
    EXPECT_TRUE(box->isChecked());
    Screenshot checked;
    ASSERT_TRUE(shoot(L"widgets-checked", &checked)) << channel.lastError();
    expectScreenShowsWindow(checked);
    // The icon is the box's first 16 pixels or so: it changed from unchecked to checked.
    int changed = 0;
    for (int y = boxArea.top; y < boxArea.top + boxArea.height; ++y)
        for (int x = boxArea.left; x < boxArea.left + std::min(boxArea.width, 16); ++x)
            changed += unchecked.pixel(x, y) != checked.pixel(x, y);
    EXPECT_GT(changed, 10) << "the icon looks the same checked";

    ASSERT_TRUE(channel.sheet(L"widgets", WindowLeft, WindowTop, WindowWidth, WindowHeight,
                              {L"widgets-normal", L"widgets-hover", L"widgets-pressed", L"widgets-fadeout-2",
                               L"widgets-box-hover", L"widgets-checked"}))
        << channel.lastError();
}

TEST_F(FrameWindowOnScreenTest, PointerLeavingTheWindowEndsTheHoverAndGivesBackTheCursor)
{
    button->setFlag(LuGraphicsItem::ItemIsMovable); // a movable widget shows the hand
    const int depth = LuCursorManager::instance().stackDepth();
    LuCursorShape* shown = LuCursorManager::instance().current();
    const POINT centre = screenCentre(button);
    ASSERT_TRUE(channel.move(centre.x, centre.y)) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return button->state() == LuWidgetItem::StateHover; }, 3000)) << "no hover";
    EXPECT_EQ(LuCursorManager::instance().stackDepth(), depth + 1);

    // Straight out of the window: no move inside it tells the button.
    ASSERT_TRUE(channel.move(WindowLeft - 60, WindowTop + 40)) << channel.lastError();
    EXPECT_TRUE(pumpUntil([this] { return button->state() == LuWidgetItem::StateNormal; }, 3000))
        << "the button stayed hovered";
    // The hand is popped: the window's own cursor is current again (outside the window the
    // system shows the desktop's).
    EXPECT_EQ(LuCursorManager::instance().stackDepth(), depth);
    EXPECT_EQ(LuCursorManager::instance().current(), shown);
}

TEST_F(FrameWindowOnScreenTest, DraggingTheWindowsOwnAreaMovesTheWindow)
{
    // The window's own area answers caption; a widget answers client.
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    const POINT empty = {rc.left + 300, rc.top + 190};
    const POINT onButton = screenCentre(button);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(empty.x, empty.y)), HTCAPTION);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(onButton.x, onButton.y)), HTCLIENT);

    ASSERT_TRUE(channel.drag(empty.x, empty.y, empty.x + 60, empty.y + 40)) << channel.lastError();
    RECT moved = {};
    EXPECT_TRUE(pumpUntil(
        [&] {
            GetWindowRect(hwnd, &moved);
            return moved.left == rc.left + 60 && moved.top == rc.top + 40;
        },
        3000))
        << "the window is at (" << moved.left << ", " << moved.top << "), was at (" << rc.left << ", " << rc.top
        << ")";
    EXPECT_EQ(frame->geometry().left, moved.left);
    EXPECT_EQ(frame->geometry().top, moved.top);
}

} // namespace
