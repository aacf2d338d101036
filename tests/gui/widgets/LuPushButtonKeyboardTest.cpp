#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuKeyEvent.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/widgets/LuPushButton.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

namespace {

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
            b->setFocusPolicy(LuGraphicsItem::TabFocus | LuGraphicsItem::ClickFocus);
            b->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &counter, &ClickCounter::onClicked);
        }
    }

    // A key release as the window adapter sends it: to the scene, which gives it to the focus.
    bool release(int32_t key, uint8_t modifiers)
    {
        LuKeyUpEvent event;
        event.virtualKey = key;
        event.modifierBits = modifiers;
        world.scene.sendEvent(&event);
        return event.isAccepted();
    }

    WidgetTestScene world;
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
        button->setEnabled(true);
        world.scene.setFocusItem(c.focused ? button : nullptr, 0);
        button->setEnabled(c.enabled);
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
    EXPECT_EQ(world.scene.focusItem(), other);
}

} // namespace
