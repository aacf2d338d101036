/*
 * Sends mouse, key, hover and resize events into a real view and checks which items receive what,
 * and in which order. An event enters through view->sendEvent(), passes the default view and scene
 * handlers, and ends at item handlers that append "item:Event" to the shared g_log; takeLog()
 * reads and empties it between steps. The tests also look at what the scene and view remember:
 * grabber, pressed, hovered, dragged and focused items. Several tests delete or remove items
 * during or between events, to check that nothing is delivered to them afterwards.
 */
#include "gui/core/LuDefaultItemEventHandler.h"
#include "gui/core/LuEvents.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What reached the items, as "item:Event", in order.
std::vector<std::string> g_log;

// Compares the event's exact class record, so a type missing from the table comes out as "Other".
// The resize test relies on that to recognise its event.
std::string eventName(const LuEvent* event)
{
    static const std::pair<const LuClassRecord*, const char*> names[] = {
        { LuMouseDownEvent::staticClassRecord(), "Down" },
        { LuMouseUpEvent::staticClassRecord(), "Up" },
        { LuMouseMoveEvent::staticClassRecord(), "Move" },
        { LuMouseClickedEvent::staticClassRecord(), "Clicked" },
        { LuHoverEnterEvent::staticClassRecord(), "Enter" },
        { LuHoverLeaveEvent::staticClassRecord(), "Leave" },
        { LuFocusInEvent::staticClassRecord(), "FocusIn" },
        { LuFocusOutEvent::staticClassRecord(), "FocusOut" },
        { LuDragStartEvent::staticClassRecord(), "DragStart" },
        { LuDragMoveEvent::staticClassRecord(), "DragMove" },
        { LuDragEndEvent::staticClassRecord(), "DragEnd" },
        { LuDragDropEvent::staticClassRecord(), "Drop" },
        { LuKeyDownEvent::staticClassRecord(), "KeyDown" },
    };
    for (const auto& entry : names) {
        if (event->eventType() == entry.first)
            return entry.second;
    }
    return "Other";
}

// Logs every event its item's handler runs for (the events it ignores by type are left out),
// then does what the default item handler does.
class RecordingHandler : public LuDefaultItemEventHandler {
public:
    RecordingHandler(std::string name, std::vector<std::string> ignored) : m_name(std::move(name)), m_ignored(std::move(ignored)) {}

    // Logs before calling the default handler, so an entry shows when the event arrived, ahead of
    // anything the default handling sets off. Ignored types are only kept out of the log; they are
    // still handled as usual.
    void handleEvent(LuEvent* event) override
    {
        const std::string type = eventName(event);
        if (std::find(m_ignored.begin(), m_ignored.end(), type) == m_ignored.end())
            g_log.push_back(m_name + ":" + type);
        LuDefaultItemEventHandler::handleEvent(event);
    }
    // Accepting this event is what lets a drag begin. With acceptsDrag false it is left
    // unaccepted, so a test must switch the flag on before the press.
    void dragStartEvent(LuDragStartEvent* event) override
    {
        if (acceptsDrag)
            event->accept();
    }

    bool acceptsDrag = false;

private:
    std::string m_name;
    std::vector<std::string> m_ignored;
};

// Paints nothing; the focus chain is set by the test.
class ChainItem : public LuGraphicsItem {
public:
    using LuGraphicsItem::LuGraphicsItem;
    // An item without a neighbour returns itself, so a walk along the chain never meets null.
    LuGraphicsItem* nextInFocusChain() override { return next ? next : this; }
    LuGraphicsItem* previousInFocusChain() override { return previous ? previous : this; }
    ChainItem* next = nullptr;
    ChainItem* previous = nullptr;
};

// A real view on a real scene, both with their default handlers, 200 x 100, no window.
class LuEventHandlerChainTest : public ::testing::Test {
protected:
    // The log is global and would carry entries over from an earlier test or table row. The scene
    // owns its items, so tests need not delete those they leave in it.
    void SetUp() override
    {
        g_log.clear();
        scene = std::make_unique<LuGraphicsScene>();
        scene->setFlag(LuGraphicsScene::OwnsItems);
        scene->setEventHandler(new LuDefaultSceneEventHandler());
        view = std::make_unique<LuGraphicsView>(scene.get());
        view->setEventHandler(new LuDefaultViewEventHandler());
        view->setViewportRect(LuRectF(0, 0, 200, 100));
        view->setSourceRect(LuRectF(0, 0, 200, 100));
    }
    // The view was built on the scene and has to go first. Table tests call this by hand at the
    // end of each row; the later call by gtest then finds empty pointers and does nothing.
    void TearDown() override
    {
        view.reset();
        scene.reset();
    }

    // A child gets a null scene and belongs to it through its parent; only top-level items are
    // given the scene directly. Moves are left out of the log by default because they would
    // clutter most expectations; pass an empty list to see every event.
    ChainItem* item(const char* name, const LuRectF& geometry, LuGraphicsItem* parent = nullptr,
                    std::vector<std::string> ignored = { "Move" })
    {
        auto* created = new ChainItem(parent, parent ? nullptr : scene.get());
        created->setObjectName(LuString::fromUtf8(name));
        created->setGeometry(geometry);
        created->setEventHandler(new RecordingHandler(name, std::move(ignored)));
        return created;
    }

    // Builds an event of type E and sends it through the view, returning whether it was accepted.
    // All three positions are equal because there is no window to offset them. The delta is set
    // only when the cast finds a move event; for presses and releases it yields null and the
    // argument is unused.
    template<class E>
    bool mouse(int x, int y, int button = LuMouseEvent::NoButton, LuPoint delta = LuPoint())
    {
        E event;
        event.windowPos = event.viewPos = event.screenPos = LuPoint(x, y);
        event.button = button;
        if (auto* move = objectCast<LuMouseMoveEvent>(&event))
            move->delta = delta;
        view->sendEvent(&event);
        return event.isAccepted();
    }
    bool press(int x, int y) { return mouse<LuMouseDownEvent>(x, y, LuMouseEvent::LeftButton); }
    bool release(int x, int y) { return mouse<LuMouseUpEvent>(x, y, LuMouseEvent::LeftButton); }
    bool move(int x, int y, LuPoint delta = LuPoint()) { return mouse<LuMouseMoveEvent>(x, y, 0, delta); }

    // The cast relies on SetUp() having installed exactly this handler type.
    LuDefaultViewEventHandler* viewHandler() { return static_cast<LuDefaultViewEventHandler*>(view->eventHandler()); }

    // Swapping hands over the entries and leaves the log empty, so each comparison covers only
    // what happened since the last one.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> log;
        log.swap(g_log);
        return log;
    }

    std::unique_ptr<LuGraphicsScene> scene;
    std::unique_ptr<LuGraphicsView> view;
};

using Log = std::vector<std::string>;

TEST_F(LuEventHandlerChainTest, ClickInsideAndOutsideThePressedItem)
{
    struct Case {
        const char* name;
        uint32_t buttons;   // the button's accepted-button mask
        bool clickFocus;    // press grabs the mouse implicitly
        LuPoint releaseAt;
        Log expected;
    };
    // The buttons column is a mask: 1 accepts the left button, 0 accepts none and keeps even the
    // press away. A click needs the release to fall inside the pressed item. Without a grab the
    // pressed item still hears of a release elsewhere, so each press it saw is matched by an "Up".
    const Case cases[] = {
        // The scene handler synthesises the click before the release reaches the item.
        { "inside: one click", 1, true, { 20, 15 }, { "button:Down", "button:Clicked", "button:Up" } },
        { "inside, without a grab", 1, false, { 20, 15 }, { "button:Down", "button:Clicked", "button:Up" } },
        // The grab keeps the release at the button, but outside its rectangle.
        { "outside, grabbed: no click", 1, true, { 150, 80 }, { "button:Down", "button:Up" } },
        { "over another item: a release copy, no click", 1, false, { 120, 15 }, { "button:Down", "button:Up" } },
        { "over nothing: a release copy, no click", 1, false, { 150, 80 }, { "button:Down", "button:Up" } },
        { "no accepted button: nothing at all", 0, true, { 20, 15 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ChainItem* button = item("button", LuRectF(10, 10, 50, 20));
        ChainItem* other = item("other", LuRectF(100, 10, 50, 20));
        button->setAcceptedMouseButtons(c.buttons);
        other->setAcceptedMouseButtons(1);
        if (c.clickFocus)
            button->setFocusPolicy(LuGraphicsItem::ClickFocus);

        press(20, 15);
        // Both conditions are needed for the implicit grab: click focus and an accepted button.
        // The row with mask 0 has click focus and still gets no grab.
        EXPECT_EQ(scene->mouseGrabberItem(), c.clickFocus && c.buttons ? button : nullptr);
        release(c.releaseAt.x, c.releaseAt.y);
        EXPECT_EQ(takeLog(), c.expected);
        EXPECT_EQ(scene->mouseGrabberItem(), nullptr) << "the release ends the implicit grab";
        // Takes the view down before the next SetUp() replaces the scene. Without it, the old
        // scene would be destroyed while the old view was still attached to it.
        TearDown();
    }
}

TEST_F(LuEventHandlerChainTest, TheItemThatAcceptsThePressIsThePressedItem)
{
    ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
    ChainItem* child = item("child", LuRectF(10, 10, 20, 20), parent);
    parent->setAcceptedMouseButtons(1);
    child->setAcceptedMouseButtons(1);
    static_cast<LuItemEventHandler*>(parent->eventHandler())->setHandlerFlag(LuItemEventHandler::TakesBubbledEvents);
    // The child sees the press first and leaves it unaccepted, so it bubbles to the parent, whose
    // flag lets it in. The callback accepts it there, which makes the parent the pressed item
    // although the child lies on top.
    parent->eventHandler()->addEventCallback(LuMouseDownEvent::staticClassRecord(),
                                             [](LuGraphicsItem*, LuEvent* event) { event->accept(); });
    EXPECT_TRUE(press(15, 15));
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::PressedItemRole), parent);
    EXPECT_EQ(takeLog(), (Log { "child:Down" })) << "callbacks that accept skip the handler";
}

TEST_F(LuEventHandlerChainTest, AReleaseElsewhereWhileAChildOfThePressedItemHoldsTheGrabEnds)
{
    ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
    ChainItem* child = item("child", LuRectF(10, 10, 20, 20), parent);
    parent->setAcceptedMouseButtons(1);
    child->setAcceptedMouseButtons(1);
    // Click focus gives the child the grab, while the parent's callback accepts the press. The
    // grabber and the pressed item are thus two different items, which is the situation under
    // test.
    child->setFocusPolicy(LuGraphicsItem::ClickFocus);
    parent->eventHandler()->setHandlerFlag(LuItemEventHandler::TakesBubbledEvents);
    parent->eventHandler()->addEventCallback(LuMouseDownEvent::staticClassRecord(),
                                             [](LuGraphicsItem*, LuEvent* event) { event->accept(); });
    press(15, 15);
    ASSERT_EQ(scene->mouseGrabberItem(), child);
    ASSERT_EQ(scene->roleItem(LuGraphicsScene::PressedItemRole), parent);
    // The copy for the pressed parent goes where the grab says; it used to be sent again and
    // again from its own handling.
    EXPECT_TRUE(release(150, 50));
    // The child gets the release through its grab and the pressed parent gets one copy. Neither is
    // clicked, since (150, 50) is outside both.
    EXPECT_EQ(takeLog(), (Log { "child:Down", "child:Up", "parent:Up" }));
    EXPECT_EQ(scene->mouseGrabberItem(), nullptr);
}

TEST_F(LuEventHandlerChainTest, DragSequence)
{
    ChainItem* dragged = item("drag", LuRectF(0, 0, 50, 50));
    ChainItem* target = item("target", LuRectF(100, 0, 50, 50), nullptr, {});
    dragged->setFlag(LuGraphicsItem::ItemIsMovable);
    dragged->setAcceptedMouseButtons(1);
    static_cast<RecordingHandler*>(dragged->eventHandler())->acceptsDrag = true;
    target->setAcceptedMouseButtons(1);
    // Marks the item as a valid drop target. It also logs moves, unlike the dragged item, so the
    // steps below show the move reaching it beneath the drag.
    target->setState(LuDragDropEvent::DropTargetState, true);

    struct Step {
        const char* name;
        int kind; // 0 press, 1 move, 2 release
        LuPoint at;
        Log expected;
    };
    // The dragged item hears of the start before the press itself. While it is dragged, its moves
    // arrive as "DragMove"; on release it gets "Up" and "DragEnd" before the target gets the drop.
    // No "Clicked" appears because the item was moved.
    const Step steps[] = {
        { "press starts the drag", 0, { 10, 10 }, { "drag:DragStart", "drag:Down" } },
        { "a move over nothing", 1, { 60, 15 }, { "drag:DragMove" } },
        { "a move over the target", 1, { 120, 15 }, { "drag:DragMove", "target:Move" } },
        { "release ends and drops, no click", 2, { 120, 15 }, { "drag:Up", "drag:DragEnd", "target:Drop" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.kind == 0)
            press(step.at.x, step.at.y);
        else if (step.kind == 1)
            move(step.at.x, step.at.y, LuPoint(5, 0));
        else
            release(step.at.x, step.at.y);
        EXPECT_EQ(takeLog(), step.expected);
    }
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::DragItemRole), nullptr);

    // The drag-moved marker stays until a plain move; then a press and release without
    // moving in between is a click.
    press(10, 10);
    release(10, 10);
    // No "Clicked" here although press and release are at the same point: the marker from the
    // previous drag is still set.
    EXPECT_EQ(takeLog(), (Log { "drag:DragStart", "drag:Down", "drag:DragEnd", "drag:Up" }));
    // This plain move clears the marker. It leaves no entry in the log, because the item under it
    // keeps "Move" out, so the next comparison starts with the new press.
    move(10, 10);
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::DragTargetRole), nullptr);
    press(10, 10);
    release(10, 10);
    EXPECT_EQ(takeLog(), (Log { "drag:DragStart", "drag:Down", "drag:Clicked", "drag:DragEnd", "drag:Up" }));
}

TEST_F(LuEventHandlerChainTest, DragMoveCarriesTheMoveDeltaAndPosition)
{
    ChainItem* dragged = item("drag", LuRectF(0, 0, 50, 50));
    dragged->setFlag(LuGraphicsItem::ItemIsMovable);
    dragged->setAcceptedMouseButtons(1);
    static_cast<RecordingHandler*>(dragged->eventHandler())->acceptsDrag = true;
    // The callback captures nothing, so it passes the values out through statics that the test
    // reads after the move.
    static LuPoint s_delta, s_movePos;
    dragged->eventHandler()->addEventCallback(LuDragMoveEvent::staticClassRecord(), [](LuGraphicsItem*, LuEvent* event) {
        auto* move = static_cast<LuDragMoveEvent*>(event);
        s_delta = move->delta;
        s_movePos = move->movePos;
    });
    press(10, 10);
    // The delta is supplied here and not computed by the helper; (7, 2) matches the way from (10,
    // 10) to (17, 12). The drag event has to carry both values over from the move that caused it.
    move(17, 12, LuPoint(7, 2));
    EXPECT_EQ(s_delta, LuPoint(7, 2));
    EXPECT_EQ(s_movePos, LuPoint(17, 12));
}

TEST_F(LuEventHandlerChainTest, HoverFromAChildToItsSibling)
{
    ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
    ChainItem* a = item("a", LuRectF(0, 0, 40, 40), parent);
    ChainItem* b = item("b", LuRectF(50, 0, 40, 40), parent);
    for (ChainItem* hovered : { parent, a, b })
        hovered->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);

    struct Step {
        LuPoint at;
        Log expected;
        LuGraphicsItem* hoverItem;
    };
    // Enters run from the outer item to the inner one. Going from a to b stays within the parent,
    // so only the two siblings are told; at (95, 95) no child is hit and the parent becomes the
    // hovered item without a second "Enter". Moving within b produces nothing.
    const Step steps[] = {
        { { 10, 10 }, { "parent:Enter", "a:Enter" }, a },
        { { 60, 10 }, { "a:Leave", "b:Enter" }, b },       // nothing for the common parent
        { { 65, 12 }, {}, b },
        { { 95, 95 }, { "b:Leave" }, parent },
        { { 150, 50 }, { "parent:Leave" }, nullptr },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.at.x << "," << step.at.y);
        move(step.at.x, step.at.y);
        EXPECT_EQ(takeLog(), step.expected);
        EXPECT_EQ(scene->roleItem(LuGraphicsScene::HoverItemRole), step.hoverItem);
    }
}

TEST_F(LuEventHandlerChainTest, NoHoverChangeWhileAButtonHoldsAnImplicitGrab)
{
    ChainItem* button = item("button", LuRectF(0, 0, 50, 50));
    ChainItem* other = item("other", LuRectF(100, 0, 50, 50));
    for (ChainItem* hovered : { button, other }) {
        hovered->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
        hovered->setAcceptedMouseButtons(1);
    }
    button->setFocusPolicy(LuGraphicsItem::ClickFocus);

    struct Step {
        const char* name;
        int kind; // 0 press, 1 move, 2 release
        LuPoint at;
        Log expected;
    };
    // The press gives the button the grab, so moving over the other item changes no hover. The
    // release ends the grab, and only then are the pending leave and enter delivered.
    const Step steps[] = {
        { "hover the button", 1, { 10, 10 }, { "button:Enter" } },
        { "press grabs", 0, { 10, 10 }, { "button:Down" } },
        { "move over the other item", 1, { 120, 10 }, {} },
        // The scene handler has the views recompute hover before the release reaches the item.
        { "release: hover catches up", 2, { 120, 10 }, { "button:Leave", "other:Enter", "button:Up" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.kind == 0)
            press(step.at.x, step.at.y);
        else if (step.kind == 1)
            move(step.at.x, step.at.y);
        else
            release(step.at.x, step.at.y);
        EXPECT_EQ(takeLog(), step.expected);
    }
}

TEST_F(LuEventHandlerChainTest, TabShiftTabAndTabWithControl)
{
    ChainItem* chain[3];
    const char* names[] = { "a", "b", "c" };
    for (int i = 0; i < 3; ++i) {
        chain[i] = item(names[i], LuRectF(i * 60, 0, 50, 50), nullptr, { "KeyDown" });
        chain[i]->setFlag(LuGraphicsItem::ItemIsFocusable);
        chain[i]->setFocusPolicy(LuGraphicsItem::TabFocus);
    }
    // Links the three items into a ring: the next of c is a, and adding 2 modulo 3 steps one back,
    // so the previous of a is c. Adding 2 avoids the negative index that i - 1 would give for the
    // first item.
    for (int i = 0; i < 3; ++i) {
        chain[i]->next = chain[(i + 1) % 3];
        chain[i]->previous = chain[(i + 2) % 3];
    }
    enum { Shift = 1, Control = 2, Alt = 4 };
    struct Step {
        const char* name;
        int key;
        uint8_t modifiers;
        bool accepted;
        LuGraphicsItem* focus;
        Log expected;
    };
    // The steps build on each other, since focus carries over. The first Tab finds nothing focused
    // and starts at a. Shift reverses the direction, while Control or Alt leaves the key
    // unaccepted and the focus where it was.
    const Step steps[] = {
        { "tab: the chain start", 9, 0, true, chain[0], { "a:FocusIn" } },
        { "tab: the next", 9, 0, true, chain[1], { "a:FocusOut", "b:FocusIn" } },
        { "shift+tab: back", 9, Shift, true, chain[0], { "b:FocusOut", "a:FocusIn" } },
        { "control+tab: nothing", 9, Control, false, chain[0], {} },
        { "alt+tab: nothing", 9, Alt, false, chain[0], {} },
        { "another key: nothing", 'A', 0, false, chain[0], {} },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        LuKeyDownEvent key;
        key.virtualKey = step.key;
        key.modifierBits = step.modifiers;
        view->sendEvent(&key);
        EXPECT_EQ(key.isAccepted(), step.accepted);
        EXPECT_EQ(scene->focusItem(), step.focus);
        EXPECT_EQ(takeLog(), step.expected);
    }

    // An item that owns the keyboard keeps Tab for itself.
    scene->setRoleItem(LuGraphicsScene::KeyboardOwnerRole, chain[2]);
    LuKeyDownEvent key;
    key.virtualKey = 9;
    key.modifierBits = 0;
    view->sendEvent(&key);
    EXPECT_EQ(scene->focusItem(), chain[0]);
}

TEST_F(LuEventHandlerChainTest, ADisabledItemsHandlerSeesNothing)
{
    struct Case {
        const char* name;
        bool parentTakesBubbled;
        Log expected;
    };
    // A press on a disabled child skips the child's handler but is still offered upwards. The
    // parent sees it only when it takes bubbled events; otherwise the log stays empty.
    const Case cases[] = {
        { "the parent takes bubbled events", true, { "parent:Down" } },
        { "the parent does not", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
        ChainItem* child = item("child", LuRectF(10, 10, 20, 20), parent);
        parent->setAcceptedMouseButtons(1);
        child->setAcceptedMouseButtons(1);
        parent->eventHandler()->setHandlerFlag(LuItemEventHandler::TakesBubbledEvents, c.parentTakesBubbled);
        child->setEnabled(false);
        EXPECT_FALSE(child->eventHandler()->isEnabled());
        press(15, 15);
        EXPECT_EQ(takeLog(), c.expected);

        child->setEnabled(true);
        EXPECT_TRUE(child->eventHandler()->isEnabled());
        press(15, 15);
        // Nothing accepts the press, so with the child enabled it is logged there first and then,
        // if the flag is set, at the parent too.
        Log expected = { "child:Down" };
        if (c.parentTakesBubbled)
            expected.push_back("parent:Down");
        EXPECT_EQ(takeLog(), expected);
        TearDown();
    }
}

TEST_F(LuEventHandlerChainTest, AHandlerTakesTheEnabledStateOfTheItemItJoins)
{
    ChainItem* disabled = item("disabled", LuRectF(0, 0, 10, 10));
    disabled->setEnabled(false);
    auto* handler = new LuDefaultItemEventHandler();
    EXPECT_TRUE(handler->isEnabled());
    // The handler starts out enabled and must take over the state of the item it joins. The item
    // was disabled earlier, so no later change of state would tell the handler.
    disabled->setEventHandler(handler);
    EXPECT_FALSE(handler->isEnabled());
    EXPECT_EQ(handler->item(), disabled);
    EXPECT_EQ(handler->handlerFlags(), 0) << "a new handler takes neither bubbled nor descending events";
}

TEST_F(LuEventHandlerChainTest, AnItemRemovedWhileHoveredGetsNoLeave)
{
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case& c : { Case { "removed from the scene", false }, Case { "destroyed", true } }) {
        SCOPED_TRACE(c.name);
        SetUp();
        ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
        ChainItem* hovered = item("hovered", LuRectF(10, 10, 20, 20), parent);
        parent->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
        hovered->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
        move(15, 15);
        EXPECT_EQ(takeLog(), (Log { "parent:Enter", "hovered:Enter" }));

        if (c.destroy) {
            delete hovered;
        } else {
            scene->removeItem(hovered);
        }
        EXPECT_EQ(takeLog(), Log {});
        // The scene forgets the hovered item, yet the view's hover stack still holds the parent,
        // which was entered and not left. That is why the move away below produces one "Leave",
        // for the parent.
        EXPECT_EQ(scene->roleItem(LuGraphicsScene::HoverItemRole), nullptr);
        EXPECT_EQ(viewHandler()->hoverStack(), std::vector<LuGraphicsItem*> { parent });

        move(150, 50);
        EXPECT_EQ(takeLog(), (Log { "parent:Leave" }));
        // An item taken out of the scene is no longer the scene's to delete, so the test does it
        // here, before TearDown(). In the other case the item is already gone.
        if (!c.destroy)
            delete hovered;
        TearDown();
    }
}

TEST_F(LuEventHandlerChainTest, ResizeSizesTheViewDropsHoverAndFocusAndDescends)
{
    ChainItem* window = item("window", LuRectF(0, 0, 100, 100), nullptr, {});
    ChainItem* child = item("child", LuRectF(0, 0, 10, 10), window, {});
    window->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents | LuGraphicsItem::ItemIsFocusable);
    child->eventHandler()->setHandlerFlag(LuItemEventHandler::TakesDescendingEvents);
    move(50, 50);
    scene->setFocusItem(window, 0);
    // Throws away the entries made by the hover and the focus change, which only prepare the state
    // the resize has to drop.
    takeLog();

    // No frame window yet, so the resize has no item to go to.
    LuResizeEvent resize;
    resize.clientSize = LuPointF(300, 150);
    view->sendEvent(&resize);
    EXPECT_EQ(view->viewportRect(), LuRectF(0, 0, 300, 150));
    EXPECT_EQ(view->sourceRect(), LuRectF(0, 0, 300, 150));
    EXPECT_EQ(scene->focusItem(), nullptr);
    EXPECT_EQ(takeLog(), (Log { "window:Leave", "window:FocusOut" }));

    // With a frame window it goes down: the window, then the child that takes descending events.
    static LuGraphicsItem* s_frame = nullptr;
    s_frame = window;
    // The hooks are global and shared with other tests, so a copy is kept and written back at the
    // end. The replacement captures nothing and finds its window through the static s_frame.
    LuSceneEventHooks saved = luSceneEventHooks();
    luSceneEventHooks().isFrameWindow = [](const LuGraphicsItem* candidate) { return candidate == s_frame; };
    scene->setRoleItem(LuGraphicsScene::WindowRole, window);
    LuResizeEvent again;
    again.clientSize = LuPointF(300, 150);
    view->sendEvent(&again);
    // "Other" stands for the resize here, because eventName() has no entry for it. Hover and focus
    // were already dropped by the first resize, so no "Leave" or "FocusOut" comes again.
    EXPECT_EQ(takeLog(), (Log { "window:Other", "child:Other" }));
    child->eventHandler()->setHandlerFlag(LuItemEventHandler::TakesDescendingEvents, false);
    view->sendEvent(&again);
    EXPECT_EQ(takeLog(), (Log { "window:Other" }));
    luSceneEventHooks() = saved;
}

TEST_F(LuEventHandlerChainTest, ClickFocusGoesToTheTopmostClickFocusableItem)
{
    ChainItem* back = item("back", LuRectF(0, 0, 100, 100), nullptr, { "Down", "Up", "Clicked" });
    ChainItem* front = item("front", LuRectF(10, 10, 30, 30), nullptr, { "Down", "Up", "Clicked" });
    for (ChainItem* focusable : { back, front }) {
        focusable->setFlag(LuGraphicsItem::ItemIsFocusable);
        focusable->setFocusPolicy(LuGraphicsItem::ClickFocus);
    }
    struct Step {
        const char* name;
        LuPoint at;
        LuGraphicsItem* focus;
    };
    // Front was created after back and covers it at (15, 15). Clicking where only back lies moves
    // the focus there, and clicking on nothing clears it. The last step puts the focus on front
    // again for the check that follows.
    const Step steps[] = {
        { "the front item", { 15, 15 }, front },
        { "only the back item", { 80, 80 }, back },
        { "outside: focus cleared", { 150, 50 }, nullptr },
        { "the front item", { 15, 15 }, front },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        press(step.at.x, step.at.y);
        release(step.at.x, step.at.y);
        EXPECT_EQ(scene->focusItem(), step.focus);
    }
    // A non-focusable item that stops click focus keeps the back item from it.
    front->setFlag(LuGraphicsItem::ItemIsFocusable, false);
    // Without this flag the click could pass through to back, which is click-focusable and lies
    // under the same point.
    front->setFlag(LuGraphicsItem::ItemStopsClickFocusPropagation);
    press(15, 15);
    EXPECT_EQ(scene->focusItem(), nullptr);
}

TEST_F(LuEventHandlerChainTest, EventsWithoutTargetOrSceneGoNowhere)
{
    // Logs every event type, moves included, so anything wrongly delivered would show up.
    ChainItem* lone = item("lone", LuRectF(0, 0, 10, 10), nullptr, {});
    lone->setAcceptedMouseButtons(1);
    EXPECT_FALSE(press(150, 50)); // nothing there
    // Carries no target item and goes straight to the view; it must be dropped rather than handed
    // to some item.
    LuHoverEnterEvent untargeted;
    view->sendEvent(&untargeted);
    EXPECT_EQ(takeLog(), Log {});

    view->setScene(nullptr);
    // This point lies inside the item, so only the missing scene keeps the press from reaching it.
    EXPECT_FALSE(press(5, 5));
    EXPECT_EQ(takeLog(), Log {});
}


TEST_F(LuEventHandlerChainTest, AnItemDeletedByItsOwnCallbackEndsItsTurn)
{
    struct Case {
        const char* name;
        const LuClassRecord* deletingEvent;
        Log expected;
    };
    // Callbacks run before the handler that writes the log. An item deleted during the press
    // therefore leaves no "Down", while one deleted by the click has already logged its press, and
    // the parent has had the bubbled one.
    const Case cases[] = {
        // Nothing bubbles on to the parent from a dead item; the release then finds the parent.
        { "on the press", LuMouseDownEvent::staticClassRecord(), { "parent:Up" } },
        // The release that carried the click has no target left.
        { "on the click", LuMouseClickedEvent::staticClassRecord(), { "doomed:Down", "parent:Down" } },
    };
    static int s_laterCallbacks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        s_laterCallbacks = 0;
        ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
        ChainItem* doomed = item("doomed", LuRectF(10, 10, 20, 20), parent);
        parent->setAcceptedMouseButtons(1);
        doomed->setAcceptedMouseButtons(1);
        doomed->setFocusPolicy(LuGraphicsItem::ClickFocus);
        parent->eventHandler()->setHandlerFlag(LuItemEventHandler::TakesBubbledEvents);
        doomed->eventHandler()->addEventCallback(c.deletingEvent, [](LuGraphicsItem* owner, LuEvent*) { delete owner; });
        // Registered second for the same event, so it would run after the item is gone. The
        // counter is static because it must outlive the item.
        doomed->eventHandler()->addEventCallback(c.deletingEvent, [](LuGraphicsItem*, LuEvent*) { ++s_laterCallbacks; });

        press(15, 15);
        release(15, 15);
        EXPECT_EQ(s_laterCallbacks, 0) << "later callbacks would get a dead item";
        EXPECT_EQ(takeLog(), c.expected);
        EXPECT_EQ(scene->mouseGrabberItem(), nullptr);
        // A destroyed child also has to leave its parent's list; otherwise the parent would keep a
        // dangling pointer.
        EXPECT_EQ(parent->childItems().size(), 0u);
        TearDown();
    }
}

TEST_F(LuEventHandlerChainTest, HoverHandlersThatDeleteItemsLeaveNoTraceOfThem)
{
    ChainItem* a = item("a", LuRectF(0, 0, 40, 40));
    ChainItem* b = item("b", LuRectF(50, 0, 40, 40));
    ChainItem* c = item("c", LuRectF(0, 50, 40, 40));
    for (ChainItem* hovered : { a, b, c })
        hovered->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
    // Leaving a takes b, the item about to be entered, along; c dies on its own enter.
    static ChainItem* s_b = nullptr;
    s_b = b;
    a->eventHandler()->addEventCallback(LuHoverLeaveEvent::staticClassRecord(), [](LuGraphicsItem*, LuEvent*) { delete s_b; });
    c->eventHandler()->addEventCallback(LuHoverEnterEvent::staticClassRecord(), [](LuGraphicsItem* owner, LuEvent*) { delete owner; });

    move(10, 10);
    // Leaves a and would enter b, but the leave callback deletes b first. No "b:Enter" may follow,
    // and the stack ends up empty because a has been left as well.
    move(60, 10);
    EXPECT_EQ(takeLog(), (Log { "a:Enter", "a:Leave" }));
    EXPECT_TRUE(viewHandler()->hoverStack().empty());
    move(10, 60);
    // Empty because the callback deletes c before its handler can log the enter. The deleted item
    // must not remain in the hover stack or as the scene's hover item.
    EXPECT_EQ(takeLog(), Log {});
    EXPECT_TRUE(viewHandler()->hoverStack().empty());
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::HoverItemRole), nullptr);
}

TEST_F(LuEventHandlerChainTest, AMoveSentFromAnEnterHandlerEntersEachItemOnce)
{
    ChainItem* parent = item("parent", LuRectF(0, 0, 100, 100));
    ChainItem* child = item("child", LuRectF(10, 10, 20, 20), parent);
    parent->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
    child->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
    static LuGraphicsView* s_view = nullptr;
    static bool s_sent = false;
    s_view = view.get();
    // Statics keep their values when the test is repeated in one process, so the flag is cleared
    // here.
    s_sent = false;
    parent->eventHandler()->addEventCallback(LuHoverEnterEvent::staticClassRecord(), [](LuGraphicsItem*, LuEvent*) {
        // Sends the nested move once only. Should the parent be entered again, the callback
        // returns at once and does not send another move from inside the first.
        if (s_sent)
            return;
        s_sent = true;
        LuMouseMoveEvent nested;
        nested.viewPos = nested.windowPos = LuPoint(15, 15);
        s_view->sendEvent(&nested);
    });

    move(15, 15);
    // The nested move's hover update enters the child while the parent's enter is running.
    EXPECT_EQ(takeLog(), (Log { "child:Enter", "parent:Enter" }));
    // The stack runs from the outer item to the inner one and holds each item once, although two
    // hover updates overlapped. The child is logged first because the parent's callback runs
    // before the parent's handler writes its own entry.
    EXPECT_EQ(viewHandler()->hoverStack(), (std::vector<LuGraphicsItem*> { parent, child }));
    move(150, 50);
    EXPECT_EQ(takeLog(), (Log { "child:Leave", "parent:Leave" }));
}

} // namespace
