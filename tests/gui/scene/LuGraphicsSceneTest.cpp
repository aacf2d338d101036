/*
 * Exercises the scene as the hub between items, views, events and painting: batched updates, hit
 * testing, focus and the Tab chain, mouse grabs, event targets, clipping, opacity, listeners, and
 * the lifetime of items. The fixture attaches a recording view and a handler that logs focus
 * events, so tests can check what the scene sends out as well as the state it keeps. Updates are
 * delivered by a timer, so tests that look at them run the message loop first. Painting is checked
 * by drawing the scene directly into a bitmap and reading single pixels.
 */
#include "gui/scene/LuGraphicsScene.h"

#include "gui/core/LuFocusEvent.h"
#include "gui/core/LuKeyEvent.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuSceneEventHandler.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/core/LuTimer.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsSceneIndex.h"
#include "gui/scene/LuPainter.h"
#include "gui/scene/LuRegion.h"
#include "gui/scene/LuSceneListener.h"
#include "gui/scene/LuSceneView.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const LuColor kRed(255, 0, 0);
const LuColor kBlue(0, 0, 255);

// A view that keeps every batch the scene hands it.
class RecordingView : public LuSceneView {
public:
    void updateScene(const std::vector<LuRectF>& rects) override { batches.push_back(rects); }
    // The view leaves its old scene before it joins the new one, so it is never registered with
    // both. Null only detaches it. The counter also includes the call made in SetUp, so a test has
    // to compare against an earlier value.
    void setScene(LuGraphicsScene* scene) override
    {
        if (m_scene)
            m_scene->removeView(this);
        m_scene = scene;
        if (scene)
            scene->addView(this);
        ++setSceneCalls;
    }

    std::vector<std::vector<LuRectF>> batches;
    int setSceneCalls = 0;

private:
    LuGraphicsScene* m_scene = nullptr;
};

// Records focus events as the scene's handler sees them.
struct FocusRecord {
    // The type tells focus-in from focus-out, since both kinds land in the same list in the order
    // they were sent.
    const LuClassRecord* type;
    LuGraphicsItem* target;
    int reason;
};
// Shared by all tests because the callback is a free function without state of its own. SetUp
// empties it so that events of an earlier test do not count.
std::vector<FocusRecord> s_focusEvents;

void recordFocusEvents(LuGraphicsScene*, LuEvent* event)
{
    if (auto* focus = objectCast<LuFocusEvent>(event))
        s_focusEvents.push_back({event->eventType(), focus->targetItem(), focus->reason});
}

// A child is given no scene directly and joins through its parent. The geometry is relative to the
// parent, or to the scene for a root item.
LuGraphicsRectItem* rectItem(LuGraphicsScene* scene, LuGraphicsItem* parent, const LuRectF& geometry,
                             const LuColor& color = kRed)
{
    auto* item = new LuGraphicsRectItem(parent, parent ? nullptr : scene, color);
    item->setGeometry(geometry);
    return item;
}

class LuGraphicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.reset(new LuGraphicsScene());
        scene->setFlag(LuGraphicsScene::OwnsItems);
        view.setScene(scene.get());
        s_focusEvents.clear();
        auto* handler = new LuSceneEventHandler();
        handler->addEventCallback(LuFocusInEvent::staticClassRecord(), recordFocusEvents);
        handler->addEventCallback(LuFocusOutEvent::staticClassRecord(), recordFocusEvents);
        scene->setEventHandler(handler);
    }
    void TearDown() override
    {
        // The scene has to die while the view still exists, because a dying scene calls the view's
        // setScene. Left to the members' own destruction the view would go first, as it is
        // declared after the scene.
        scene.reset();
    }

    // Runs the message loop until the scene's update timer has fired and stopped.
    void settle()
    {
        // Updates are sent from a timer, so nothing reaches the view until messages are pumped.
        ASSERT_TRUE(painttest::pumpUntil([this] { return !scene->isUpdatePending(); }));
    }

    // Paints the whole scene into a fresh transparent surface.
    std::unique_ptr<LuBitmapSurface> render(int w = 40, int h = 40)
    {
        // The surface lives on the heap so that it outlives the painter. The painter is gone by
        // the time the caller reads pixels.
        std::unique_ptr<LuBitmapSurface> surface(new LuBitmapSurface(LuPoint(w, h)));
        LuPainter painter(surface.get());
        scene->drawItems(&painter, nullptr, LuRectF(0, 0, w, h));
        return surface;
    }

    std::unique_ptr<LuGraphicsScene> scene;
    RecordingView view;
};

TEST_F(LuGraphicsSceneTest, UpdatesOfOneTickReachTheViewAsOneList)
{
    LuGraphicsItem* a = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* b = rectItem(scene.get(), nullptr, LuRectF(20, 0, 10, 10));
    LuGraphicsItem* c = rectItem(scene.get(), nullptr, LuRectF(0, 20, 10, 10));
    // Building the scene may queue updates of its own. They are delivered and dropped first, so
    // that the batch counted below holds only the three requests that follow.
    settle();
    view.batches.clear();

    a->update();
    b->update();
    c->update();
    EXPECT_TRUE(scene->isUpdatePending());
    EXPECT_TRUE(a->hasState(LuGraphicsItem::UpdatePending));
    settle();

    // Three requests made before the loop runs again give a single call to the view, with the
    // rectangles in the order they were requested.
    ASSERT_EQ(view.batches.size(), 1u);
    const std::vector<LuRectF> expected = {LuRectF(0, 0, 10, 10), LuRectF(20, 0, 10, 10), LuRectF(0, 20, 10, 10)};
    EXPECT_EQ(view.batches[0], expected);
    EXPECT_TRUE(scene->dirtyRects().empty());
    EXPECT_FALSE(a->hasState(LuGraphicsItem::UpdateStateBits));
    EXPECT_FALSE(c->hasState(LuGraphicsItem::UpdateStateBits));

    settle(); // a tick with nothing to do hands out nothing
    EXPECT_EQ(view.batches.size(), 1u);
}

TEST_F(LuGraphicsSceneTest, EmptyUpdatesAreIgnored)
{
    rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    settle();
    // Zero width, zero height and a negative width all count as empty and must not even start the
    // timer.
    const LuRectF cases[] = {LuRectF(5, 5, 0, 10), LuRectF(5, 5, 10, 0), LuRectF(5, 5, -3, 10)};
    for (const LuRectF& r : cases) {
        scene->update(r);
        EXPECT_FALSE(scene->isUpdatePending()) << r.width << "x" << r.height;
        EXPECT_TRUE(scene->dirtyRects().empty());
    }
}

TEST_F(LuGraphicsSceneTest, UpdateCoveringTheSceneBecomesOneFullSceneRect)
{
    rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    rectItem(scene.get(), nullptr, LuRectF(30, 5, 10, 10));
    settle();
    view.batches.clear();

    scene->update(LuRectF(-5, -5, 100, 100));
    scene->update(LuRectF(1, 1, 2, 2)); // swallowed by the pending full update
    EXPECT_TRUE(scene->testFlag(LuGraphicsScene::FullUpdatePending));
    settle();
    ASSERT_EQ(view.batches.size(), 1u);
    // The items span 0 to 40 across and 0 to 15 down, so the scene's rectangle is 40 x 15. The
    // larger request is cut down to it, and the small one does not add a second entry.
    EXPECT_EQ(view.batches[0], std::vector<LuRectF>{LuRectF(0, 0, 40, 15)});
    EXPECT_FALSE(scene->testFlag(LuGraphicsScene::FullUpdatePending));
}

TEST_F(LuGraphicsSceneTest, LaterItemOfEqualZIsHitFirstAndPaintedLast)
{
    LuGraphicsItem* first = rectItem(scene.get(), nullptr, LuRectF(0, 0, 20, 20), kRed);
    LuGraphicsItem* second = rectItem(scene.get(), nullptr, LuRectF(10, 10, 20, 20), kBlue);
    LuGraphicsItem* child = rectItem(scene.get(), first, LuRectF(12, 12, 4, 4), kRed);

    // At equal z the later root wins with everything in its tree. The child lies above its parent
    // but cannot rise above second, which covers 10 to 30 on both axes.
    EXPECT_EQ(scene->itemsAtPoint(LuPoint(14, 14)), (std::vector<LuGraphicsItem*>{second, child, first}));
    EXPECT_EQ(render()->pixel(15, 15), kBlue);

    first->setZValue(1);
    // The same point is asked again, and a change of z does not count as a reason to drop the
    // cached answer, so the test drops it by hand.
    scene->setFlag(LuGraphicsScene::ItemsAtPointCacheValid, false);
    EXPECT_EQ(scene->itemsAtPoint(LuPoint(14, 14)), (std::vector<LuGraphicsItem*>{child, first, second}));
    EXPECT_EQ(render()->pixel(15, 15), kRed);
    EXPECT_EQ(scene->topLevelItems(LuGraphicsSceneIndex::Ascending), (std::vector<LuGraphicsItem*>{second, first}));
}

TEST_F(LuGraphicsSceneTest, ItemsAtPointAreCachedUntilTheCacheIsCleared)
{
    LuGraphicsItem* item = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    const auto before = scene->itemsAtPoint(LuPoint(5, 5));
    ASSERT_EQ(before, std::vector<LuGraphicsItem*>{item});
    // The item now covers 50 to 60 and is far from the point, yet the remembered answer for 5, 5
    // still names it. Code that needs fresh hits after moving items must clear the flag.
    item->setPos(50, 50);
    EXPECT_EQ(scene->itemsAtPoint(LuPoint(5, 5)), before) << "same point, no mouse event in between";
    EXPECT_TRUE(scene->itemsAtPoint(LuPoint(6, 5)).empty()) << "another point asks the index";
    scene->setFlag(LuGraphicsScene::ItemsAtPointCacheValid, false);
    EXPECT_TRUE(scene->itemsAtPoint(LuPoint(5, 5)).empty());
}

TEST_F(LuGraphicsSceneTest, PointAndClipTestsOfTheHitSearch)
{
    LuGraphicsItem* parent = rectItem(scene.get(), nullptr, LuRectF(0, 0, 20, 20));
    LuGraphicsItem* child = rectItem(scene.get(), parent, LuRectF(15, 0, 10, 10));
    // This item covers every point in the table and was added last, so it would head each list if
    // hidden items were not skipped.
    LuGraphicsItem* hidden = rectItem(scene.get(), nullptr, LuRectF(0, 0, 40, 40));
    hidden->setVisible(false);

    const struct {
        LuPoint point;
        bool clip;
        std::vector<LuGraphicsItem*> hits;
    } cases[] = {
        {LuPoint(18, 5), false, {child, parent}},
        {LuPoint(22, 5), false, {child}},
        {LuPoint(20, 5), false, {child, parent}}, // edges are inside
        {LuPoint(22, 5), true, {}},               // a clipping parent hides its child outside itself
        {LuPoint(18, 5), true, {child, parent}},
        {LuPoint(30, 30), false, {}},
    };
    for (const auto& c : cases) {
        // The child spans 15 to 25 and the parent 0 to 20, so x = 22 is on the child alone. Only
        // there does the clip flag change the result.
        parent->setFlag(LuGraphicsItem::ItemClipsChildrenToShape, c.clip);
        // Without this a case could be answered from the cache and miss the clip flag just set.
        scene->setFlag(LuGraphicsScene::ItemsAtPointCacheValid, false);
        EXPECT_EQ(scene->itemsAtPoint(c.point), c.hits) << c.point.x << "," << c.point.y << " clip " << c.clip;
    }
}

TEST_F(LuGraphicsSceneTest, RemovingTheFocusItemSendsNoFocusOut)
{
    LuGraphicsItem* item = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    item->setFlag(LuGraphicsItem::ItemIsFocusable);
    scene->setFocusItem(item, 4);
    ASSERT_EQ(s_focusEvents.size(), 1u);
    EXPECT_EQ(s_focusEvents[0].type, LuFocusInEvent::staticClassRecord());
    EXPECT_EQ(s_focusEvents[0].target, item);
    EXPECT_EQ(s_focusEvents[0].reason, 4);
    EXPECT_TRUE(item->hasFocus());

    // Removing an item hands it back to the caller, who deletes it below. The item leaves the
    // focus and the chain start silently, so the event count stays at one.
    scene->removeItem(item);
    EXPECT_EQ(s_focusEvents.size(), 1u);
    EXPECT_EQ(scene->focusItem(), nullptr);
    EXPECT_FALSE(scene->hasFocus());
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), nullptr);
    delete item;
}

TEST_F(LuGraphicsSceneTest, FocusMovesWithOutThenInAndOnlyToFocusableItems)
{
    LuGraphicsItem* a = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* b = rectItem(scene.get(), nullptr, LuRectF(20, 0, 10, 10));
    LuGraphicsItem* plain = rectItem(scene.get(), nullptr, LuRectF(0, 20, 10, 10));
    a->setFlag(LuGraphicsItem::ItemIsFocusable);
    b->setFlag(LuGraphicsItem::ItemIsFocusable);

    scene->setFocusItem(a, 0);
    s_focusEvents.clear();
    scene->setFocusItem(b, 1);
    ASSERT_EQ(s_focusEvents.size(), 2u);
    EXPECT_EQ(s_focusEvents[0].type, LuFocusOutEvent::staticClassRecord());
    EXPECT_EQ(s_focusEvents[0].target, a);
    EXPECT_EQ(s_focusEvents[1].type, LuFocusInEvent::staticClassRecord());
    EXPECT_EQ(s_focusEvents[1].target, b);
    // The item that lost the focus is remembered, which is what lets setFocus return to it later.
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::LastFocusItemRole), a);

    scene->setFocusItem(b, 1); // already focused: nothing
    EXPECT_EQ(s_focusEvents.size(), 2u);

    scene->setFocusItem(plain, 0); // not focusable: focus is cleared
    EXPECT_EQ(scene->focusItem(), nullptr);
    // Just one event is added, the focus-out of b; the item that was refused gets no focus-in.
    EXPECT_EQ(s_focusEvents.size(), 3u);

    b->setEnabled(false);
    scene->setFocusItem(b, 0);
    EXPECT_EQ(scene->focusItem(), nullptr);

    scene->setFocus(0); // gives focus back to the last item that lost it
    EXPECT_EQ(scene->focusItem(), nullptr) << "b is disabled";
    // The remembered item survived the failed attempt above, so enabling b is enough for the same
    // call to succeed.
    b->setEnabled(true);
    scene->setFocus(0);
    EXPECT_EQ(scene->focusItem(), b);
    scene->clearFocus();
    EXPECT_EQ(scene->focusItem(), nullptr);
    ASSERT_FALSE(s_focusEvents.empty());
    EXPECT_EQ(s_focusEvents.back().reason, LuGraphicsScene::OtherFocusReason);
}

TEST_F(LuGraphicsSceneTest, FocusProxyTakesTheFocus)
{
    LuGraphicsItem* outer = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* inner = rectItem(scene.get(), outer, LuRectF(0, 0, 5, 5));
    inner->setFlag(LuGraphicsItem::ItemIsFocusable);
    // The outer item is not focusable itself. The request is passed on to the proxy, and hasFocus
    // on the outer item answers for the proxy as well.
    outer->setFocusProxy(inner);
    scene->setFocusItem(outer, 0);
    EXPECT_EQ(scene->focusItem(), inner);
    EXPECT_TRUE(outer->hasFocus());
}

TEST_F(LuGraphicsSceneTest, AnItemThatBecomesFocusableInTheSceneStartsAnEmptyChain)
{
    // Widgets turn focusable after they joined the scene.
    LuGraphicsItem* plain = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* late = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), nullptr);
    // The chain start goes to the item that becomes focusable first, not to the one added first,
    // which is why late wins over plain.
    late->setFlag(LuGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), late);
    plain->setFlag(LuGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), late) << "the start stays";

    // Being focusable is not enough for Tab; the item also needs the tab policy before the walk
    // accepts it.
    late->setFocusPolicy(LuGraphicsItem::TabFocus);
    EXPECT_TRUE(scene->focusNextPrevChild(true));
    EXPECT_EQ(scene->focusItem(), late);

    LuGraphicsItem* outside = new LuGraphicsRectItem();
    outside->setFlag(LuGraphicsItem::ItemIsFocusable);  // no scene: nothing to join
    delete outside;
}

TEST_F(LuGraphicsSceneTest, TabStartsAtTheChainStart)
{
    // The chain starts at the first item that was focusable when it joined.
    LuGraphicsItem* first = new LuGraphicsRectItem();
    first->setFlag(LuGraphicsItem::ItemIsFocusable);
    scene->addItem(first);
    LuGraphicsItem* second = new LuGraphicsRectItem();
    second->setFlag(LuGraphicsItem::ItemIsFocusable);
    scene->addItem(second);
    EXPECT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), first);

    EXPECT_FALSE(scene->focusNextPrevChild(true)) << "no tab focus policy";
    first->setFocusPolicy(LuGraphicsItem::TabFocus);
    // Nothing has had the focus yet, so there is no last item to return to, and the scene falls
    // back on the chain start.
    scene->setFocus(LuGraphicsScene::TabFocusReason);
    EXPECT_EQ(scene->focusItem(), first);
    ASSERT_FALSE(s_focusEvents.empty());
    EXPECT_EQ(s_focusEvents.back().reason, LuGraphicsScene::TabFocusReason);
    // Items here are chains of one: from the start the next step wraps at once, and from any
    // other item the walk finds only the focus item again, which moves nothing.
    EXPECT_FALSE(scene->focusNextPrevChild(true));
    EXPECT_EQ(scene->focusItem(), first);
    second->setFocusPolicy(LuGraphicsItem::TabFocus);
    scene->setFocusItem(second, 0);
    // Both directions must report that nothing moved, and must do so without a focus-out and
    // focus-in pair on the same item.
    for (bool next : {true, false}) {
        s_focusEvents.clear();
        EXPECT_FALSE(scene->focusNextPrevChild(next)) << next;
        EXPECT_EQ(scene->focusItem(), second);
        EXPECT_TRUE(s_focusEvents.empty());
    }
}

// Siblings in one focus ring, as widgets chain themselves.
class RingItem : public LuGraphicsRectItem {
public:
    LuGraphicsItem* nextInFocusChain() override { return next; }
    LuGraphicsItem* previousInFocusChain() override { return previous; }
    // A new item is a ring of one until a test links it to others, so a walk finds a valid item in
    // either direction.
    RingItem* next = this;
    RingItem* previous = this;
};

TEST_F(LuGraphicsSceneTest, TabWalksTheRingOfSiblingsAndStopsWhereItWraps)
{
    RingItem* ring[4];
    for (RingItem*& item : ring) {
        item = new RingItem();
        item->setFlag(LuGraphicsItem::ItemIsFocusable);
        item->setFocusPolicy(LuGraphicsItem::TabFocus);
    }
    for (int i = 0; i < 4; ++i) {
        ring[i]->next = ring[(i + 1) % 4];
        // Adding 3 modulo 4 steps back by one without going negative: for i = 0 it gives 3, for i
        // = 1 it gives 0.
        ring[i]->previous = ring[(i + 3) % 4];
        scene->addItem(ring[i]);
    }
    ring[2]->setEnabled(false); // skipped
    // The items were added in ring order and were focusable by then, so ring[0] is the chain
    // start, the place where the walk counts as wrapped.
    ASSERT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), ring[0]);

    const struct {
        bool next;
        bool moved;
        RingItem* focus;
    } steps[] = {
        {true, true, ring[0]},  // no focus yet: the chain start
        {true, true, ring[1]},  // a sibling, not a descendant, takes it
        {true, true, ring[3]},  // past the disabled one
        {true, false, ring[3]}, // the next one is the start again: focus may leave the window
        {false, true, ring[1]},
        {false, true, ring[0]},
        {false, false, ring[0]}, // going back past the start wraps too
    };
    // Each step starts from the focus the previous one left, so the order of the table matters.
    // Going back from ring[3] also passes the disabled ring[2] and lands on ring[1]. A step that
    // reports false leaves the focus where it was.
    for (const auto& step : steps) {
        EXPECT_EQ(scene->focusNextPrevChild(step.next), step.moved);
        EXPECT_EQ(scene->focusItem(), step.focus);
    }
    // Without a focus item, Tab gives the focus back to the item that lost it, not the next.
    scene->setFocusItem(ring[1], 0);
    scene->clearFocus();
    EXPECT_TRUE(scene->focusNextPrevChild(true));
    EXPECT_EQ(scene->focusItem(), ring[1]);
}

TEST_F(LuGraphicsSceneTest, MouseGrabStack)
{
    LuGraphicsItem* a = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* b = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* c = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));

    // The second argument marks the grab as implicit. Such a grab is replaced by the next one,
    // while explicit grabs stay below it in the stack.
    scene->grabMouse(a, true);
    EXPECT_EQ(scene->mouseGrabberItem(), a);
    scene->grabMouse(b, false); // an implicit grab gives way
    EXPECT_EQ(scene->mouseGrabbers(), std::vector<LuGraphicsItem*>{b});
    scene->grabMouse(c, false);
    EXPECT_EQ(scene->mouseGrabbers(), (std::vector<LuGraphicsItem*>{b, c}));
    scene->ungrabMouse(a); // not grabbing: nothing
    EXPECT_EQ(scene->mouseGrabbers().size(), 2u);
    // The stack is b, c at this point. Releasing b must not leave c behind, so both go.
    scene->ungrabMouse(b); // takes the grabbers above it along
    EXPECT_TRUE(scene->mouseGrabbers().empty());

    scene->grabMouse(a, true);
    scene->grabMouse(a, true); // again on top: the grab is explicit now
    EXPECT_FALSE(scene->testFlag(LuGraphicsScene::ImplicitGrab));
    // The second grab turned the implicit one into an explicit one, so this call does not release
    // a, though it still records a as the last grabber.
    scene->endImplicitGrab();
    EXPECT_EQ(scene->lastMouseGrabberItem(), a);
    EXPECT_EQ(scene->mouseGrabberItem(), a);

    // An implicit grab on top of an explicit one makes the stack a, b. Ending it removes b alone
    // and gives the mouse back to a.
    scene->grabMouse(b, true);
    scene->endImplicitGrab();
    EXPECT_EQ(scene->lastMouseGrabberItem(), b);
    EXPECT_EQ(scene->mouseGrabbers(), std::vector<LuGraphicsItem*>{a});

    // A removed item must leave the grab stack too, or the scene would keep a pointer to an item
    // that is deleted next.
    scene->removeItem(a);
    EXPECT_TRUE(scene->mouseGrabbers().empty());
    delete a;
}

TEST_F(LuGraphicsSceneTest, MouseEventTargetsAskTheScene)
{
    LuGraphicsItem* back = rectItem(scene.get(), nullptr, LuRectF(0, 0, 20, 20));
    LuGraphicsItem* front = rectItem(scene.get(), nullptr, LuRectF(10, 10, 20, 20));
    front->setFlag(LuGraphicsItem::ItemIsFocusable);
    // Only front is marked as a drop target. That is why the drop case reaches it although back
    // holds the grab.
    front->setState(LuDragDropEvent::DropTargetState, true);
    scene->setFocusItem(front, 0);

    enum Kind { Move, Press, Wheel, Drop };
    const struct {
        const char* name;
        Kind kind;
        LuPoint pos;
        LuGraphicsItem* hover;
        LuGraphicsItem* grabber;
        LuGraphicsItem* target;
    } cases[] = {
        {"by position", Move, LuPoint(5, 5), nullptr, nullptr, back},
        {"topmost first", Move, LuPoint(15, 15), nullptr, nullptr, front},
        {"nothing under the cursor", Press, LuPoint(35, 35), nullptr, nullptr, nullptr},
        {"a move goes to the hover item", Move, LuPoint(5, 5), front, nullptr, front},
        {"a press goes by position", Press, LuPoint(5, 5), front, nullptr, back},
        {"the grabber first", Move, LuPoint(25, 25), front, back, back},
        {"a press to the grabber", Press, LuPoint(15, 15), nullptr, back, back},
        {"a drop looks past the grabber for a drop target", Drop, LuPoint(15, 15), nullptr, back, front},
        {"the wheel to the focus item", Wheel, LuPoint(2, 2), nullptr, nullptr, front},
    };
    for (const auto& c : cases) {
        std::unique_ptr<LuMouseEvent> event;
        switch (c.kind) {
        case Move: event.reset(new LuMouseMoveEvent()); break;
        case Press: event.reset(new LuMouseDownEvent()); break;
        case Wheel: event.reset(new LuMouseWheelEvent()); break;
        case Drop: event.reset(new LuDragDropEvent()); break;
        }
        // The events are not sent through a window, so the position is filled in by hand and the
        // target search is called directly.
        event->scenePos = c.pos;
        // The role is set for every case, null included, so a hover item from the case before does
        // not leak into this one.
        scene->setRoleItem(LuGraphicsScene::HoverItemRole, c.hover);
        // The grab is explicit and released again after the check, which keeps the grab stack
        // empty between cases.
        if (c.grabber)
            scene->grabMouse(c.grabber, false);
        EXPECT_EQ(event->findTarget(scene.get()), c.target) << c.name;
        if (c.grabber)
            scene->ungrabMouse(c.grabber);
    }
}

TEST_F(LuGraphicsSceneTest, KeyEventTargetsAskTheScene)
{
    LuGraphicsItem* owner = rectItem(scene.get(), nullptr, LuRectF(0, 0, 20, 20));
    LuGraphicsItem* focus = rectItem(scene.get(), nullptr, LuRectF(10, 10, 20, 20));
    focus->setFlag(LuGraphicsItem::ItemIsFocusable);

    LuKeyDownEvent unfocused;
    EXPECT_EQ(unfocused.findTarget(scene.get()), nullptr);
    scene->setFocusItem(focus, 0);
    LuKeyDownEvent focused;
    EXPECT_EQ(focused.findTarget(scene.get()), focus);
    // The keyboard owner comes before the focus item, although owner is not focusable and focus
    // still has the focus.
    scene->setRoleItem(LuGraphicsScene::KeyboardOwnerRole, owner);
    LuKeyDownEvent owned;
    EXPECT_EQ(owned.findTarget(scene.get()), owner);
}

TEST_F(LuGraphicsSceneTest, DisabledTopLevelItemIsNotPaintedButADisabledChildIs)
{
    LuGraphicsItem* top = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* enabledTop = rectItem(scene.get(), nullptr, LuRectF(20, 0, 10, 10));
    // The child sits at 0, 20 inside a parent at 20, 0, so it covers 20 to 30 on both axes of the
    // scene. It is read at 25, 25, clear of its parent.
    LuGraphicsItem* child = rectItem(scene.get(), enabledTop, LuRectF(0, 20, 10, 10), kBlue);
    top->setEnabled(false);
    child->setEnabled(false);
    auto surface = render();
    EXPECT_EQ(surface->pixel(5, 5).alpha, 0);
    EXPECT_EQ(surface->pixel(25, 5), kRed);
    EXPECT_EQ(surface->pixel(25, 25), kBlue);
}

TEST_F(LuGraphicsSceneTest, OpacityMultipliesDownTheTree)
{
    const struct {
        double parent;
        double child;
        int parentAlpha;
        int childAlpha;
    } cases[] = {{0.5, 0.5, 128, 64}, {1.0, 0.25, 255, 64}, {0.0, 1.0, 0, 0}, {1.0, 0.0, 255, 0}};
    for (const auto& c : cases) {
        // Each case gets a new scene, so no opacity carries over. This scene has neither the view
        // nor the event handler from SetUp, which painting does not need.
        scene.reset(new LuGraphicsScene());
        scene->setFlag(LuGraphicsScene::OwnsItems);
        LuGraphicsItem* parent = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
        // The child lies beside the parent, so its pixel shows its own alpha and no blend of the
        // two.
        LuGraphicsItem* child = rectItem(scene.get(), parent, LuRectF(20, 0, 10, 10));
        parent->setOpacity(c.parent);
        child->setOpacity(c.child);
        auto surface = render();
        // Half of 255 is 127.5 and a quarter is 63.75, so a difference of 1 is allowed for
        // rounding. A parent at 0 hides a fully opaque child as well.
        EXPECT_NEAR(surface->pixel(5, 5).alpha, c.parentAlpha, 1) << c.parent << " " << c.child;
        EXPECT_NEAR(surface->pixel(25, 5).alpha, c.childAlpha, 1) << c.parent << " " << c.child;
    }
}

TEST_F(LuGraphicsSceneTest, ClippingParentHidesChildrenOutsideItself)
{
    LuGraphicsItem* parent = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    rectItem(scene.get(), parent, LuRectF(5, 0, 10, 10), kBlue);
    parent->setFlag(LuGraphicsItem::ItemClipsChildrenToShape);
    auto clipped = render();
    EXPECT_EQ(clipped->pixel(7, 5), kBlue);
    EXPECT_EQ(clipped->pixel(12, 5).alpha, 0);
    // The child spans 5 to 15 across and loses the half beyond x = 10. What is left lies over the
    // parent, so the ink is exactly the parent's 10 x 10 pixels.
    EXPECT_EQ(painttest::countInked(*clipped), 100);

    parent->setFlag(LuGraphicsItem::ItemClipsChildrenToShape, false);
    EXPECT_EQ(render()->pixel(12, 5), kBlue);
}

TEST_F(LuGraphicsSceneTest, ItemClippedToItsShapePaintsOnlyInside)
{
    LuGraphicsItem* item = rectItem(scene.get(), nullptr, LuRectF(2, 2, 10, 10));
    rectItem(scene.get(), item, LuRectF(12, 0, 10, 10), kBlue);
    item->setFlag(LuGraphicsItem::ItemClipsToShape);
    item->setBoundingRect(LuRectF(0, 0, 4, 4));
    auto bounded = render();
    // The bounding rectangle of 4 x 4 is smaller than the item, so only 16 red pixels are left of
    // the 100 it would fill.
    EXPECT_EQ(painttest::countPixels(*bounded, LuRect(0, 0, 39, 39), [](const LuColor& c) { return c == kRed; }), 16);
    EXPECT_EQ(bounded->pixel(18, 8), kBlue) << "the children are not clipped by the item's own clip";

    // The region is in the item's own coordinates with inclusive corners, so 0 to 9 matches the
    // item's 10 x 10 size.
    const LuRegion round(LuRect(0, 0, 9, 9), 8, 8);
    item->setClipRegion(&round);
    auto rounded = render();
    EXPECT_EQ(rounded->pixel(2, 2).alpha, 0) << "the region, not the bounding rectangle, clips the item";
    // Scene pixel 9, 9 is 7, 7 in the item. It lies outside the 4 x 4 bounding rectangle but
    // inside the region, so red here shows which of the two clips.
    EXPECT_EQ(rounded->pixel(9, 9), kRed);
    EXPECT_EQ(rounded->pixel(18, 8), kBlue);
}

TEST_F(LuGraphicsSceneTest, ExposedAreaAndNoContentsLimitWhatPaints)
{
    LuGraphicsItem* container = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    container->setFlag(LuGraphicsItem::ItemHasNoContents);
    rectItem(scene.get(), container, LuRectF(20, 20, 10, 10), kBlue);
    rectItem(scene.get(), nullptr, LuRectF(31, 0, 9, 10)); // touching edges would count as meeting

    LuBitmapSurface surface(LuPoint(40, 40));
    LuPainter painter(&surface);
    scene->drawItems(&painter, nullptr, LuRectF(0, 0, 30, 40));
    EXPECT_EQ(surface.pixel(5, 5).alpha, 0) << "no contents";
    EXPECT_EQ(surface.pixel(25, 25), kBlue) << "its children still paint";
    EXPECT_EQ(surface.pixel(35, 5).alpha, 0) << "outside the exposed area";

    // The flag lets painting skip the whole subtree when the item itself is not exposed. The child
    // is deliberately placed outside the container and fills the exposed area, so a blank surface
    // proves that it was skipped with its parent.
    container->setFlag(LuGraphicsItem::ItemContainsChildrenInShape);
    LuBitmapSurface contained(LuPoint(40, 40));
    LuPainter containedPainter(&contained);
    scene->drawItems(&containedPainter, nullptr, LuRectF(20, 20, 10, 10));
    EXPECT_EQ(painttest::countInked(contained), 0) << "the container lies outside the exposed area";
}

TEST_F(LuGraphicsSceneTest, ViewTransformAppliesAfterTheSceneTransform)
{
    LuGraphicsItem* parent = rectItem(scene.get(), nullptr, LuRectF(2, 2, 4, 4));
    rectItem(scene.get(), parent, LuRectF(4, 0, 2, 2), kBlue);
    const LuTransform viewTransform = LuTransform::fromTranslate(10, 20);
    LuBitmapSurface surface(LuPoint(40, 40));
    LuPainter painter(&surface);
    scene->drawItems(&painter, &viewTransform, LuRectF(0, 0, 40, 40));
    // The parent covers 2 to 6 in the scene and the child 6 to 8 across and 2 to 4 down. Shifted
    // by 10, 20 their union runs from 12, 22 to 18, 26, which is 17, 25 as the last inked pixel.
    EXPECT_EQ(painttest::inkedBounds(surface), LuRect(12, 22, 17, 25));
    EXPECT_EQ(surface.pixel(16, 22), kBlue);
}

TEST_F(LuGraphicsSceneTest, ListenersHearAdditionsAndRemovalsInOrder)
{
    struct Recorder : LuSceneListener {
        void sceneChanged(Code code, LuGraphicsScene*, LuGraphicsItem* item) override { events.push_back({code, item}); }
        // Codes are stored as int rather than as the enum, so that -1 can mark the callback.
        std::vector<std::pair<int, LuGraphicsItem*>> events;
    } recorder;
    scene->addSceneListener(&recorder);
    // A code's callback runs before the virtual; it is marked -1 here.
    recorder.setCallback(LuSceneListener::ItemRemoved, [](LuSceneListener* listener, LuGraphicsScene*, LuGraphicsItem* item) {
        // The cast holds because this callback is set on a Recorder and on no other listener.
        static_cast<Recorder*>(listener)->events.push_back({-1, item});
    });

    LuGraphicsItem* parent = new LuGraphicsRectItem();
    LuGraphicsItem* child = new LuGraphicsRectItem(parent);
    scene->addItem(parent);
    const std::vector<std::pair<int, LuGraphicsItem*>> added = {
        {0, parent}, {4, parent}, {1, parent}, {0, child}, {1, child}};
    // The parent's notifications are complete before the child's begin. Code 4 comes for the
    // parent alone, the item that becomes top-level.
    EXPECT_EQ(recorder.events, added);
    EXPECT_EQ(child->scene(), scene.get());

    recorder.events.clear();
    scene->removeItem(parent);
    const std::vector<std::pair<int, LuGraphicsItem*>> removed = {
        {2, parent}, {-1, parent}, {3, parent}, {2, child}, {-1, child}, {3, child}, {5, parent}};
    // Removal also goes parent first, but code 5 for the former top-level item is held back until
    // the child has gone too. The callback's mark stands directly before code 3, so it ran ahead
    // of the virtual for the same code.
    EXPECT_EQ(recorder.events, removed);
    EXPECT_EQ(child->scene(), nullptr);
    EXPECT_EQ(child->parentItem(), parent) << "the subtree stays together";
    EXPECT_TRUE(scene->items().empty());
    delete parent;
}

TEST_F(LuGraphicsSceneTest, ListenerDetachedDuringANotificationHearsNoMoreOfIt)
{
    struct Detacher : LuSceneListener {
        void sceneChanged(Code, LuGraphicsScene* scene, LuGraphicsItem*) override
        {
            // Adding one item sends several codes, so this asks again for a listener that has
            // already been removed. The scene has to accept that.
            if (other)
                scene->removeSceneListener(other);
        }
        LuSceneListener* other = nullptr;
    };
    struct Counter : LuSceneListener {
        void sceneChanged(Code, LuGraphicsScene*, LuGraphicsItem*) override { ++heard; }
        int heard = 0;
    };
    Detacher first;
    Counter second;
    first.other = &second;
    // The order of registration matters: first must be told before second, so that second is
    // detached while the notification is still on its way to it.
    scene->addSceneListener(&first);
    scene->addSceneListener(&second);
    rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    EXPECT_EQ(second.heard, 0);
    EXPECT_EQ(second.scene(), nullptr);
}

TEST_F(LuGraphicsSceneTest, DyingSceneDeletesOwnedItemsAndLetsViewsGo)
{
    LuGraphicsItem* top = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* child = rectItem(scene.get(), top, LuRectF(0, 0, 5, 5));
    // The ids are kept because the item pointers are not valid after the scene has died. Looking
    // an id up then tells whether the item is gone.
    const uint32_t topId = top->itemId();
    const uint32_t childId = child->itemId();
    // This leaves an update waiting, so the scene dies with its timer still due.
    top->update();
    const int calls = view.setSceneCalls;
    scene.reset();
    EXPECT_EQ(LuGraphicsItem::itemById(topId), nullptr);
    EXPECT_EQ(LuGraphicsItem::itemById(childId), nullptr);
    EXPECT_EQ(view.setSceneCalls, calls + 1);
    // The condition never holds, so the loop runs for its full time and its result is of no
    // interest.
    painttest::pumpUntil([] { return false; }, 40); // a stray tick would reach the dead scene here
}

TEST_F(LuGraphicsSceneTest, ItemMovingToAnotherSceneLeavesThisOne)
{
    LuGraphicsItem* item = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    item->setFlag(LuGraphicsItem::ItemIsFocusable);
    scene->setFocusItem(item, 0);
    scene->grabMouse(item, false);
    // This scene does not own its items, so the test deletes the item itself, while the scene
    // still exists.
    LuGraphicsScene other;
    other.addItem(item);
    EXPECT_EQ(item->scene(), &other);
    EXPECT_TRUE(scene->topLevelItems().empty());
    // The old scene must drop its focus item and its grabber together with the item, since it
    // would otherwise keep pointers to something it no longer holds.
    EXPECT_EQ(scene->focusItem(), nullptr);
    EXPECT_EQ(scene->mouseGrabberItem(), nullptr);
    EXPECT_EQ(other.topLevelItems(), std::vector<LuGraphicsItem*>{item});
    delete item;
}

TEST_F(LuGraphicsSceneTest, ASceneThatDoesNotOwnItsItemsLeavesTheirTreesWhole)
{
    LuGraphicsScene* borrowing = new LuGraphicsScene();
    LuGraphicsItem* top = new LuGraphicsRectItem();
    LuGraphicsItem* child = new LuGraphicsRectItem(top);
    // A third level shows that the whole tree is detached from the dying scene, not just the root
    // and its direct children.
    LuGraphicsItem* grandchild = new LuGraphicsRectItem(child);
    borrowing->addItem(top);
    ASSERT_EQ(grandchild->scene(), borrowing);
    delete borrowing;
    EXPECT_EQ(top->scene(), nullptr);
    EXPECT_EQ(child->scene(), nullptr);
    EXPECT_EQ(grandchild->scene(), nullptr);
    EXPECT_EQ(child->parentItem(), top);
    EXPECT_EQ(grandchild->parentItem(), child);
    delete top;
}

TEST_F(LuGraphicsSceneTest, AChildDetachedToTopLevelLandsOnTop)
{
    LuGraphicsItem* a = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* b = rectItem(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* child = rectItem(scene.get(), a, LuRectF(0, 0, 10, 10));
    // Losing its parent makes the child a root of the same scene. It joins behind a and b, and at
    // equal z the last root is the topmost, although child was made under the lowest one.
    child->setParentItem(nullptr);
    EXPECT_EQ(scene->topLevelItems(LuGraphicsSceneIndex::Descending), (std::vector<LuGraphicsItem*>{child, b, a}));
    EXPECT_EQ(scene->itemsAtPoint(LuPoint(5, 5)).front(), child);
}

TEST_F(LuGraphicsSceneTest, TabEndsOnAChainThatCyclesAwayFromItsStart)
{
    // start -> a -> b -> a -> ...: the walk never meets the start or where it began again.
    RingItem* start = new RingItem();
    RingItem* a = new RingItem();
    RingItem* b = new RingItem();
    for (RingItem* item : {start, a, b}) {
        item->setFlag(LuGraphicsItem::ItemIsFocusable);
        scene->addItem(item);
    }
    start->next = a;
    a->next = b;
    b->next = a;
    // Going backwards enters the same kind of loop: start leads to b, then a, then b again,
    // without returning to start.
    start->previous = b;
    a->previous = b;
    b->previous = a;
    ASSERT_EQ(scene->roleItem(LuGraphicsScene::TabFocusFirstRole), start);
    // No item has the tab focus policy, so nothing can take the focus.
    EXPECT_FALSE(scene->focusNextPrevChild(true));
    EXPECT_FALSE(scene->focusNextPrevChild(false));
    EXPECT_EQ(scene->focusItem(), nullptr);
}

} // namespace
