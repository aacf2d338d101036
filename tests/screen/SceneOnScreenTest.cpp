// A scene in a real host window on the X display: items receive what xdotool does with the
// pointer, the screen shows the window's back buffer with per-pixel alpha, and the hand cursor
// an item sets on hover is the one the system reports.
#include "tests/screen/ScreenChannel.h"
#include "tests/screen/ScreenCompare.h"
#include "tests/screen/Screenshot.h"

#include "gui/core/LuDefaultItemEventHandler.h"
#include "gui/core/LuHoverEvent.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuWinEventBase.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuCursor.h"
#include "gui/window/LuWindow.h"
#include "gui/window/LuWindowAdapter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Writes "enter", "down", "up", "click", "leave" with the item's name into a shared log; sets
// the hand cursor while hovered when asked to, as a movable widget does.
class RecordingHandler : public LuDefaultItemEventHandler {
public:
    RecordingHandler(std::vector<std::string>* log, const std::string& name, bool handCursor)
        : m_log(log), m_name(name), m_handCursor(handCursor) {}

    void hoverEnterEvent(LuHoverEnterEvent* event) override
    {
        LuDefaultItemEventHandler::hoverEnterEvent(event);
        m_log->push_back("enter " + m_name);
        if (m_handCursor) {
            pushCursor();
            setCursor(LuCursor::Hand);
        }
    }
    void hoverLeaveEvent(LuHoverLeaveEvent* event) override
    {
        LuDefaultItemEventHandler::hoverLeaveEvent(event);
        m_log->push_back("leave " + m_name);
        if (m_handCursor)
            popCursor();
    }
    void mouseDownEvent(LuMouseDownEvent* event) override
    {
        m_log->push_back("down " + m_name);
        event->accept();
    }
    void mouseUpEvent(LuMouseUpEvent* event) override
    {
        m_log->push_back("up " + m_name);
        event->accept();
    }
    void mouseClickedEvent(LuMouseClickedEvent* event) override
    {
        m_log->push_back("click " + m_name);
        event->accept();
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_handCursor;
};

// Without a frame window the adapter answers every hit test with "caption", and a press there
// starts the system's window move, which waits for a release before the press returns. This
// scene is client area everywhere, as a frame window's widgets are.
void answerClient(LuGraphicsView*, LuEvent* event)
{
    static_cast<LuNcHitTestEvent*>(event)->result = HTCLIENT;
    event->accept();
}

// 300 x 200 at (200, 150) on the screen.
const LuRect WindowGeometry(200, 150, 499, 349);

class SceneOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(channel.move(5, 5)) << channel.lastError(); // away from the window
        scene.setFlag(LuGraphicsScene::OwnsItems);
        scene.setEventHandler(new LuDefaultSceneEventHandler);

        // Nothing lies under the glass, so the window itself is half transparent there.
        glass = new LuGraphicsRectItem(nullptr, &scene, LuColor(0, 120, 215, 128));
        glass->setGeometry(LuRectF(10, 10, 120, 80));
        picture = new LuGraphicsPixmapItem(nullptr, &scene);
        picture->setImageName(LuString::fromUtf16(L"lugui:btn_4word_normal.png"));
        picture->setPos(150, 20);
        button = hoverItem(LuRectF(20, 110, 90, 30), LuColor(200, 60, 60), "button", true);
        other = hoverItem(LuRectF(160, 110, 90, 30), LuColor(60, 160, 60), "other", false);

        view.setScene(&scene);
        auto* viewHandler = new LuDefaultViewEventHandler;
        viewHandler->addEventCallback(LuNcHitTestEvent::staticClassRecord(), answerClient);
        view.setEventHandler(viewHandler);
        view.show(SW_SHOW, WindowGeometry);
        ASSERT_NE(view.host(), nullptr);
        ASSERT_NE(view.host()->nativeHandle(), nullptr);
        // Shown once the glass is in the back buffer.
        ASSERT_TRUE(pumpUntil([this] { return backBufferPixel(20, 20) != 0; }, 5000))
            << "the window never painted";
        pumpFor(100);
    }

    LuGraphicsRectItem* hoverItem(const LuRectF& geometry, const LuColor& color, const std::string& name,
                                  bool handCursor)
    {
        auto* item = new LuGraphicsRectItem(nullptr, &scene, color);
        item->setGeometry(geometry);
        item->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
        item->setAcceptedMouseButtons(1);
        item->setEventHandler(new RecordingHandler(&log, name, handCursor));
        return item;
    }

    // Premultiplied 0xAARRGGBB of the back buffer at a client point; 0 before the first paint.
    uint32_t backBufferPixel(int x, int y) const
    {
        LuWindow* window = view.host();
        const LuDibSurface& buffer = window->adapter()->backBuffer();
        const int width = window->clientWidth(), height = window->clientHeight();
        if (!buffer.bits() || x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return buffer.bits()[size_t(height - 1 - y) * size_t(width) + size_t(x)];
    }

    // The centre of an item on the screen.
    POINT screenCentre(LuGraphicsItem* item) const
    {
        const LuRectF g = item->sceneBoundingRect();
        return {WindowGeometry.left + int(g.x + g.width / 2), WindowGeometry.top + int(g.y + g.height / 2)};
    }

    bool logged(const std::string& entry) const
    {
        for (const std::string& e : log)
            if (e == entry)
                return true;
        return false;
    }

    ScreenChannel channel;
    std::vector<std::string> log;
    LuGraphicsScene scene;
    LuGraphicsView view;
    LuGraphicsRectItem* glass = nullptr;
    LuGraphicsPixmapItem* picture = nullptr;
    LuGraphicsRectItem* button = nullptr;
    LuGraphicsRectItem* other = nullptr;
};

TEST_F(SceneOnScreenTest, ScreenshotShowsTheBackBufferWithPerPixelAlpha)
{
    std::wstring path;
    ASSERT_TRUE(channel.screenshot(L"scene-window", &path)) << channel.lastError();
    Screenshot shot;
    ASSERT_TRUE(shot.load(path));

    // The glass is half transparent, the picture and the buttons are drawn, the rest is clear.
    EXPECT_EQ(backBufferPixel(20, 20) >> 24, 128u);
    EXPECT_EQ(backBufferPixel(20 + 45, 110 + 15), 0xFFC83C3Cu);
    EXPECT_NE(backBufferPixel(int(picture->x()) + 10, int(picture->y()) + 10), 0u);
    EXPECT_EQ(backBufferPixel(290, 190), 0u);

    const ScreenCompare compare =
        compareWithScreen(shot, {WindowGeometry.left, WindowGeometry.top, WindowGeometry.width(), WindowGeometry.height()},
                          [this](int x, int y) { return backBufferPixel(x, y); });
    EXPECT_EQ(compare.mismatches, 0) << compare.firstMismatch;
}

TEST_F(SceneOnScreenTest, HoverPressClickAndLeaveReachTheItemInOrderWithTheHandCursor)
{
    const POINT centre = screenCentre(button);
    ASSERT_TRUE(channel.move(centre.x, centre.y)) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return logged("enter button"); }, 3000)) << "no hover enter";

    // Wine's X11 driver tracks the cursor (the null driver answers none).
    CURSORINFO cursor = {};
    cursor.cbSize = sizeof cursor;
    ASSERT_TRUE(GetCursorInfo(&cursor));
    EXPECT_EQ(cursor.hCursor, LoadCursorW(nullptr, IDC_HAND));

    ASSERT_TRUE(channel.press()) << channel.lastError();
    ASSERT_TRUE(channel.release()) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return logged("click button") && logged("up button"); }, 3000))
        << "no click";
    // Off the button onto the glass, which takes no hover: the window sees the move there.
    const POINT glass = screenCentre(this->glass);
    ASSERT_TRUE(channel.move(glass.x, glass.y)) << channel.lastError();
    ASSERT_TRUE(pumpUntil([this] { return logged("leave button"); }, 3000)) << "no hover leave";
    // Leaving popped the cursor the window had before: the arrow it set when it was created.
    ASSERT_TRUE(GetCursorInfo(&cursor));
    EXPECT_EQ(cursor.hCursor, LoadCursorW(nullptr, IDC_ARROW));

    std::vector<std::string> sequence;
    int ups = 0;
    for (const std::string& e : log) {
        if (e == "up button")
            ++ups;
        else
            sequence.push_back(e);
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"enter button", "down button", "click button", "leave button"}));
    EXPECT_EQ(ups, 1);
}

} // namespace
