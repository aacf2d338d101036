#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuWidgetItem.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kTabAndClick = LuGraphicsItem::TabFocus | LuGraphicsItem::ClickFocus;

// Three tab-focusable buttons under the recording root, a plain widget holding the third, and
// a widget that keeps the click-only policy in between.
class LuWidgetFocusChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = new LuPushButton(world.root);
        clickOnly = new LuPushButton(world.root);
        auto* holder = new LuWidgetItem(world.root);
        second = new LuPushButton(world.root);
        third = new LuPushButton(holder);
        for (LuPushButton* button : {first, second, third})
            button->setFocusPolicy(kTabAndClick);
    }

    WidgetTestScene world;
    LuPushButton* first = nullptr;
    LuPushButton* clickOnly = nullptr;
    LuPushButton* second = nullptr;
    LuPushButton* third = nullptr;
};

TEST_F(LuWidgetFocusChainTest, WidgetsRingInTreeOrder)
{
    // The holder and its button come after the root's earlier children, the holder first.
    EXPECT_EQ(first->nextInFocusChain(), clickOnly);
    EXPECT_EQ(clickOnly->previousInFocusChain(), first);
    EXPECT_EQ(third->parentItem()->nextInFocusChain(), third);
    EXPECT_EQ(third->nextInFocusChain(), second);
    EXPECT_EQ(second->nextInFocusChain(), first) << "the last widget closes the ring";
    EXPECT_EQ(first->previousInFocusChain(), second);

    LuPushButton alone;
    EXPECT_EQ(alone.nextInFocusChain(), &alone) << "no scene: a chain of one";
    EXPECT_EQ(alone.previousInFocusChain(), &alone);
}

TEST_F(LuWidgetFocusChainTest, TabAndShiftTabMoveBetweenTheButtons)
{
    const struct {
        bool next;
        bool moved;
        LuPushButton* focus;
    } steps[] = {
        {true, true, first},   // no focus yet: the first tab-focusable widget
        {true, true, third},   // past the click-only one and the plain holder
        {true, true, second},
        {true, false, second}, // the ring is back at its start: the focus stays
        {false, true, third},  // Shift+Tab
        {false, true, first},
        {false, false, first},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(world.scene.focusNextPrevChild(step.next), step.moved) << step.next;
        EXPECT_EQ(world.scene.focusItem(), step.focus);
        for (LuPushButton* button : {first, second, third})
            EXPECT_EQ(button->state() == LuWidgetItem::StateFocus, button == step.focus);
    }
}

} // namespace
