/*
 * Checks the event classes on their own: class records and factories, casts, the accepted flag,
 * default values, copying and keyboard sampling. A table pairs each class record with its expected
 * parent, and one loop creates an instance through each record to compare what registry, record
 * and object say. The other tests build events directly and read their fields back. Copying takes
 * two paths: the copy constructor carries the accepted flag along, while the pointer-part copies
 * leave it behind.
 */
#include "gui/core/LuEvents.h"

#include "gui/scene/LuGraphicsItem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <vector>

namespace {

struct Parentage {
    const LuClassRecord* record;
    const LuClassRecord* parent;
};

// The whole event class tree, each class with the parent it must have.
const Parentage kEventTree[] = {
    { LuEvent::staticClassRecord(), LuRttiObject::staticClassRecord() },
    { LuSceneEvent::staticClassRecord(), LuEvent::staticClassRecord() },
    { LuEventAcceptedEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuMouseEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuSceneMouseEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseDownEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseUpEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseDbClickEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseMoveEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseWheelEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseClickedEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseHoverEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuMouseLeaveEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuKeyEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuKeyDownEvent::staticClassRecord(), LuKeyEvent::staticClassRecord() },
    { LuKeyUpEvent::staticClassRecord(), LuKeyEvent::staticClassRecord() },
    { LuCharEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuHoverEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuHoverEnterEvent::staticClassRecord(), LuHoverEvent::staticClassRecord() },
    { LuHoverGainEvent::staticClassRecord(), LuHoverEvent::staticClassRecord() },
    { LuHoverLeaveEvent::staticClassRecord(), LuHoverEvent::staticClassRecord() },
    { LuFocusEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuFocusInEvent::staticClassRecord(), LuFocusEvent::staticClassRecord() },
    { LuFocusOutEvent::staticClassRecord(), LuFocusEvent::staticClassRecord() },
    { LuFocusGainEvent::staticClassRecord(), LuFocusEvent::staticClassRecord() },
    { LuSceneDragEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuDragStartEvent::staticClassRecord(), LuSceneDragEvent::staticClassRecord() },
    { LuDragMoveEvent::staticClassRecord(), LuSceneDragEvent::staticClassRecord() },
    { LuDragEndEvent::staticClassRecord(), LuSceneDragEvent::staticClassRecord() },
    { LuDragDropEvent::staticClassRecord(), LuMouseEvent::staticClassRecord() },
    { LuWinEventBase::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuResizeEvent::staticClassRecord(), LuWinEventBase::staticClassRecord() },
    { LuMoveEvent::staticClassRecord(), LuWinEventBase::staticClassRecord() },
    { LuWinOnShowEvent::staticClassRecord(), LuWinEventBase::staticClassRecord() },
    { LuWinEvent::staticClassRecord(), LuWinEventBase::staticClassRecord() },
    { LuNcHitTestEvent::staticClassRecord(), LuWinEvent::staticClassRecord() },
    { LuWinCommandEventBase::staticClassRecord(), LuWinEventBase::staticClassRecord() },
    { LuWinCommandEvent::staticClassRecord(), LuWinCommandEventBase::staticClassRecord() },
    { LuWinSysCommandEvent::staticClassRecord(), LuWinCommandEventBase::staticClassRecord() },
    { LuPaintEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuEraseBkgndEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuMouseNcToClientEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuWindowEvent::staticClassRecord(), LuWinEventBase::staticClassRecord() },
    { LuUpdateHoverEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuWidgetEvent::staticClassRecord(), LuSceneEvent::staticClassRecord() },
    { LuTextEditEvent::staticClassRecord(), LuWidgetEvent::staticClassRecord() },
    { LuMessageBoxEvent::staticClassRecord(), LuWidgetEvent::staticClassRecord() },
    { LuCheckBoxEvent::staticClassRecord(), LuWidgetEvent::staticClassRecord() },
};

// Reads the id one byte at a time from the low end and answers true only when all four bytes are
// capital letters. 0x41424344 passes, with bytes 0x44, 0x43, 0x42 and 0x41, while 0x00000005 fails
// on its first byte because 5 is below 'A'.
bool isFourLetterCode(uint32_t id)
{
    for (int shift = 0; shift < 32; shift += 8) {
        uint8_t c = uint8_t(id >> shift);
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

TEST(LuEventClassesTest, EveryClassHasItsParentACounterIdAndAFactoryWhoseTypeIsItsRecord)
{
    std::set<uint32_t> ids;
    for (const Parentage& p : kEventTree) {
        ASSERT_NE(p.record, nullptr);
        SCOPED_TRACE(p.record->name.constData());
        EXPECT_EQ(p.record->parent, p.parent);
        // A counter value whose high byte is still zero cannot look like four letters, so this
        // tells counter ids from letter codes.
        EXPECT_FALSE(isFourLetterCode(p.record->classId));
        // insert() reports false in second when the id is already in the set, which catches two
        // classes sharing one id.
        EXPECT_TRUE(ids.insert(p.record->classId).second) << "id taken twice";
        EXPECT_EQ(LuClassRegistry::instance().findByName(p.record->name), p.record);

        // The caller owns what createInstance() returns; holding it here frees it even when the
        // ASSERT below leaves the test early.
        std::unique_ptr<LuRttiObject> object(p.record->createInstance());
        auto* event = objectCast<LuEvent>(object.get());
        ASSERT_NE(event, nullptr);
        // The factory must build the class itself and not an ancestor: a derived class whose
        // factory made a plain LuEvent would pass the cast above and fail here.
        EXPECT_EQ(event->classRecord(), p.record);
        EXPECT_EQ(event->eventType(), p.record);
        EXPECT_FALSE(event->isAccepted());
    }
}

TEST(LuEventClassesTest, ExactTypeDiffersFromTheFamilyItBelongsTo)
{
    LuMouseDownEvent down;
    EXPECT_TRUE(down.isKindOf(LuMouseEvent::staticClassRecord()));
    EXPECT_TRUE(down.isKindOf(LuSceneEvent::staticClassRecord()));
    // isKindOf() also matches ancestors while eventType() names just the exact class, so code that
    // wants any mouse event cannot compare eventType() with the LuMouseEvent record.
    EXPECT_NE(down.eventType(), LuMouseEvent::staticClassRecord());
    EXPECT_EQ(down.eventType(), LuMouseDownEvent::staticClassRecord());

    EXPECT_NE(objectCast<LuMouseEvent>(&down), nullptr);
    EXPECT_EQ(objectCast<LuKeyEvent>(&down), nullptr);
    EXPECT_EQ(objectCast<LuMouseUpEvent>(&down), nullptr);
    // The drop is a mouse event, not a drag event.
    LuDragDropEvent drop;
    EXPECT_NE(objectCast<LuMouseEvent>(&drop), nullptr);
    EXPECT_EQ(objectCast<LuSceneDragEvent>(&drop), nullptr);
}

TEST(LuEventClassesTest, AcceptAndIgnoreTouchOnlyTheAcceptedBit)
{
    LuResizeEvent resize;
    EXPECT_TRUE(resize.deliversDown());
    EXPECT_FALSE(resize.isAccepted());
    resize.accept();
    EXPECT_TRUE(resize.isAccepted());
    // A resize has deliversDown() from construction and keeps it through accept() and ignore(), so
    // both calls must change their own bit and not assign the whole flags word.
    EXPECT_TRUE(resize.deliversDown());
    resize.ignore();
    EXPECT_FALSE(resize.isAccepted());
    EXPECT_TRUE(resize.deliversDown());

    LuKeyDownEvent key;
    EXPECT_FALSE(key.deliversDown());
    key.setAccepted(true);
    // Compares the whole word, so a stray bit on a fresh key event would fail too.
    EXPECT_EQ(key.flags, LuEvent::Accepted);
}

TEST(LuEventClassesTest, FieldsStartAtTheirDefaults)
{
    LuFocusInEvent focus;
    EXPECT_EQ(focus.reason, 8);
    LuWinOnShowEvent show;
    EXPECT_EQ(show.shown, 1);
    LuWinSysCommandEvent command;
    EXPECT_EQ(command.result, 1);
    LuNcHitTestEvent hit;
    EXPECT_EQ(hit.result, 1);
    EXPECT_TRUE(hit.windowRect.isNull());
    LuResizeEvent resize;
    EXPECT_TRUE(resize.windowRect.isNull());
    LuMoveEvent move;
    EXPECT_TRUE(move.windowRect.isNull());
    LuMouseMoveEvent mouse;
    EXPECT_EQ(mouse.button, 0);
    // A null target with targetResolved at 0 means the search has not run yet, as opposed to a
    // search that found nothing, which leaves 1.
    EXPECT_EQ(mouse.targetResolved, 0);
    EXPECT_EQ(mouse.target.get(), nullptr);
    EXPECT_EQ(mouse.bubbleDepth, 0);
}

TEST(LuEventClassesTest, CopyTakesFlagsReferencesDepthsPositionsAndOwnFields)
{
    // Held by pointer so that the item can be destroyed halfway through, while the events still
    // refer to it.
    auto item = std::make_unique<LuGraphicsItem>();
    LuMouseMoveEvent move;
    move.accept();
    move.flags |= 0x100; // bits beyond the two named ones travel too
    move.setTarget(item.get());
    move.setAcceptor(item.get());
    move.bubbleDepth = 2;
    move.descentDepth = 3;
    // Each position gets its own numbers, so reading 1 from screenPos.x and 10 from itemPos.y
    // shows that these two were not mixed up with another.
    move.screenPos = LuPoint(1, 2);
    move.windowPos = LuPoint(3, 4);
    move.viewPos = LuPoint(5, 6);
    move.scenePos = LuPoint(7, 8);
    move.itemPos = LuPoint(9, 10);
    move.button = LuMouseEvent::RightButton;
    move.targetResolved = 1;
    move.nonClient = 1;
    move.hitTestCode = 2;
    move.delta = LuPoint(-3, 4);

    LuMouseMoveEvent copy(move);
    EXPECT_EQ(copy.flags, move.flags);
    EXPECT_EQ(copy.targetItem(), item.get());
    EXPECT_EQ(copy.acceptorItem(), item.get());
    EXPECT_EQ(copy.bubbleDepth, 2);
    EXPECT_EQ(copy.descentDepth, 3);
    EXPECT_EQ(copy.screenPos.x, 1);
    EXPECT_EQ(copy.itemPos.y, 10);
    EXPECT_EQ(copy.button, LuMouseEvent::RightButton);
    EXPECT_EQ(copy.targetResolved, 1);
    EXPECT_EQ(copy.nonClient, 1);
    EXPECT_EQ(copy.hitTestCode, 2);
    EXPECT_EQ(copy.delta.x, -3);
    EXPECT_EQ(copy.delta.y, 4);

    // A copy made after the target died refers to nothing.
    item.reset();
    // The original notices the item's death by itself, because its target is a weak reference that
    // turns null.
    EXPECT_EQ(move.targetItem(), nullptr);
    LuMouseMoveEvent late(move);
    EXPECT_EQ(late.target.get(), nullptr);
    EXPECT_FALSE(late.acceptor.isAlive());
}

TEST(LuEventClassesTest, DerivedEventsTakeThePointerPartOfTheirMouseEvent)
{
    LuRttiObject viewStandIn;
    LuMouseUpEvent release;
    release.view = &viewStandIn;
    // Accepted before the copying, so the isAccepted() checks below prove that the flag stays
    // behind and the new event starts out undecided.
    release.accept();
    release.screenPos = LuPoint(100, 200);
    release.scenePos = LuPoint(10, 20);
    release.button = LuMouseEvent::LeftButton;
    release.nonClient = 1;
    release.hitTestCode = 2;

    LuMouseClickedEvent clicked;
    clicked.copyPointerFrom(release);
    EXPECT_FALSE(clicked.isAccepted());
    EXPECT_EQ(clicked.screenPos.y, 200);
    EXPECT_EQ(clicked.scenePos.x, 10);
    EXPECT_EQ(clicked.button, LuMouseEvent::LeftButton);
    EXPECT_EQ(clicked.nonClient, 1);
    EXPECT_EQ(clicked.hitTestCode, 2);

    LuDragEndEvent end;
    // LuDragEndEvent is no mouse event, so it has its own copy call, which also brings the view
    // along.
    end.copyFromMouse(release);
    EXPECT_FALSE(end.isAccepted());
    EXPECT_EQ(end.screenPos.x, 100);
    EXPECT_EQ(end.scenePos.y, 20);
    EXPECT_EQ(end.button, LuMouseEvent::LeftButton);
    // The drag goes back out through the view the press came in by.
    EXPECT_EQ(end.view.get(), &viewStandIn);
}

// Sets the thread's keyboard state for the duration of a test, then restores it.
class HeldKeys {
public:
    // Saves the present state first, then builds one where just the listed keys are down. Starting
    // from 256 zero bytes also clears keys that happened to be held, so a case sees no modifiers
    // but its own. Each key is a virtual-key code used as an index and must lie in 0 to 255.
    explicit HeldKeys(const std::vector<int>& keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256] = {};
        // The high bit of a key's byte marks the key as down, and 0x80 sets it.
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    // Restoring in the destructor brings the old state back at the end of each loop pass, before
    // the next case saves it again.
    ~HeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256] = {};
};

TEST(LuEventClassesTest, KeyEventsSampleTheModifiersHeldAtConstruction)
{
    // bits and mask hold the same modifiers in two encodings, and combined keys are the OR of the
    // single ones: shift and control give 0x1 | 0x2 = 0x3 and 0x02000000 | 0x04000000 =
    // 0x06000000.
    struct Case {
        const char* name;
        std::vector<int> held;
        uint8_t bits;
        int32_t mask;
    };
    const Case cases[] = {
        { "none", {}, 0, 0 },
        { "shift", { VK_SHIFT }, 0x1, 0x02000000 },
        { "control", { VK_CONTROL }, 0x2, 0x04000000 },
        { "alt", { VK_MENU }, 0x4, 0x08000000 },
        { "shift and control", { VK_SHIFT, VK_CONTROL }, 0x3, 0x06000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the events, since they read the key state in their constructors.
        HeldKeys keys(c.held);
        LuKeyDownEvent down;
        EXPECT_EQ(down.modifierBits, c.bits);
        EXPECT_EQ(down.modifiers, c.mask);
        LuKeyUpEvent up;
        EXPECT_EQ(up.modifierBits, c.bits);
    }
    // Released again: a new event sees nothing held.
    LuKeyDownEvent after;
    // keys went out of scope with the loop, so this reads the state from before the first case,
    // which must have no modifier down.
    EXPECT_EQ(after.modifierBits, 0);
}

} // namespace
