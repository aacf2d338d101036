/*
 * Checks how buttons answer the keyboard: when Space clicks them and how they show that they have
 * the focus. The fixture sends key events to the scene, which passes them to the focused button,
 * and one counter collects the clicks of both buttons. Space clicks when a fresh press and its
 * release both reach the same button with nothing in between to cancel it. For the focus display
 * the tests remove the state pictures, render the scene and look at which pixels were drawn.
 */
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuKeyEvent.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/resource/LuImage.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/widgets/LuPushButton.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Windows virtual-key codes, as carried by key messages.
constexpr int32_t kSpace = 0x20;
constexpr int32_t kReturn = 0x0D;

class ClickCounter : public LuSlotTarget {
public:
    void onClicked(LuGraphicsItem*, LuEvent*) { ++clicks; }
    int clicks = 0;
};

// Two buttons side by side under the recording root; the first can take the focus.
class LuPushButtonKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new LuPushButton(world.root);
        button->setPos(20, 30);
        other = new LuPushButton(world.root);
        other->setPos(120, 30);
        for (LuPushButton* b : {button, other}) {
            // Both buttons accept focus by Tab and by click and report to the same counter, so a
            // test has to tell from the focus which of them was clicked.
            b->setFocusPolicy(LuGraphicsItem::TabFocus | LuGraphicsItem::ClickFocus);
            b->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &counter, &ClickCounter::onClicked);
        }
    }

    // Key events as the window adapter sends them: to the scene, which gives them to the focus.
    static constexpr int32_t kFreshPress = 0x00000001;
    // Laid out like the lParam of a Windows key message: the low bits hold the repeat count, and
    // bit 30 says that the key was already down. That bit alone tells an auto-repeat from a fresh
    // press.
    static constexpr int32_t kRepeatPress = 0x40000001;
    void down(int32_t key, int32_t keyData = kFreshPress)
    {
        LuKeyDownEvent event;
        event.virtualKey = key;
        event.keyData = keyData;
        world.scene.sendEvent(&event);
    }
    bool up(int32_t key, uint8_t modifiers)
    {
        LuKeyUpEvent event;
        event.virtualKey = key;
        // Bits 30 and 31 are both set, as in a key-up message: the key was down and is now being
        // released.
        event.keyData = int32_t(0xC0000001);
        // The modifiers travel with the release alone; down() sets none.
        event.modifierBits = modifiers;
        world.scene.sendEvent(&event);
        // Acceptance tells whether the button used the release, and the tests expect it exactly
        // when a click follows.
        return event.isAccepted();
    }
    bool release(int32_t key, uint8_t modifiers)
    {
        // A whole keystroke: without the press, the release would click nothing.
        down(key);
        return up(key, modifiers);
    }

    // Only what the focus adds draws: every state picture is a name that resolves to nothing.
    void dropStatePictures()
    {
        for (LuPushButton* b : {button, other}) {
            for (int state = LuWidgetItem::StateNormal; state <= LuWidgetItem::StateDisabled; ++state)
                b->setStateImage(state, LuString::fromUtf16(L"lugui:no_such_picture.png"));
        }
    }
    void focus(LuPushButton* b, int reason)
    {
        // Focus is taken away first, so that it arrives anew with the given reason even when b
        // already has it.
        world.scene.setFocusItem(nullptr, LuGraphicsScene::OtherFocusReason);
        world.scene.setFocusItem(b, reason);
    }
    std::vector<uint32_t> drawn()
    {
        world.draw(&dib);
        // A copy, because the next drawing goes into the same surface.
        return std::vector<uint32_t>(dib.bits(), dib.bits() + dib.width() * dib.height());
    }
    LuRect inkedBounds()
    {
        // The drawing stays in dib afterwards, so a test can go on to look at single pixels of it.
        world.draw(&dib);
        return WidgetTestScene::inkedBounds(dib, WidgetTestScene::inked);
    }
    // One pixel inside the button's edges.
    static LuRect focusRect(LuPushButton* b)
    {
        // With inclusive edges, a 60x20 button at (20, 30) gives (22, 32) to (77, 47).
        const int left = int(b->x()), top = int(b->y());
        return LuRect(left + 2, top + 2, left + int(b->width()) - 3, top + int(b->height()) - 3);
    }

    WidgetTestScene world;
    LuDibSurface dib;
    LuPushButton* button = nullptr;
    LuPushButton* other = nullptr;
    ClickCounter counter;
};

TEST_F(LuPushButtonKeyboardTest, SpaceReleasedOnTheFocusedButtonClicksIt)
{
    const struct {
        const char* name;
        int32_t key;
        uint8_t modifiers;
        bool focused;
        bool enabled;
        int clicks;
    } cases[] = {
        {"Space", kSpace, 0, true, true, 1},
        {"Space without focus", kSpace, 0, false, true, 0},
        {"Space on a disabled button", kSpace, 0, true, false, 0},
        {"Shift+Space", kSpace, LuKeyEvent::ShiftBit, true, true, 0},
        {"Control+Space", kSpace, LuKeyEvent::ControlBit, true, true, 0},
        {"Alt+Space", kSpace, LuKeyEvent::AltBit, true, true, 0},
        {"Enter", kReturn, 0, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        counter.clicks = 0;
        // Enabled again before the focus is set, since the case before may have left the button
        // disabled; the state under test follows once the focus is there.
        button->setEnabled(true);
        world.scene.setFocusItem(c.focused ? button : nullptr, 0);
        button->setEnabled(c.enabled);
        // A release that clicks nothing must stay unaccepted.
        EXPECT_EQ(release(c.key, c.modifiers), c.clicks == 1);
        EXPECT_EQ(counter.clicks, c.clicks);
    }
}

TEST_F(LuPushButtonKeyboardTest, SpaceClicksOnlyTheFocusedOneAndTheMouseStillClicks)
{
    world.scene.setFocusItem(other, 0);
    ASSERT_TRUE(release(kSpace, 0));
    EXPECT_EQ(counter.clicks, 1);

    world.click(LuPoint(25, 35)); // on the unfocused one
    EXPECT_EQ(counter.clicks, 2);
    ASSERT_TRUE(release(kSpace, 0));
    EXPECT_EQ(counter.clicks, 3);
    // The mouse click on the first button did not move the focus, although its policy includes
    // ClickFocus, so the last Space went to the other one again.
    EXPECT_EQ(world.scene.focusItem(), other);
}

// Space clicks the button it went down on, and only on its own release.
TEST_F(LuPushButtonKeyboardTest, SpaceClicksOnlyWhereItWentDown)
{
    world.scene.setFocusItem(button, LuGraphicsScene::TabFocusReason);
    // No press came before this release on this button, so there is nothing to complete.
    EXPECT_FALSE(up(kSpace, 0)) << "released only: pressed before the focus came here";
    // Bit 30 marks the key as already held, for example since before the focus arrived, so this
    // does not count as a press.
    down(kSpace, kRepeatPress);
    EXPECT_FALSE(up(kSpace, 0)) << "auto-repeats only";
    EXPECT_EQ(counter.clicks, 0);

    down(kSpace);
    // Repeats after a fresh press neither cancel it nor click by themselves: one keystroke,
    // however long, is one click.
    down(kSpace, kRepeatPress);
    down(kSpace, kRepeatPress);
    EXPECT_TRUE(up(kSpace, 0)) << "pressed here, auto-repeated";
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(up(kSpace, 0)) << "a second release";
    EXPECT_EQ(counter.clicks, 1);

    down(kSpace);
    world.scene.setFocusItem(other, LuGraphicsScene::TabFocusReason);
    // This release goes to the other button, which never saw the press.
    EXPECT_FALSE(up(kSpace, 0)) << "the focus moved on before the release";
    world.scene.setFocusItem(button, LuGraphicsScene::TabFocusReason);
    // Losing the focus made the button forget its press, so getting the focus back does not revive
    // it.
    EXPECT_FALSE(up(kSpace, 0)) << "the focus came back: the release is gone";
    EXPECT_EQ(counter.clicks, 1);

    down(kSpace);
    // The mouse press lands on the button that still waits for Space's release, and cancels that
    // wait. Otherwise one held key and one mouse click would count as two clicks.
    world.click(LuPoint(25, 35));
    EXPECT_EQ(counter.clicks, 2) << "the mouse clicks";
    EXPECT_EQ(world.scene.focusItem(), button);
    EXPECT_FALSE(up(kSpace, 0)) << "Space's release after the mouse took its press over";
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(LuPushButtonKeyboardTest, KeyboardFocusDrawsAOnePixelRectangleWithoutAFocusPicture)
{
    dropStatePictures();
    const LuRect expected = focusRect(button);
    // A row halfway down, away from the top and bottom lines, so that the pixels tested there
    // belong to the left and right lines or to the inside.
    const int middle = (expected.top + expected.bottom) / 2;
    const struct {
        const char* name;
        int reason;
        bool shown;
    } cases[] = {
        {"Tab", LuGraphicsScene::TabFocusReason, true},
        {"Shift+Tab", LuGraphicsScene::BacktabFocusReason, true},
        {"mouse", LuGraphicsScene::MouseFocusReason, false},
        {"other", LuGraphicsScene::OtherFocusReason, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focus(button, c.reason);
        ASSERT_EQ(world.scene.focusItem(), button);
        const LuRect bounds = inkedBounds();
        if (!c.shown) {
            // With the pictures gone, nothing at all is drawn when the focus came without the
            // keyboard.
            EXPECT_TRUE(bounds.isEmpty());
            continue;
        }
        EXPECT_EQ(bounds, expected);
        EXPECT_EQ(WidgetTestScene::pixel(dib, expected.left, middle), 0xFF000000u) << "opaque black";
        EXPECT_EQ(WidgetTestScene::pixel(dib, expected.right, expected.bottom), 0xFF000000u);
        // The neighbours just inside the left and right lines must be empty, or the lines would be
        // thicker than one pixel.
        EXPECT_FALSE(WidgetTestScene::inked(WidgetTestScene::pixel(dib, expected.left + 1, middle)))
            << "one pixel wide";
        EXPECT_FALSE(WidgetTestScene::inked(WidgetTestScene::pixel(dib, expected.right - 1, middle)));
    }

    // The rectangle goes with the focus, and away while its button is disabled.
    focus(button, LuGraphicsScene::TabFocusReason);
    world.scene.setFocusItem(other, LuGraphicsScene::TabFocusReason);
    // The bounds cover the other button alone, so the first one's rectangle has gone.
    EXPECT_EQ(inkedBounds(), focusRect(other));
    other->setEnabled(false);
    EXPECT_TRUE(inkedBounds().isEmpty());
    other->setEnabled(true);
    // The rectangle returns without the focus being set again, so disabling did not take the focus
    // or its reason away.
    EXPECT_EQ(inkedBounds(), focusRect(other));
    world.scene.clearFocus();
    EXPECT_TRUE(inkedBounds().isEmpty());
}

TEST_F(LuPushButtonKeyboardTest, KeyboardFocusShowsTheFocusPictureAsMouseFocusDoes)
{
    dropStatePictures();
    // Set after dropStatePictures(), which would otherwise replace this name too.
    button->setStateImage(LuWidgetItem::StateFocus, LuString::fromUtf16(L"lugui:button_focus.png"));
    LuGraphicsMarginsPixmapItem* layer = button->background()->layer(LuWidgetItem::StateFocus);
    // The picture must really load; without one, Tab focus draws the rectangle instead.
    ASSERT_TRUE(layer && !layer->image().isNull());

    focus(button, LuGraphicsScene::MouseFocusReason);
    const std::vector<uint32_t> byMouse = drawn();
    // Guards the comparison below, which two blank drawings would pass as well.
    EXPECT_FALSE(inkedBounds().isEmpty()) << "the focus picture";
    focus(button, LuGraphicsScene::TabFocusReason);
    EXPECT_TRUE(drawn() == byMouse) << "the picture alone, no rectangle over it";
}

} // namespace
