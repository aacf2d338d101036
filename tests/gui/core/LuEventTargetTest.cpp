/*
 * Checks how each event family finds the item it goes to and which items it may be delivered to.
 * The fixture swaps the shared scene hooks for lambdas that answer from a FakeScene, so a test
 * sets grabber, role items, items under the cursor and button masks as plain data and then calls
 * findTarget() or resolveTarget(). Position mapping from view to scene to item is checked the same
 * way. The keyboard test at the end uses a real scene instead, because focus is a matter between
 * item and scene.
 */
#include "gui/core/LuEvents.h"
#include "gui/core/LuSceneEventHooks.h"

#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// Stands in for the scene and the view behind the hooks: what the target rules ask is set
// directly here.
struct FakeScene {
    LuGraphicsItem* grabber = nullptr;
    // Indexed by role number. The tests use 0 for the hovered item, 1 for the focus item, 4 for
    // the keyboard owner and 6 for the window item.
    LuGraphicsItem* roles[15] = {};
    std::vector<LuGraphicsItem*> itemsTopFirst;
    // Mask of accepted buttons for each item; an item without an entry accepts none.
    std::map<const LuGraphicsItem*, uint32_t> buttons;
    std::vector<const LuGraphicsItem*> widgets;
    const LuGraphicsItem* frameWindow = nullptr;
    LuTransform viewToScene;
    // Counts itemsAtPoint calls, so a test can tell a remembered target from a repeated search.
    int itemQueries = 0;
};

// The hook lambdas capture nothing and reach the running test's data through this pointer, so they
// work only between SetUp and TearDown.
FakeScene* g_fake = nullptr;

// Passes the fake off as a scene. No LuGraphicsScene lives at this address, so the handle may go
// only to code that asks through the hooks, which ignore it and read g_fake.
LuGraphicsScene* fakeSceneHandle()
{
    return reinterpret_cast<LuGraphicsScene*>(g_fake);
}

LuGraphicsView* fakeViewHandle()
{
    return reinterpret_cast<LuGraphicsView*>(&g_fake->viewToScene);
}

class LuEventTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are shared state, so the previous set is kept before any of them is replaced.
        m_savedHooks = luSceneEventHooks();
        g_fake = &fake;
        LuSceneEventHooks& h = luSceneEventHooks();
        h.sceneOfView = [](LuGraphicsView*) { return fakeSceneHandle(); };
        h.viewToScene = [](LuGraphicsView*) { return g_fake->viewToScene; };
        h.mouseGrabber = [](LuGraphicsScene*) { return g_fake->grabber; };
        h.roleItem = [](LuGraphicsScene*, int role) { return g_fake->roles[role]; };
        h.itemsAtPoint = [](LuGraphicsScene*, const LuPoint&) {
            ++g_fake->itemQueries;
            return g_fake->itemsTopFirst;
        };
        h.acceptedButtons = [](const LuGraphicsItem* item) {
            auto it = g_fake->buttons.find(item);
            return it == g_fake->buttons.end() ? 0u : it->second;
        };
        h.isWidget = [](const LuGraphicsItem* item) {
            for (const LuGraphicsItem* w : g_fake->widgets)
                if (w == item)
                    return true;
            return false;
        };
        h.isFrameWindow = [](const LuGraphicsItem* item) { return item == g_fake->frameWindow; };

        top = make("top");
        middle = make("middle");
        bottom = make("bottom");
        fake.itemsTopFirst = { top, middle, bottom };
    }

    void TearDown() override
    {
        // Put back before g_fake is cleared, as the fake hooks would read through a null pointer.
        luSceneEventHooks() = m_savedHooks;
        g_fake = nullptr;
    }

    // m_items owns the item for the life of the fixture. It stores pointers, so items keep their
    // addresses while the vector grows and the returned pointer stays good for the whole test.
    LuGraphicsItem* make(const char* name)
    {
        m_items.push_back(std::make_unique<LuGraphicsItem>());
        m_items.back()->setObjectName(LuString::fromUtf8(name));
        return m_items.back().get();
    }

    FakeScene fake;
    LuGraphicsItem* top = nullptr;
    LuGraphicsItem* middle = nullptr;
    LuGraphicsItem* bottom = nullptr;
    LuGraphicsScene* scene() { return fakeSceneHandle(); }

private:
    LuSceneEventHooks m_savedHooks;
    std::vector<std::unique_ptr<LuGraphicsItem>> m_items;
};

TEST_F(LuEventTargetTest, PressGoesToTheTopmostItemThatTakesItsButton)
{
    struct Case {
        const char* name;
        int button;
        uint32_t topButtons, middleButtons, bottomButtons;
        uint32_t stopFlagOn; // 0 none, 1 top, 2 middle
        int expected;        // 0 none, 1 top, 2 middle, 3 bottom
    };
    // In the fourth case top has mask 1 and is passed over for the right button, then middle
    // refuses it too but stops the search, so bottom is not reached although its mask is 2. In the
    // last case there is no button to match, and top is found with mask 0.
    const Case cases[] = {
        { "left on left-only items", LuMouseEvent::LeftButton, 1, 1, 1, 0, 1 },
        { "right skips a left-only item", LuMouseEvent::RightButton, 1, 2, 1, 0, 2 },
        { "no item takes the middle button", LuMouseEvent::MiddleButton, 1, 2, 3, 0, 0 },
        { "search stops at a stopping item that refuses", LuMouseEvent::RightButton, 1, 1, 2, 2, 0 },
        { "a stopping item that takes it is found", LuMouseEvent::LeftButton, 0, 1, 1, 2, 2 },
        { "no button: every item may see it", LuMouseEvent::NoButton, 0, 0, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.buttons = { { top, c.topButtons }, { middle, c.middleButtons }, { bottom, c.bottomButtons } };
        // Set both ways, so a flag from the previous case does not linger on the shared items.
        top->setFlag(LuGraphicsItem::ItemStopsEventPropagation, c.stopFlagOn == 1);
        middle->setFlag(LuGraphicsItem::ItemStopsEventPropagation, c.stopFlagOn == 2);
        LuGraphicsItem* expected[] = { nullptr, top, middle, bottom };

        LuMouseDownEvent down;
        down.button = c.button;
        EXPECT_EQ(down.findTarget(scene()), expected[c.expected]);
        EXPECT_EQ(down.targetItem(), expected[c.expected]);
        // Set even when no item was found, which keeps a failed search from running again.
        EXPECT_EQ(down.targetResolved, 1);
    }
}

TEST_F(LuEventTargetTest, TheSearchRunsOncePerEvent)
{
    LuMouseUpEvent up;
    EXPECT_EQ(up.findTarget(scene()), top);
    // A second search would now give bottom. The three calls, two through the scene and one
    // through the view, must cost a single query.
    fake.itemsTopFirst = { bottom };
    EXPECT_EQ(up.findTarget(scene()), top);
    EXPECT_EQ(up.resolveTarget(fakeViewHandle()), top);
    EXPECT_EQ(fake.itemQueries, 1);

    // None is cached as well.
    fake.itemsTopFirst.clear();
    LuMouseDbClickEvent dbl;
    EXPECT_EQ(dbl.findTarget(scene()), nullptr);
    fake.itemsTopFirst = { top };
    EXPECT_EQ(dbl.findTarget(scene()), nullptr);
}

TEST_F(LuEventTargetTest, EachFamilyChoosesItsTarget)
{
    struct Case {
        const char* name;
        std::function<LuSceneEvent*()> make;
        std::function<void(FakeScene&, LuGraphicsItem* top, LuGraphicsItem* middle, LuGraphicsItem* bottom)> setUp;
        int expected; // 0 none, 1 top, 2 middle, 3 bottom
    };
    // Puts bottom in the given role. With top first under the cursor, result 3 proves that the
    // role decided and result 1 that the item search did.
    auto roles = [](int role) {
        return [role](FakeScene& f, LuGraphicsItem*, LuGraphicsItem*, LuGraphicsItem* b) { f.roles[role] = b; };
    };
    // Grabs with middle, so the result cannot be confused with a role item or the topmost item.
    auto grab = [](FakeScene& f, LuGraphicsItem*, LuGraphicsItem* m, LuGraphicsItem*) { f.grabber = m; };
    auto nothing = [](FakeScene&, LuGraphicsItem*, LuGraphicsItem*, LuGraphicsItem*) {};
    // The drop case ends in 0 although three items lie under the cursor, because none of them has
    // been given the drop target state.
    const Case cases[] = {
        { "down: the grabber wins", [] { return new LuMouseDownEvent; }, grab, 2 },
        { "move: the grabber wins", [] { return new LuMouseMoveEvent; }, grab, 2 },
        { "move: the hovered item before the items under the cursor", [] { return new LuMouseMoveEvent; },
          roles(0), 3 },
        { "down: the hovered item is not asked", [] { return new LuMouseDownEvent; }, roles(0), 1 },
        { "wheel: the focus item, not the item under the cursor", [] { return new LuMouseWheelEvent; },
          roles(1), 3 },
        { "wheel: no grabber, no focus item, no target", [] { return new LuMouseWheelEvent; }, nothing, 0 },
        { "wheel: the grabber wins", [] { return new LuMouseWheelEvent; }, grab, 2 },
        { "drop: a grab does not redirect it", [] { return new LuDragDropEvent; }, grab, 0 },
        { "key: the keyboard owner", [] { return new LuKeyDownEvent; }, roles(4), 3 },
        { "key: the focus item", [] { return new LuKeyUpEvent; }, roles(1), 3 },
        { "key: no focus item, no owner, no target", [] { return new LuKeyDownEvent; }, nothing, 0 },
        { "char: the focus item", [] { return new LuCharEvent; }, roles(1), 3 },
        { "hover: its target only", [] { return new LuHoverEnterEvent; }, roles(0), 0 },
        { "resize: a role 6 item that is no frame window", [] { return new LuResizeEvent; }, roles(6), 0 },
        { "command: no frame window", [] { return new LuWinCommandEvent; }, nothing, 0 },
        { "clicked: no clicked item", [] { return new LuMouseClickedEvent; }, grab, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the contents and not the object, so g_fake still points here. The items under
        // the cursor must be filled in again, and the button map is left empty.
        fake = FakeScene();
        fake.itemsTopFirst = { top, middle, bottom };
        c.setUp(fake, top, middle, bottom);
        std::unique_ptr<LuSceneEvent> event(c.make());
        LuGraphicsItem* expected[] = { nullptr, top, middle, bottom };
        EXPECT_EQ(event->findTarget(scene()), expected[c.expected]);
    }
}

TEST_F(LuEventTargetTest, DropDeliversToEnabledVisibleDropTargetsOtherThanTheSource)
{
    constexpr uint32_t dropTarget = LuDragDropEvent::DropTargetState;
    for (LuGraphicsItem* item : { top, middle, bottom })
        item->setState(dropTarget, true);
    top->setEnabled(false);

    LuDragDropEvent drop;
    drop.source = middle;
    EXPECT_FALSE(drop.canDeliverTo(top));    // disabled
    EXPECT_FALSE(drop.canDeliverTo(middle)); // the dragged item itself
    EXPECT_TRUE(drop.canDeliverTo(bottom));
    // top is disabled and middle is the source, so the search falls through both to bottom.
    EXPECT_EQ(drop.findTarget(scene()), bottom);

    bottom->setState(dropTarget, false);
    LuDragDropEvent again;
    again.source = middle;
    EXPECT_EQ(again.findTarget(scene()), nullptr);
}

TEST_F(LuEventTargetTest, KeyAndCharTakeAnExplicitTargetOnlyWithoutKeyboardOwner)
{
    fake.roles[1] = bottom;
    LuKeyDownEvent key;
    key.setTarget(top);
    // The explicit target beats the focus item, which is bottom here.
    EXPECT_EQ(key.findTarget(scene()), top);
    fake.roles[4] = middle;
    // The same event changes its answer once role 4 is filled, so a key event does not hold on to
    // its first result as the mouse press and release do.
    EXPECT_EQ(key.findTarget(scene()), middle);

    LuCharEvent ch;
    ch.setTarget(top);
    EXPECT_EQ(ch.findTarget(scene()), middle);
    // An item outside any scene has no focus.
    EXPECT_FALSE(ch.canDeliverTo(top));
}

TEST_F(LuEventTargetTest, ClickedGoesToItsClickedItemWhateverIsUnderTheCursor)
{
    fake.grabber = top;
    LuMouseClickedEvent clicked;
    clicked.clickedItem = bottom;
    EXPECT_EQ(clicked.findTarget(scene()), bottom);
    EXPECT_EQ(clicked.resolveTarget(fakeViewHandle()), bottom);
    // A zero count shows that clickedItem was used without looking under the cursor.
    EXPECT_EQ(fake.itemQueries, 0);
}

TEST_F(LuEventTargetTest, HitTestAimsAtTheTopmostWidgetOnce)
{
    fake.widgets = { middle, bottom };
    LuNcHitTestEvent hit;
    // top is no widget and is passed over, which makes middle the first match.
    EXPECT_EQ(hit.findTarget(scene()), middle);
    EXPECT_EQ(hit.targetResolved, 1);
    fake.widgets = { top };
    // Still middle although top is now the one widget, because the first result was kept.
    EXPECT_EQ(hit.findTarget(scene()), middle);

    fake.widgets = { bottom };
    top->setFlag(LuGraphicsItem::ItemStopsEventPropagation, true);
    LuNcHitTestEvent blocked;
    // top is not a widget but stops the search, so bottom, which would match, is not reached.
    EXPECT_EQ(blocked.findTarget(scene()), nullptr);

    // A grabber does not matter to the hit test.
    top->setFlag(LuGraphicsItem::ItemStopsEventPropagation, false);
    fake.grabber = top;
    LuNcHitTestEvent grabbed;
    EXPECT_EQ(grabbed.findTarget(scene()), bottom);
}

TEST_F(LuEventTargetTest, WindowEventsGoToTheFrameWindowAndResizeOnlyToVisibleItems)
{
    // Both settings must name the same item: a role 6 item that is no frame window gives no
    // target.
    fake.roles[6] = bottom;
    fake.frameWindow = bottom;
    LuResizeEvent resize;
    EXPECT_EQ(resize.findTarget(scene()), bottom);
    EXPECT_EQ(resize.targetItem(), bottom);
    LuWindowEvent message;
    EXPECT_EQ(message.findTarget(scene()), bottom);

    middle->setVisible(false);
    // Of these two events just the resize looks at visibility; the hidden middle still takes a
    // LuWindowEvent below.
    EXPECT_FALSE(resize.canDeliverTo(middle));
    EXPECT_TRUE(resize.canDeliverTo(top));
    EXPECT_TRUE(message.canDeliverTo(middle));
}

TEST_F(LuEventTargetTest, ItemFlagsGateFamilies)
{
    struct Case {
        const char* name;
        std::function<LuSceneEvent*()> make;
        uint32_t flag; // the flag an item needs; 0 when none is needed
    };
    const Case cases[] = {
        { "focus", [] { return new LuFocusInEvent; }, LuGraphicsItem::ItemIsFocusable },
        { "hover", [] { return new LuHoverLeaveEvent; }, LuGraphicsItem::ItemAcceptsHoverEvents },
        { "wheel", [] { return new LuMouseWheelEvent; }, LuGraphicsItem::ItemIsFocusable },
        { "drag", [] { return new LuDragMoveEvent; }, LuGraphicsItem::ItemIsMovable },
        { "paint", [] { return new LuPaintEvent; }, 0 },
        { "widget", [] { return new LuCheckBoxEvent; }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LuSceneEvent> event(c.make());
        // Clears the flags left by the previous case, so a family that needs one must refuse here,
        // and setting that single flag afterwards proves it is enough.
        top->setFlag(0xFFFFFFFF, false);
        EXPECT_EQ(event->canDeliverTo(top), c.flag == 0);
        if (c.flag) {
            top->setFlag(c.flag, true);
            EXPECT_TRUE(event->canDeliverTo(top));
        }
    }
    top->setFlag(0xFFFFFFFF, true);
    LuEventAcceptedEvent accepted;
    // Refused even with the full flag mask set, so no flag can make the item take this event.
    EXPECT_FALSE(accepted.canDeliverTo(top));
}

TEST_F(LuEventTargetTest, PositionsMapThroughTheViewAndIntoTheTarget)
{
    fake.viewToScene = LuTransform::fromTranslate(100, 50);
    top->setPos(LuPointF(30, 20));
    LuMouseMoveEvent move;
    move.viewPos = LuPoint(5, 7);
    move.prepareForView(fakeViewHandle());
    EXPECT_EQ(move.scenePos.x, 105);
    EXPECT_EQ(move.scenePos.y, 57);
    // Works from scenePos, so prepareForView() has to run first. View (5, 7) plus (100, 50) gave
    // scene (105, 57); taking off the item's position (30, 20) leaves (75, 37).
    move.prepareForItem(top);
    EXPECT_EQ(move.itemPos.x, 75);
    EXPECT_EQ(move.itemPos.y, 37);

    LuNcHitTestEvent hit;
    hit.viewPos = LuPoint(1, 2);
    fake.widgets = { top };
    // resolveTarget() maps the position as well, with no prepareForView() call: (1, 2) becomes
    // (101, 52), and 52 - 20 leaves the item y of 32 checked below.
    EXPECT_EQ(hit.resolveTarget(fakeViewHandle()), top);
    EXPECT_EQ(hit.scenePos.x, 101);
    hit.prepareForItem(top);
    EXPECT_EQ(hit.itemPos.y, 32);

    // Events without a position keep their target and map nothing.
    LuFocusOutEvent focus;
    focus.setTarget(middle);
    EXPECT_EQ(focus.resolveTarget(fakeViewHandle()), middle);
}

} // namespace

// Keyboard delivery asks a real scene: an item takes key and char events when it has the focus,
// or when the scene names it as its focus item even though the scene itself has no focus.
TEST(LuKeyboardDelivery, OnlyTheSceneFocusItemTakesKeyAndCharEvents)
{
    LuGraphicsScene scene;
    // The items made below with new are not deleted in this test; they are left to the scene
    // through this flag.
    scene.setFlag(LuGraphicsScene::OwnsItems);
    auto focusable = [&scene] {
        auto* item = new LuGraphicsItem(nullptr, &scene);
        item->setFlag(LuGraphicsItem::ItemIsFocusable, true);
        return item;
    };
    LuGraphicsItem* focused = focusable();
    LuGraphicsItem* named = focusable();
    LuGraphicsItem* other = focusable();
    LuGraphicsItem outside;
    // Focusable like the others, so its refusal comes from having no scene and not from a missing
    // flag.
    outside.setFlag(LuGraphicsItem::ItemIsFocusable, true);

    struct Case {
        const char* name;
        std::function<void()> setUp;
        LuGraphicsItem* item;
        bool takes;
    };
    // The cases share one scene and run in order, with the first three setting the focus they
    // need. The third clears the scene's focus item before filling the role, so that named is let
    // in by the role alone.
    const Case cases[] = {
        { "the item with the focus", [&] { scene.setFocusItem(focused, 0); }, focused, true },
        { "another item of the scene", [&] { scene.setFocusItem(focused, 0); }, other, false },
        { "the focus item of a scene without focus",
          [&] {
              scene.setFocusItem(nullptr, 0);
              scene.setRoleItem(LuGraphicsScene::FocusItemRole, named);
          },
          named, true },
        { "an item in no scene", [] {}, &outside, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        LuKeyDownEvent key;
        LuCharEvent ch;
        EXPECT_EQ(key.canDeliverTo(c.item), c.takes);
        EXPECT_EQ(ch.canDeliverTo(c.item), c.takes);
    }
    // The named item alone does not have the focus: the second rule lets it in.
    EXPECT_FALSE(named->hasFocus());
}
