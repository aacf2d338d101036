#include "WindowTestSupport.h"

#include "gui/window/LuMessageLoop.h"

namespace {

// A hidden window that takes the posted messages.
HWND makeReceiver()
{
    return CreateWindowExW(0, L"STATIC", L"receiver", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

// Each idle call posts the next message of the script; the loop records what it dispatched
// right before every idle call. A message that is activity is followed by an idle call at
// once; one that is not waits for the next activity, here the tick of a timer that each idle
// call restarts (far enough away not to come first by accident).
TEST(LuMessageLoopTest, OnlyActivityRestartsIdleProcessing)
{
    const struct {
        const char* name;
        UINT message;
        bool restarts;
    } cases[] = {
        {"mouse move", WM_MOUSEMOVE, false},
        {"paint", WM_PAINT, false},
        {"non-client mouse move", WM_NCMOUSEMOVE, false},
        {"system timer", 0x0118, false},
        {"key down", WM_KEYDOWN, true},
        {"left button down", WM_LBUTTONDOWN, true},
        {"application message", WM_USER + 7, true},
    };
    // An earlier test in this process may have left its last window's quit message behind.
    drainMessages();
    HWND receiver = makeReceiver();
    ASSERT_NE(receiver, nullptr);
    const UINT_PTR timer = 1;
    const UINT tickMs = 150;

    LuMessageLoop loop;
    UINT lastMessage = 0;
    std::vector<UINT> beforeIdle;
    std::vector<int> counters;
    size_t next = 0;
    loop.addMessageFilter([&](MSG& msg) {
        lastMessage = msg.message;
        return false;
    });
    loop.addIdleHandler([&](int idleCount) {
        beforeIdle.push_back(lastMessage);
        counters.push_back(idleCount);
        SetTimer(receiver, timer, tickMs, nullptr);
        if (next < std::size(cases))
            PostMessageW(receiver, cases[next++].message, VK_F5, 0);
        else
            PostQuitMessage(3);
    });
    EXPECT_EQ(loop.run(), 3);
    KillTimer(receiver, timer);
    DestroyWindow(receiver);

    ASSERT_EQ(beforeIdle.size(), std::size(cases) + 1);
    EXPECT_EQ(beforeIdle[0], 0u) << "the first idle call comes before any message";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const UINT expected = cases[i].restarts ? cases[i].message : UINT(WM_TIMER);
        EXPECT_EQ(beforeIdle[i + 1], expected) << cases[i].name;
    }
    for (int counter : counters)
        EXPECT_EQ(counter, 0) << "activity resets the idle counter";
    for (const auto& c : cases)
        EXPECT_EQ(LuMessageLoop::restartsIdle(c.message), c.restarts) << c.name;
}

TEST(LuMessageLoopTest, FiltersAreAskedLastFirstAndAClaimStopsDispatch)
{
    HWND receiver = makeReceiver();
    ASSERT_NE(receiver, nullptr);
    std::vector<int> order;
    LuMessageLoop loop;
    loop.addMessageFilter([&](MSG& msg) {
        if (msg.message == WM_USER + 1)
            order.push_back(1);
        return false;
    });
    loop.addMessageFilter([&](MSG& msg) {
        if (msg.message != WM_USER + 1)
            return false;
        order.push_back(2);
        // Claimed: the quit below is only reached if this message is not dispatched twice.
        PostQuitMessage(int(msg.wParam));
        return msg.wParam == 5;
    });
    PostMessageW(receiver, WM_USER + 1, 5, 0);
    EXPECT_EQ(loop.run(), 5);
    EXPECT_EQ(order, (std::vector<int> {2})) << "a claimed message reaches no earlier filter";

    order.clear();
    PostMessageW(receiver, WM_USER + 1, 6, 0);
    EXPECT_EQ(loop.run(), 6);
    EXPECT_EQ(order, (std::vector<int> {2, 1}));
    DestroyWindow(receiver);
}

} // namespace
