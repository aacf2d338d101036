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
    SendMessageW(hwnd, WM_KEYUP, VK_SPACE, LPARAM(0xC0000001));
    EXPECT_EQ(counter.clicks, 1);
    drainWindowMessages();
    EXPECT_FALSE(IsWindow(hwnd));
    hwnd = prompt->nativeHandle();
    delete window;
}

} // namespace
