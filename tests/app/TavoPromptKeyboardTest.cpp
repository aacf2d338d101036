#include "TavoWindowTestSupport.h"

#include "app/TavoMainWindow.h"
#include "app/TavoPromptListener.h"
#include "app/TavoPromptWindow.h"
#include "app/TavoUninstallUI.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuEvents.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/widgets/LuPushButton.h"

// The prompt window driven by Tab, Shift+Tab and Space through its native window.
namespace {

struct ConfirmCounter : TavoPromptListener {
    void onConfirm() override { ++confirms; }
    int confirms = 0;
};

struct ClickCounter : LuSlotTarget {
    void onClicked(LuGraphicsItem*, LuEvent*) { ++clicks; }
    int clicks = 0;
};

class TavoPromptKeyboardTest : public TavoWindowTest {
protected:
    void SetUp() override
    {
        TavoWindowTest::SetUp();
        prompt = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
        ASSERT_NE(prompt, nullptr);
        prompt->setListener(&listener);
        showWindow(prompt);
        hwnd = prompt->nativeHandle();
        ok = prompt->okButton();
        cancel = static_cast<LuPushButton*>(findNamedItem(prompt, L"cancelButton"));
        close = static_cast<LuPushButton*>(findNamedItem(prompt, L"closeButton"));
        ASSERT_TRUE(ok && cancel && close);
    }

    void TearDown() override
    {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        delete prompt;
        TavoWindowTest::TearDown();
    }

    void pressKey(UINT key, bool shift)
    {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(hwnd, WM_KEYDOWN, key, 0);
        SendMessageW(hwnd, WM_KEYUP, key, LPARAM(0xC0000001));
        drainWindowMessages();
    }
    // Key data of a fresh press, of an auto-repeated one (previous state down) and of a release.
    static constexpr LPARAM kFreshPress = 0x00000001;
    static constexpr LPARAM kRepeatPress = 0x40000001;
    static constexpr LPARAM kRelease = LPARAM(0xC0000001);
    void keyDown(UINT key, LPARAM data = kFreshPress) { SendMessageW(hwnd, WM_KEYDOWN, key, data); }
    void keyUp(UINT key)
    {
        SendMessageW(hwnd, WM_KEYUP, key, kRelease);
        drainWindowMessages();
    }
    // Pressed on the button and released off it: the focus moves, nothing is clicked.
    void pressOffByMouse(LuPushButton* button)
    {
        const LuRectF r = button->sceneBoundingRect();
        const LPARAM on = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
        const LPARAM off = MAKELPARAM(int(r.x + r.width / 2), int(r.y) - 40);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, on);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, on);
        SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, off);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, off);
        drainWindowMessages();
    }

    // The back buffer shows the focus rectangle's left edge on the button.
    bool showsFocusRectangle(LuPushButton* button)
    {
        const LuRectF r = button->sceneBoundingRect();
        return pixelAt(prompt, int(r.x) + 2, int(r.y + r.height / 2)) == 0xFF000000u;
    }
    // The same once the scene's batch has painted (within 300 ms).
    bool paintsFocusRectangle(LuPushButton* button)
    {
        const DWORD start = GetTickCount();
        do {
            drainWindowMessages();
            if (showsFocusRectangle(button))
                return true;
            Sleep(5);
        } while (GetTickCount() - start < 300);
        return false;
    }

    ConfirmCounter listener;
    TavoPromptWindow* prompt = nullptr;
    HWND hwnd = nullptr;
    LuPushButton* ok = nullptr;
    LuPushButton* cancel = nullptr;
    LuPushButton* close = nullptr;
};

TEST_F(TavoPromptKeyboardTest, TabAndShiftTabMoveTheFocusBetweenTheThreeButtons)
{
    LuGraphicsScene* scene = prompt->graphicsScene();
    ASSERT_EQ(scene->focusItem(), nullptr);
    // Tree order: the close button comes first, then Cancel, then OK; the ring stops at its ends.
    const struct {
        const char* what;
        bool shift;
        LuPushButton* focus;
    } steps[] = {
        {"Tab", false, close},
        {"Tab", false, cancel},
        {"Tab", false, ok},
        {"Tab at the end", false, ok},
        {"Shift+Tab", true, cancel},
        {"Shift+Tab", true, close},
        {"Shift+Tab at the start", true, close},
        {"Tab", false, cancel},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        pressKey(VK_TAB, step.shift);
        EXPECT_EQ(scene->focusItem(), step.focus);
        EXPECT_TRUE(paintsFocusRectangle(step.focus));
        for (LuPushButton* button : {ok, cancel, close}) {
            if (button != step.focus)
                EXPECT_FALSE(showsFocusRectangle(button));
        }
    }
    EXPECT_TRUE(IsWindowVisible(hwnd)) << "Tab pressed nothing";
    EXPECT_EQ(listener.confirms, 0);
}

TEST_F(TavoPromptKeyboardTest, SpacePressesTheFocusedButton)
{
    pressKey(VK_TAB, false);
    pressKey(VK_TAB, false);
    pressKey(VK_TAB, false);
    ASSERT_EQ(prompt->graphicsScene()->focusItem(), ok);
    pressKey(VK_SPACE, false);
    EXPECT_EQ(listener.confirms, 1) << "OK";
    EXPECT_FALSE(IsWindowVisible(hwnd)) << "the prompt hides for the check";
}

// Enter is the window's OK key, but a button the user moved the focus to is the one meant:
// Enter on a focused Cancel must not uninstall.
class TavoPromptFocusedCancelTest : public TavoPromptKeyboardTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(TavoPromptFocusedCancelTest, AKeyOnTheFocusedCancelClosesThePrompt)
{
    pressKey(VK_TAB, false);
    pressKey(VK_TAB, false);
    ASSERT_EQ(prompt->graphicsScene()->focusItem(), cancel);
    pressKey(GetParam(), false);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(listener.confirms, 0);
}

INSTANTIATE_TEST_SUITE_P(SpaceAndEnter, TavoPromptFocusedCancelTest, ::testing::Values(UINT(VK_SPACE), UINT(VK_RETURN)));

TEST_F(TavoPromptKeyboardTest, AWindowThatMapsSpaceClicksItsButtonOnce)
{
    // The finished progress window maps Space to its sure button; the button having the focus
    // too must not make a second click.
    auto* window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
    ASSERT_NE(window, nullptr);
    showWindow(window);
    ASSERT_TRUE(PostMessageW(window->nativeHandle(), WM_TAVO_FINISHED, 0, 0));
    drainWindowMessages();
    auto* sure = findNamedItem(window, L"sureButton");
    ASSERT_NE(sure, nullptr);
    ClickCounter counter;
    static_cast<LuPushButton*>(sure)->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &counter,
                                                              &ClickCounter::onClicked);
    window->graphicsScene()->setFocusItem(sure, LuGraphicsScene::TabFocusReason);
    ASSERT_EQ(window->graphicsScene()->focusItem(), sure);
    hwnd = window->nativeHandle();
    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, kFreshPress);
    SendMessageW(hwnd, WM_KEYUP, VK_SPACE, kRelease);
    EXPECT_EQ(counter.clicks, 1);
    drainWindowMessages();
    EXPECT_FALSE(IsWindow(hwnd));
    hwnd = prompt->nativeHandle();
    delete window;
}

// A release clicks only what its press was meant for: a key pressed for another window (the
// one the uninstaller was started from, or the one that had the keyboard while the prompt hid
// for its check) must not confirm the uninstall when it comes up over the prompt.
TEST_F(TavoPromptKeyboardTest, AReleaseWithoutItsPressInTheWindowPressesNothing)
{
    const struct {
        const char* what;
        UINT key;
        bool focusOk;
        LPARAM press; // 0: the press went to another window
    } cases[] = {
        {"Enter", VK_RETURN, false, 0},
        {"Enter on the focused OK", VK_RETURN, true, 0},
        {"Space on the focused OK", VK_SPACE, true, 0},
        {"Escape", VK_ESCAPE, false, 0},
        {"Enter held since before the window had the keyboard", VK_RETURN, false, kRepeatPress},
        {"Space held since before the window had the keyboard", VK_SPACE, true, kRepeatPress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompt->graphicsScene()->setFocusItem(c.focusOk ? ok : nullptr, LuGraphicsScene::TabFocusReason);
        if (c.press) {
            for (int i = 0; i < 3; ++i)
                keyDown(c.key, c.press);
        }
        keyUp(c.key);
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_TRUE(IsWindowVisible(hwnd));
        EXPECT_EQ(listener.confirms, 0);
    }
    // The window's own press still counts, auto-repeated or not, once.
    keyDown(VK_RETURN);
    for (int i = 0; i < 4; ++i)
        keyDown(VK_RETURN, kRepeatPress);
    keyUp(VK_RETURN);
    EXPECT_EQ(listener.confirms, 1);
}

TEST_F(TavoPromptKeyboardTest, EnterPressedWhileTheCheckRunsDoesNotRetry)
{
    pressKey(VK_RETURN, false);
    ASSERT_EQ(listener.confirms, 1);
    ASSERT_FALSE(IsWindowVisible(hwnd));
    // Pressed again while the prompt is hidden (another window has the keyboard); the running
    // page comes up before the key does.
    ASSERT_TRUE(PostMessageW(hwnd, WM_TAVO_RUNNING, 0, 0));
    drainWindowMessages();
    ASSERT_TRUE(IsWindowVisible(hwnd));
    keyUp(VK_RETURN);
    EXPECT_EQ(listener.confirms, 1) << "the running page was not seen";
    EXPECT_TRUE(IsWindowVisible(hwnd));
    pressKey(VK_RETURN, false);
    EXPECT_EQ(listener.confirms, 2) << "Retry by a press of its own";
}

// A key pressed while one button had the focus and released after the focus moved on (by Tab
// or by a press of the mouse released off the button) presses neither button.
TEST_F(TavoPromptKeyboardTest, AKeyPressedOnCancelAndReleasedOnOkPressesNeither)
{
    for (UINT key : {UINT(VK_SPACE), UINT(VK_RETURN)}) {
        for (bool byMouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << key << (byMouse ? ", mouse" : ", Tab"));
            prompt->graphicsScene()->setFocusItem(cancel, LuGraphicsScene::TabFocusReason);
            ASSERT_EQ(prompt->graphicsScene()->focusItem(), cancel);
            keyDown(key);
            if (byMouse)
                pressOffByMouse(ok);
            else
                pressKey(VK_TAB, false);
            ASSERT_EQ(prompt->graphicsScene()->focusItem(), ok);
            keyUp(key);
            ASSERT_TRUE(IsWindow(hwnd)) << "Cancel was pressed";
            EXPECT_TRUE(IsWindowVisible(hwnd));
            EXPECT_EQ(listener.confirms, 0) << "OK was pressed";
        }
    }
}

} // namespace
