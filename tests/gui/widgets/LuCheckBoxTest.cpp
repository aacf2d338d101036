/*
 * Drives a check box with mouse, hover and focus events and compares the icon it shows and the
 * events it sends. The fixture puts the box into a scene, so clicks travel through the scene at a
 * fixed point inside the box, while hover and focus events are sent to the box directly. Receivers
 * are connected through the box's event signals and keep what they get for later comparison. The
 * last test does without a scene.
 */
#include "gui/widgets/LuCheckBox.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuCheckBoxEventHandler.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

class CheckBoxEvents : public LuSlotTarget {
public:
    // The assertion leaves only this slot, not the test. An event of another type is therefore not
    // recorded, and the test's own count shows it missing.
    void onChanged(LuGraphicsItem* owner, LuEvent* event)
    {
        auto* changed = objectCast<LuCheckBoxEvent>(event);
        ASSERT_NE(changed, nullptr);
        // The three lists grow together, so one index describes one event.
        owners.push_back(owner);
        checked.push_back(changed->checked);
        states.push_back(changed->state);
    }
    std::vector<LuGraphicsItem*> owners;
    std::vector<int> checked;
    std::vector<int> states;
};

// A check box at (20, 30) under the scene's recording root.
class LuCheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = new LuCheckBox(world.root);
        box->setPos(20, 30);
    }

    // A box without an icon item gives a null image, which lets the tests compare without checking
    // the pointer first.
    LuImage shownIcon() const { return box->icon() ? box->icon()->image() : LuImage(); }
    // Four pixels right of and below the box's corner at (20, 30).
    LuPoint inside() const { return LuPoint(24, 34); }

    WidgetTestScene world;
    LuCheckBox* box = nullptr;
};

TEST_F(LuCheckBoxTest, ANewBoxShowsTheUncheckedIconWithoutBackgroundAndFitsItsContent)
{
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->testFlag(LuGraphicsItem::ItemIsFocusable));
    EXPECT_FALSE(box->background()->isVisible());
    EXPECT_NE(objectCast<LuCheckBoxEventHandler>(box->eventHandler()), nullptr);
    EXPECT_EQ(shownIcon(), LuImage("lugui:checkbox_default_normal.png"));
    ASSERT_FALSE(shownIcon().isNull());
    ASSERT_NE(box->textItem(), nullptr);
    EXPECT_TRUE(box->textItem()->text().isEmpty());
    EXPECT_EQ(box->icon()->x(), 2);
    // Two pixels stand before the icon, between icon and text, and after the text: an icon 16 wide
    // and a text 50 wide would make 2 + 16 + 2 + 50 + 2 = 72.
    EXPECT_EQ(box->width(), 2 + box->icon()->width() + 2 + box->textItem()->width() + 2);

    box->setText(text(L"Remember"));
    // The same sum again: setting the text must resize the box without a further call.
    EXPECT_EQ(box->width(), 2 + box->icon()->width() + 2 + box->textItem()->width() + 2);
    EXPECT_GT(box->textItem()->width(), 0);
}

TEST_F(LuCheckBoxTest, TheIconFollowsTheCheckedAndWidgetState)
{
    // The click after the press toggles the box, so the table runs through both columns.
    const struct {
        const char* step;
        // Scene and box come in as arguments, so the steps need no captures.
        std::function<void(WidgetTestScene&, LuCheckBox*)> act;
        const char* icon;
    } steps[] = {
        {"hover", [](WidgetTestScene& w, LuCheckBox* b) { w.sendTo<LuHoverEnterEvent>(b); },
         "lugui:checkbox_default_hover.png"},
        {"press", [](WidgetTestScene& w, LuCheckBox*) { w.press(LuPoint(24, 34)); },
         "lugui:checkbox_default_pressdown.png"},
        {"leave while pressed", [](WidgetTestScene& w, LuCheckBox* b) { w.sendTo<LuHoverLeaveEvent>(b); },
         "lugui:checkbox_default_pressdown.png"},
        {"release: click", [](WidgetTestScene& w, LuCheckBox*) { w.release(LuPoint(24, 34)); },
         "lugui:checkbox_selected_normal.png"},
        {"hover checked", [](WidgetTestScene& w, LuCheckBox* b) { w.sendTo<LuHoverEnterEvent>(b); },
         "lugui:checkbox_selected_hover.png"},
        {"focus, not pressed",
         [](WidgetTestScene& w, LuCheckBox* b) {
             b->setFlag(LuGraphicsItem::ItemIsFocusable); // focus goes only to focusable items
             w.sendTo<LuFocusInEvent>(b);
         },
         "lugui:checkbox_selected_pressdown.png"},
        {"focus out", [](WidgetTestScene& w, LuCheckBox* b) { w.sendTo<LuFocusOutEvent>(b); },
         "lugui:checkbox_selected_hover.png"},
        {"unchecked in code", [](WidgetTestScene&, LuCheckBox* b) { b->setChecked(false); },
         "lugui:checkbox_default_hover.png"},
        {"leave", [](WidgetTestScene& w, LuCheckBox* b) { w.sendTo<LuHoverLeaveEvent>(b); },
         "lugui:checkbox_default_normal.png"},
        {"disabled", [](WidgetTestScene&, LuCheckBox* b) { b->setEnabled(false); },
         "lugui:checkbox_default_disable.png"},
        {"checked while disabled", [](WidgetTestScene&, LuCheckBox* b) { b->setChecked(true); },
         "lugui:checkbox_selected_disable.png"},
        {"clicked while disabled", [](WidgetTestScene& w, LuCheckBox*) { w.click(LuPoint(24, 34)); },
         "lugui:checkbox_selected_disable.png"},
        {"enabled", [](WidgetTestScene&, LuCheckBox* b) { b->setEnabled(true); },
         "lugui:checkbox_selected_normal.png"},
    };
    EXPECT_EQ(shownIcon(), LuImage("lugui:checkbox_default_normal.png"));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act(world, box);
        EXPECT_EQ(shownIcon(), LuImage(s.icon));
        // Equality alone would not show that the picture exists; this makes sure it was loaded.
        EXPECT_FALSE(shownIcon().isNull());
    }
}

TEST_F(LuCheckBoxTest, EveryClickSendsExactlyOneEventWithTheNewValue)
{
    CheckBoxEvents events;
    box->eventSignals()->connect(LuCheckBoxEvent::staticClassRecord(), &events, &CheckBoxEvents::onChanged);

    world.click(inside());
    // Asserted, not expected, because the lines below index the lists.
    ASSERT_EQ(events.checked.size(), 1u);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(events.owners[0], box);
    EXPECT_EQ(events.checked[0], 1);
    EXPECT_EQ(events.states[0], 1);

    box->setChecked(true); // already checked
    // Setting the value it already has sends nothing, so the count stays at 1.
    EXPECT_EQ(events.checked.size(), 1u);

    // The second click goes back to unchecked, and its event carries 0 for both value and state.
    world.click(inside());
    ASSERT_EQ(events.checked.size(), 2u);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(events.checked[1], 0);
    EXPECT_EQ(events.states[1], 0);
}

TEST_F(LuCheckBoxTest, ABoxOutsideAnySceneStillTellsItsReceivers)
{
    LuCheckBox loose;
    CheckBoxEvents events;
    loose.eventSignals()->connect(LuCheckBoxEvent::staticClassRecord(), &events, &CheckBoxEvents::onChanged);
    // The change comes from code, not from a click, and must still send one event and switch the
    // icon.
    loose.setChecked(true);
    ASSERT_EQ(events.checked.size(), 1u);
    EXPECT_EQ(events.checked[0], 1);
    EXPECT_EQ(loose.icon()->image(), LuImage("lugui:checkbox_selected_normal.png"));
}

} // namespace
