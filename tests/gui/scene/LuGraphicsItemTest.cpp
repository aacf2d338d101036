/*
 * Exercises LuGraphicsItem through its public interface, from stacking and tree queries to
 * notification, coordinate mapping, properties, focus proxies, destruction and repaint queuing.
 * Two recorders do the watching: a listener attached from outside and an item subclass that
 * overrides the change hooks. Both write Note entries with a text such as "l mask 1" or "changed
 * 14", and the tests compare those texts and the values beside them. Trees are built by hand, and
 * deleting a parent deletes its children, so mostly the roots are held in smart pointers. The
 * later fixture adds a scene whose pending updates are flushed first, so a test sees just the
 * rectangles it caused.
 */
#include "base/LuString.h"
#include "base/LuVariant.h"
#include "gui/animation/LuPropertyAnimation.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuPropertyRegistry.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuItemChangeListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Stands at global scope, outside the unnamed namespace, so that gtest's message templates can
// find it when a failed check or a SCOPED_TRACE prints a rectangle.
static std::ostream& operator<<(std::ostream& os, const LuRectF& r)
{
    return os << "LuRectF(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

static std::ostream& operator<<(std::ostream& os, const LuPointF& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

namespace {

LuString str(const char* text)
{
    return LuString::fromUtf8(text);
}

// One entry for either recorder. Entries from itemChange carry a default LuVariant as oldValue,
// because that hook is given no old value.
struct Note {
    std::string what;
    LuVariant newValue;
    LuVariant oldValue;
};

// Writes every change it sees, and every destruction, into a shared log.
class RecordingListener : public LuItemChangeListener {
public:
    // The default mask sets the low eight bits, which include the masks 1, 4 and 32 that the tests
    // look for. The log is borrowed and must outlive the listener.
    RecordingListener(std::vector<Note>* log, std::string name, int mask = 0xFF)
        : LuItemChangeListener(mask), m_log(log), m_name(std::move(name))
    {
    }
    // Detaching here, while the object is still a RecordingListener, lets virtual calls made on
    // the way reach this class. An item that outlives the listener must not keep a pointer to it;
    // the test that destroys a listener in the middle of a notification depends on that.
    ~RecordingListener() override { detachFromAll(); }

    void itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue, const LuVariant& oldValue) override
    {
        std::string what = m_name + " mask " + std::to_string(mask);
        // A destruction is logged with the item's name in place of the number, because the tests
        // compare the order in which several items die.
        if (mask == DestroyedMask)
            what = m_name + " destroyed " + nameOf(item);
        m_log->push_back({what, newValue, oldValue});
        // Runs after the entry is written, since the callback may destroy another listener or move
        // the item, and entries caused by that belong after this one. An empty std::function
        // throws when called, hence the test.
        if (onChange)
            onChange(mask, item);
    }
    void detached(LuGraphicsItem*) override { ++detachedCount; }

    // Narrows each character to char, which keeps ASCII names such as "c1" intact and would cut
    // anything wider.
    static std::string nameOf(LuGraphicsItem* item)
    {
        std::string s;
        const LuString& n = item->objectName();
        for (int i = 0; i < n.length(); ++i)
            s += char(n.at(i));
        return s;
    }

    std::function<void(int, LuGraphicsItem*)> onChange;
    int detachedCount = 0;

private:
    std::vector<Note>* m_log;
    std::string m_name;
};

// Records the item's own change hooks.
class RecordingItem : public LuGraphicsItem {
public:
    explicit RecordingItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr)
        : LuGraphicsItem(parent, scene)
    {
    }
    // Hands back what the base class returns, so recording a change does not alter its outcome.
    LuVariant itemChange(int change, const LuVariant& value) override
    {
        changes.push_back({"change " + std::to_string(change), value, LuVariant()});
        return LuGraphicsItem::itemChange(change, value);
    }
    void itemChanged(int change, const LuVariant& newValue, const LuVariant& oldValue) override
    {
        changes.push_back({"changed " + std::to_string(change), newValue, oldValue});
        LuGraphicsItem::itemChanged(change, newValue, oldValue);
    }

    // Compares the whole text, so "change 1" does not match "change 14", and "change 5" does not
    // match "changed 5".
    int count(const std::string& what) const
    {
        int n = 0;
        for (const Note& note : changes)
            n += note.what == what;
        return n;
    }

    // Entries from both hooks in the order of the calls. Calls made while the LuGraphicsItem
    // constructor runs are not in it, because virtual dispatch reaches this class only once the
    // base is built. Tests clear it after their setup.
    std::vector<Note> changes;
};

// Returns the same pointer, so an item can be created, named and stored or given a listener in one
// expression.
LuGraphicsItem* named(LuGraphicsItem* item, const char* name)
{
    item->setObjectName(str(name));
    return item;
}

std::vector<std::string> names(const std::vector<LuGraphicsItem*>& items)
{
    std::vector<std::string> out;
    for (LuGraphicsItem* item : items)
        out.push_back(RecordingListener::nameOf(item));
    return out;
}

using Names = std::vector<std::string>;

} // namespace

TEST(LuGraphicsItem, ClassRecordAndFreshState)
{
    std::unique_ptr<LuGraphicsItem> item(new LuGraphicsItem());
    EXPECT_EQ(item->classRecord(), LuGraphicsItem::staticClassRecord());
    EXPECT_EQ(LuGraphicsItem::staticClassRecord()->classId, 0x4954454Du);
    EXPECT_EQ(LuGraphicsItem::staticClassRecord()->parent, LuRttiObject::staticClassRecord());
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    // Both caches start out marked stale, so the first query has to compute them.
    EXPECT_TRUE(item->hasState(LuGraphicsItem::ChildrenBoundsDirty));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::SceneTransformDirty));
    EXPECT_EQ(item->flags(), 0u);
    EXPECT_EQ(item->opacity(), 1.0);
    // An item with neither parent nor scene has no place among siblings, which -1 expresses.
    EXPECT_EQ(item->siblingIndex(), -1);
    EXPECT_EQ(item->rect(), LuRectF());

    LuRttiObject* made = LuGraphicsItem::staticClassRecord()->createInstance();
    ASSERT_NE(made, nullptr);
    // The class record hands the object out as a plain LuRttiObject, so a checked cast is needed
    // before item members can be called.
    LuGraphicsItem* asItem = objectCast<LuGraphicsItem>(made);
    ASSERT_NE(asItem, nullptr);
    EXPECT_EQ(asItem->parentItem(), nullptr);
    EXPECT_EQ(asItem->scene(), nullptr);
    // Ids grow with each construction, so the item made later has the larger one.
    EXPECT_GT(asItem->itemId(), item->itemId());
    // Deletes through the LuRttiObject pointer, which needs a virtual destructor there for the
    // item part to be destroyed too.
    delete made;
}

TEST(LuGraphicsItem, ItemByIdFindsOnlyLiveItems)
{
    LuGraphicsItem* a = new LuGraphicsItem();
    LuGraphicsItem* b = new LuGraphicsItem(a);
    // The ids are copied now because the items cannot be asked for them after the deletion.
    uint32_t idA = a->itemId();
    uint32_t idB = b->itemId();
    // Holds only as long as no other item is constructed between the two.
    EXPECT_EQ(idB, idA + 1);
    EXPECT_EQ(LuGraphicsItem::itemById(idA), a);
    EXPECT_EQ(LuGraphicsItem::itemById(idB), b);
    // Deletes b as well, being a child of a, so the second lookup below checks that a child
    // destroyed by its parent is also unregistered.
    delete a;
    EXPECT_EQ(LuGraphicsItem::itemById(idA), nullptr);
    EXPECT_EQ(LuGraphicsItem::itemById(idB), nullptr);
}

TEST(LuGraphicsItem, StackingOrderWithZTies)
{
    std::unique_ptr<LuGraphicsItem> parent(new LuGraphicsItem());
    LuGraphicsItem* a = named(new LuGraphicsItem(parent.get()), "a");
    LuGraphicsItem* b = named(new LuGraphicsItem(parent.get()), "b");
    LuGraphicsItem* c = named(new LuGraphicsItem(parent.get()), "c");
    EXPECT_EQ(names(parent->childItems()), (Names {"a", "b", "c"}));

    a->setZValue(1);
    // The setter only marks the order as stale; the next childItems call sorts and clears the
    // mark. This check must therefore come before that call.
    EXPECT_TRUE(parent->hasState(LuGraphicsItem::ChildrenOrderDirty));
    EXPECT_EQ(names(parent->childItems()), (Names {"b", "c", "a"}));
    EXPECT_FALSE(parent->hasState(LuGraphicsItem::ChildrenOrderDirty));

    // A child added while the list is sorted by z still stacks above its equal-z siblings.
    LuGraphicsItem* d = named(new LuGraphicsItem(parent.get()), "d");
    EXPECT_EQ(names(parent->childItems()), (Names {"b", "c", "d", "a"}));

    // With all z values equal again, a goes back to the front because it was inserted first. The
    // time at which a z value was set plays no part.
    a->setZValue(0);
    EXPECT_EQ(names(parent->childItems()), (Names {"a", "b", "c", "d"}));

    // z values within a relative 1e-12 count as equal: insertion order decides.
    b->setZValue(5.0);
    // The gap of 1e-13 is 2e-14 of 5, well below the tolerance, so b and c tie. An exact
    // comparison would put c below b, as its z is the smaller number.
    c->setZValue(5.0 - 1e-13);
    d->setZValue(-1);
    EXPECT_EQ(names(parent->childItems()), (Names {"d", "a", "b", "c"}));

    // A dying child takes itself out of the parent's list, and the others keep their order.
    delete c;
    EXPECT_EQ(names(parent->childItems()), (Names {"d", "a", "b"}));
}

TEST(LuGraphicsItem, TreeQueries)
{
    std::unique_ptr<LuGraphicsItem> root(named(new LuGraphicsItem(), "root"));
    LuGraphicsItem* mid = named(new LuGraphicsItem(root.get()), "mid");
    LuGraphicsItem* leaf = named(new LuGraphicsItem(mid), "leaf");
    LuGraphicsItem* other = named(new LuGraphicsItem(root.get()), "other");

    // Depth counts the steps up to the root, which itself has depth 0: leaf to mid to root makes
    // 2. Asking here also fills the cached value that the reparenting below has to reset.
    EXPECT_EQ(leaf->depth(), 2);
    EXPECT_EQ(leaf->topLevelItem(), root.get());
    EXPECT_TRUE(root->isAncestorOf(leaf));
    EXPECT_FALSE(leaf->isAncestorOf(root.get()));
    // An item is not its own ancestor.
    EXPECT_FALSE(leaf->isAncestorOf(leaf));
    EXPECT_EQ(leaf->commonAncestorItem(other), root.get());
    // Here an item does count for itself: mid is an ancestor of leaf, so the common ancestor of
    // the two is mid and not root.
    EXPECT_EQ(leaf->commonAncestorItem(mid), mid);
    EXPECT_TRUE(leaf->fullName() == L"root.mid.leaf");

    // Reparenting resets the cached depth of the whole moved subtree.
    mid->setParentItem(other);
    EXPECT_EQ(mid->depth(), 2);
    // One level more than the 2 read above, as other now stands between root and mid. A stale
    // cache would still say 2.
    EXPECT_EQ(leaf->depth(), 3);
    EXPECT_TRUE(leaf->fullName() == L"root.other.mid.leaf");

    // An item cannot become the child of its own descendant.
    other->setParentItem(leaf);
    // The refused call leaves both ends as they were. Accepting it would close the loop other,
    // mid, leaf, other and cut all three off from root.
    EXPECT_EQ(other->parentItem(), root.get());
    EXPECT_EQ(leaf->parentItem(), mid);
}

TEST(LuGraphicsItem, ReparentingNotifiesBothParents)
{
    std::unique_ptr<RecordingItem> first(new RecordingItem());
    std::unique_ptr<RecordingItem> second(new RecordingItem());
    // Belongs to whichever parent holds it, so it is second that deletes it at the end.
    RecordingItem* child = new RecordingItem(first.get());
    // The codes as they show up in these logs: a parent gets 5 when it gains a child and 6 when it
    // loses one, while the child itself gets 4 for its new parent.
    EXPECT_EQ(first->count("change 5"), 1);
    EXPECT_EQ(first->count("changed 5"), 1);
    EXPECT_EQ(first->changes.back().newValue.itemValue(), child);

    child->setParentItem(second.get());
    EXPECT_EQ(first->count("change 6"), 1);
    EXPECT_EQ(first->count("changed 6"), 1);
    EXPECT_EQ(second->count("changed 5"), 1);
    EXPECT_EQ(child->siblingIndex(), 0);
    // The first parent was set in the constructor, before the override existed.
    ASSERT_EQ(child->count("changed 4"), 1);
    // A reference into the vector, good only until the next entry is pushed, so its last use comes
    // before the calls further down.
    const Note& last = child->changes.back();
    EXPECT_EQ(last.what, "changed 4");
    EXPECT_EQ(last.newValue.itemValue(), second.get());
    EXPECT_EQ(last.oldValue.itemValue(), first.get());
    EXPECT_TRUE(first->childItems().empty());

    // Setting the same parent again does nothing.
    size_t before = child->changes.size();
    child->setParentItem(second.get());
    // An item asked to become its own parent refuses too, and without any notification.
    child->setParentItem(child);
    EXPECT_EQ(child->changes.size(), before);
}

TEST(LuGraphicsItem, SetGeometrySendsOneGeometryNotification)
{
    std::vector<Note> log;
    std::unique_ptr<RecordingItem> item(new RecordingItem());
    // Set before the listener is attached, so that the change under test has a known old geometry,
    // (1, 2, 3, 4), that differs from the defaults in every part.
    item->setGeometry(LuRectF(1, 2, 3, 4));
    RecordingListener listener(&log, "l");
    item->addChangeListener(&listener);
    item->changes.clear();

    item->setGeometry(LuRectF(10, 20, 100, 30));
    EXPECT_EQ(item->pos(), LuPointF(10, 20));
    // The geometry is split: x and y go to the position, and the rectangle keeps only the size,
    // with its origin at (0, 0). geometry() puts the two together again.
    EXPECT_EQ(item->rect(), LuRectF(0, 0, 100, 30));
    EXPECT_EQ(item->geometry(), LuRectF(10, 20, 100, 30));

    int geometryNotes = 0;
    for (const Note& note : log) {
        // The listener has the wide default mask, so the log may also hold entries of other kinds.
        // Only those with mask 1 carry the whole geometry.
        if (note.what != "l mask 1")
            continue;
        ++geometryNotes;
        EXPECT_EQ(note.newValue.rectFValue(), LuRectF(10, 20, 100, 30)) << note.newValue.rectFValue();
        EXPECT_EQ(note.oldValue.rectFValue(), LuRectF(1, 2, 3, 4)) << note.oldValue.rectFValue();
    }
    EXPECT_EQ(geometryNotes, 1);
    // The item's own hooks see the change as one step as well. If position and size were reported
    // apart, there would be two entries, or an old value that mixes both states.
    EXPECT_EQ(item->count("change 14"), 1);
    ASSERT_EQ(item->count("changed 14"), 1);
    for (const Note& note : item->changes) {
        if (note.what == "changed 14") {
            EXPECT_EQ(note.oldValue.rectFValue(), LuRectF(1, 2, 3, 4));
        }
    }
    // The position part is still reported, once.
    EXPECT_EQ(item->count("changed 0"), 1);
    // The mark for a change under way must be gone once the setter returns.
    EXPECT_FALSE(item->hasState(LuGraphicsItem::GeometryChangeInProgress));
    item->removeChangeListener(&listener);
}

TEST(LuGraphicsItem, GeometrySetters)
{
    // Each row names one setter and the state expected after it. The lambdas capture nothing, so
    // they convert to plain function pointers. The last row shows that a rectangle with its own
    // origin (5, 5) leaves the position at (10, 20).
    struct Case {
        const char* name;
        void (*apply)(LuGraphicsItem*);
        LuPointF pos;
        LuRectF rect;
    } cases[] = {
        {"setWidth", [](LuGraphicsItem* i) { i->setWidth(50); }, {10, 20}, {0, 0, 50, 30}},
        {"setHeight", [](LuGraphicsItem* i) { i->setHeight(7); }, {10, 20}, {0, 0, 100, 7}},
        {"resize", [](LuGraphicsItem* i) { i->resize(5, 6); }, {10, 20}, {0, 0, 5, 6}},
        {"setX", [](LuGraphicsItem* i) { i->setX(-3); }, {-3, 20}, {0, 0, 100, 30}},
        {"setY", [](LuGraphicsItem* i) { i->setY(-4); }, {10, -4}, {0, 0, 100, 30}},
        {"setRect", [](LuGraphicsItem* i) { i->setRect(LuRectF(5, 5, 1, 1)); }, {10, 20}, {5, 5, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LuGraphicsItem> item(new LuGraphicsItem());
        // The common start gives position (10, 20) and rectangle (0, 0, 100, 30), so a row also
        // proves that its setter left the other half alone.
        item->setGeometry(LuRectF(10, 20, 100, 30));
        c.apply(item.get());
        EXPECT_EQ(item->pos(), c.pos) << item->pos();
        EXPECT_EQ(item->rect(), c.rect) << item->rect();
        // The item's transform carries its position as the translation, and the two must stay in
        // step whichever setter was used.
        EXPECT_EQ(item->transform().dx(), c.pos.x);
        EXPECT_EQ(item->transform().dy(), c.pos.y);
    }
}

TEST(LuGraphicsItem, UnchangedSettersSendNothing)
{
    std::vector<Note> log;
    std::unique_ptr<RecordingItem> item(new RecordingItem());
    item->setGeometry(LuRectF(10, 20, 100, 30));
    item->setZValue(2);
    RecordingListener listener(&log, "l");
    item->addChangeListener(&listener);
    // The setup above caused notifications of its own, which must not count. The listener was
    // attached after the setup for the same reason.
    item->changes.clear();

    // The differences are 1e-14 and 5e-15 of the coordinates, so they count as no change, although
    // the numbers are not bitwise equal.
    item->setPos(LuPointF(10 + 1e-13, 20 - 1e-13));
    item->setRect(LuRectF(0, 0, 100, 30));
    item->setVisible(true);
    item->setEnabled(true);
    item->setZValue(2);
    item->setOpacity(1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(item->changes.empty());
    item->removeChangeListener(&listener);
}

TEST(LuGraphicsItem, ListenerMasksAndValues)
{
    std::vector<Note> log;
    std::unique_ptr<LuGraphicsItem> item(new LuGraphicsItem());
    // Both listeners are declared after the item and so are destroyed before it. The second is
    // still attached at the end of the test and detaches in its destructor.
    RecordingListener visibility(&log, "vis", LuItemChangeListener::VisibilityMask);
    RecordingListener position(&log, "pos", LuItemChangeListener::PositionMask);
    item->addChangeListener(&visibility);
    item->addChangeListener(&position);
    item->addChangeListener(&position);  // once only
    EXPECT_EQ(item->changeListeners().size(), 2u);

    item->setVisible(false);
    item->setPos(LuPointF(3, 4));
    // Two changes give two entries, because each listener hears only the kind in its mask: 4 for
    // visibility, 32 for position.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].what, "vis mask 4");
    EXPECT_FALSE(log[0].newValue.boolValue());
    EXPECT_TRUE(log[0].oldValue.boolValue());
    EXPECT_EQ(log[1].what, "pos mask 32");
    EXPECT_EQ(log[1].newValue.pointFValue(), LuPointF(3, 4));
    EXPECT_EQ(log[1].oldValue.pointFValue(), LuPointF(0, 0));

    item->removeChangeListener(&visibility);
    EXPECT_EQ(visibility.detachedCount, 1);
    EXPECT_TRUE(visibility.observedItems().empty());
    // A real change, from hidden to visible, yet nobody logs it: the visibility listener is gone
    // and the other one's mask does not cover it.
    item->setVisible(true);
    EXPECT_EQ(log.size(), 2u);
}

TEST(LuGraphicsItem, ListenerDetachedDuringNotificationIsNotCalled)
{
    std::vector<Note> log;
    std::unique_ptr<LuGraphicsItem> item(new LuGraphicsItem());
    // Held by a smart pointer so that a callback can end the listener's life in the middle of a
    // notification.
    auto first = std::make_unique<RecordingListener>(&log, "first");
    auto second = std::make_unique<RecordingListener>(&log, "second");
    item->addChangeListener(first.get());
    item->addChangeListener(second.get());
    // Destroys the second listener while the item is still going through its listeners. The item
    // must notice this before each call; going on with a list copied at the start would call into
    // freed memory.
    first->onChange = [&](int, LuGraphicsItem*) { second.reset(); };

    item->setVisible(false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, "first mask 4");
    EXPECT_EQ(item->changeListeners().size(), 1u);
}

TEST(LuGraphicsItem, FlagsAreReportedWithOldAndNewWords)
{
    std::unique_ptr<RecordingItem> item(new RecordingItem());
    // Several bits set in one call make one notification, so the two calls here are reported twice
    // in total.
    item->setFlag(LuGraphicsItem::ItemIsFocusable | LuGraphicsItem::ItemHasNoContents, true);
    item->setFlag(LuGraphicsItem::ItemHasNoContents, false);
    EXPECT_EQ(item->flags(), uint32_t(LuGraphicsItem::ItemIsFocusable));
    // True although ItemIsWidget was never set: one matching bit of the mask is enough.
    EXPECT_TRUE(item->testFlag(LuGraphicsItem::ItemIsFocusable | LuGraphicsItem::ItemIsWidget));
    EXPECT_FALSE(item->testFlag(LuGraphicsItem::ItemHasNoContents));
    ASSERT_EQ(item->count("changed 11"), 2);
    const Note& last = item->changes.back();
    EXPECT_EQ(last.newValue.uintValue(), 0x4u);
    // The values are whole flag words, not just the bits that changed: 0x404 holds both flags, and
    // taking away ItemHasNoContents, 0x400, leaves 0x4.
    EXPECT_EQ(last.oldValue.uintValue(), 0x404u);
}

TEST(LuGraphicsItem, IsVisibleTo)
{
    std::unique_ptr<LuGraphicsItem> root(new LuGraphicsItem());
    LuGraphicsItem* mid = new LuGraphicsItem(root.get());
    LuGraphicsItem* leaf = new LuGraphicsItem(mid);
    std::unique_ptr<LuGraphicsItem> stranger(new LuGraphicsItem());

    // A null ancestor asks about the whole chain up to the top. With an ancestor given, whatever
    // is hidden above it does not matter, but the ancestor itself does: a hidden root leaves leaf
    // visible to mid, a hidden mid does not.
    struct Case {
        const char* name;
        bool rootVisible, midVisible;
        const LuGraphicsItem* ancestor;
        bool expected;
    } cases[] = {
        {"all visible, to root", true, true, nullptr, true},
        {"root hidden, to none", false, true, nullptr, false},
        {"root hidden, to mid", false, true, mid, true},
        {"mid hidden, to mid", true, false, mid, false},
        {"not an ancestor", true, true, stranger.get(), false},
        {"itself is not an ancestor", true, true, leaf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both items are set in each row, as the rows share one tree and would otherwise inherit
        // the state of the row before.
        root->setVisible(c.rootVisible);
        mid->setVisible(c.midVisible);
        EXPECT_EQ(leaf->isVisibleTo(c.ancestor), c.expected);
    }
    // The last row left everything visible, so the refusal comes only from leaf being below root
    // and not above it.
    EXPECT_FALSE(root->isVisibleTo(leaf));
}

TEST(LuGraphicsItem, BoundingRectNeedsAValidExplicitRect)
{
    // The explicit rectangle counts only if it has a positive width and height. A width of 0 or a
    // height of -1 falls back to the item's own rectangle, (0, 0, 10, 10).
    struct Case {
        LuRectF explicitRect;
        LuRectF expected;
    } cases[] = {
        {LuRectF(), LuRectF(0, 0, 10, 10)},
        {LuRectF(-2, -2, 0, 5), LuRectF(0, 0, 10, 10)},
        {LuRectF(-2, -2, 5, -1), LuRectF(0, 0, 10, 10)},
        {LuRectF(-2, -2, 14, 14), LuRectF(-2, -2, 14, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explicitRect);
        std::unique_ptr<LuGraphicsItem> item(new LuGraphicsItem());
        item->setRect(LuRectF(0, 0, 10, 10));
        item->setBoundingRect(c.explicitRect);
        EXPECT_EQ(item->boundingRect(), c.expected) << item->boundingRect();
    }
}

TEST(LuGraphicsItem, SceneTransformAndMapping)
{
    std::unique_ptr<LuGraphicsItem> root(new LuGraphicsItem());
    root->setPos(100, 50);
    LuGraphicsItem* child = new LuGraphicsItem(root.get());
    child->setGeometry(LuRectF(10, 5, 20, 10));

    // Positions add up along the chain: 1 + 10 + 100 = 111 and 2 + 5 + 50 = 57.
    EXPECT_EQ(child->mapToScene(LuPointF(1, 2)), LuPointF(111, 57));
    EXPECT_EQ(child->sceneBoundingRect(), LuRectF(110, 55, 20, 10));
    EXPECT_EQ(child->mapFromScene(LuPoint(111, 57)), LuPoint(1, 2));
    EXPECT_EQ(child->mapFromScene(LuPointF(110.5, 55.25)), LuPointF(0.5, 0.25));
    EXPECT_EQ(child->mapToParent(LuPointF(0, 0)), LuPointF(10, 5));

    // Moving an ancestor invalidates the cached scene transforms below it.
    root->setPos(0, 0);
    // Now 1 + 10 and 2 + 5, with root at the origin. The calls above had already used the old
    // transform, so a cache left in place would still give (111, 57).
    EXPECT_EQ(child->mapToScene(LuPointF(1, 2)), LuPointF(11, 7));
    child->setParentItem(nullptr);
    EXPECT_EQ(child->mapToScene(LuPointF(1, 2)), LuPointF(11, 7));
    root->setPos(1000, 1000);
    // Cut loose from root, the child no longer follows its moves; its own position (10, 5) is all
    // that counts.
    EXPECT_EQ(child->mapToScene(LuPointF(1, 2)), LuPointF(11, 7));
    // Without a parent nobody else deletes the child.
    delete child;
}

TEST(LuGraphicsItem, ChildrenBoundingRectFollowsChanges)
{
    std::unique_ptr<LuGraphicsItem> root(new LuGraphicsItem());
    root->setGeometry(LuRectF(500, 500, 1, 1));  // the root's own place does not count
    LuGraphicsItem* a = new LuGraphicsItem(root.get());
    a->setGeometry(LuRectF(10, 10, 20, 20));
    LuGraphicsItem* grandchild = new LuGraphicsItem(a);
    grandchild->setGeometry(LuRectF(30, -5, 10, 5));  // (40, 5) .. (50, 10) in root coordinates
    // The first child spans (10, 10) to (30, 30). Together with the grandchild that makes (10, 5)
    // to (50, 30), a size of 40 by 25, so descendants below the direct children count too.
    EXPECT_EQ(root->childrenBoundingRect(), LuRectF(10, 5, 40, 25)) << root->childrenBoundingRect();

    grandchild->setPos(0, 0);
    // The grandchild now lies at (10, 10) to (20, 15), inside its parent. The result has to
    // shrink, which a cache that only ever grew would miss.
    EXPECT_EQ(root->childrenBoundingRect(), LuRectF(10, 10, 20, 20)) << root->childrenBoundingRect();

    LuGraphicsItem* b = new LuGraphicsItem(root.get());
    b->setGeometry(LuRectF(-10, 0, 5, 5));
    // The new child starts at (-10, 0) and the first one ends at (30, 30), hence 40 by 30.
    EXPECT_EQ(root->childrenBoundingRect(), LuRectF(-10, 0, 40, 30)) << root->childrenBoundingRect();

    delete b;
    grandchild->resize(100, 1);
    // Checks two changes at once: the part to the left went with b, and the grandchild now reaches
    // from x = 10 to 110, beyond its parent, while the height of 20 still comes from the parent.
    EXPECT_EQ(root->childrenBoundingRect(), LuRectF(10, 10, 100, 20)) << root->childrenBoundingRect();
}

TEST(LuGraphicsItem, PropertiesGoToTheAccessorOrTheDynamicMap)
{
    std::unique_ptr<LuGraphicsItem> item(new LuGraphicsItem());
    EXPECT_TRUE(LuPropertyRegistry::forClass(LuGraphicsItem::staticClassRecord())->hasProperty(str("opacity")));
    EXPECT_TRUE(item->hasProperty(str("opacity")));

    item->setProperty(str("opacity"), LuVariant(0.25));
    EXPECT_EQ(item->opacity(), 0.25);
    EXPECT_EQ(item->property(str("opacity")).doubleValue(), 0.25);
    item->setProperty(str("opacity"), LuVariant(int32_t(1)));  // converted to a double
    EXPECT_EQ(item->opacity(), 1.0);
    // A name with a registered accessor must not leave a second copy in the dynamic map, where it
    // could drift from the real value.
    EXPECT_TRUE(item->dynamicProperties().empty());

    EXPECT_FALSE(item->hasProperty(str("step")));
    // Reading an unknown name gives an invalid variant and does not create the property; the first
    // write does.
    EXPECT_FALSE(item->property(str("step")).isValid());
    item->setProperty(str("step"), LuVariant(LuRect(1, 2, 3, 4)));
    EXPECT_TRUE(item->hasProperty(str("step")));
    EXPECT_EQ(item->property(str("step")).rectValue(), LuRect(1, 2, 3, 4));
    EXPECT_EQ(item->dynamicProperties().size(), 1u);
}

TEST(LuGraphicsItem, FocusProxyRules)
{
    std::unique_ptr<LuGraphicsItem> a(new LuGraphicsItem());
    std::unique_ptr<LuGraphicsItem> b(new LuGraphicsItem());
    std::unique_ptr<LuGraphicsItem> c(new LuGraphicsItem());

    // An item cannot be its own proxy, the shortest possible loop.
    a->setFocusProxy(a.get());
    EXPECT_EQ(a->focusProxy(), nullptr);
    a->setFocusProxy(b.get());
    b->setFocusProxy(c.get());
    c->setFocusProxy(a.get());  // c -> a -> b -> c: a loop, ignored
    EXPECT_EQ(c->focusProxy(), nullptr);
    EXPECT_EQ(a->focusProxy(), b.get());

    // An item of another scene is refused.
    LuGraphicsScene scene;
    LuGraphicsItem* inScene = new LuGraphicsItem(nullptr, &scene);
    c->setFocusProxy(inScene);
    EXPECT_EQ(c->focusProxy(), nullptr);

    // The proxy dying clears it everywhere.
    b.reset();
    EXPECT_EQ(a->focusProxy(), nullptr);
    delete inScene;
}

TEST(LuGraphicsItem, DestructionOrder)
{
    std::vector<Note> log;
    LuGraphicsItem* parent = named(new LuGraphicsItem(), "parent");
    // Listens for destruction alone, so other changes during the teardown stay out of the log.
    RecordingListener watcher(&log, "watcher", LuItemChangeListener::DestroyedMask);
    parent->addChangeListener(&watcher);
    for (const char* name : {"c1", "c2", "c3"})
        named(new LuGraphicsItem(parent), name)->addChangeListener(&watcher);
    // A grandchild dies with its parent, before the next older sibling.
    named(new LuGraphicsItem(parent->childItems()[1]), "g2")->addChangeListener(&watcher);

    delete parent;
    Names order;
    for (const Note& note : log) {
        order.push_back(note.what);
        EXPECT_FALSE(note.newValue.isValid());
        EXPECT_FALSE(note.oldValue.isValid());
    }
    // Each item reports before its children do, and children go from the youngest to the oldest.
    // So c3 comes first among them, and c2 is followed by its own child g2 before c1 has its turn.
    EXPECT_EQ(order, (Names {"watcher destroyed parent", "watcher destroyed c3", "watcher destroyed c2",
                             "watcher destroyed g2", "watcher destroyed c1"}));
    EXPECT_TRUE(watcher.observedItems().empty());
    // One call for each of the five items: the parent, its three children and the grandchild.
    EXPECT_EQ(watcher.detachedCount, 5);
}

TEST(LuGraphicsItem, DyingItemIgnoresMovesFromItsListeners)
{
    std::vector<Note> log;
    LuGraphicsItem* item = named(new LuGraphicsItem(), "item");
    item->setPos(LuPointF(5, 6));
    // Also listens for positions, so that a move which did get through would show up as a second
    // entry.
    RecordingListener watcher(&log, "watcher",
                              LuItemChangeListener::DestroyedMask | LuItemChangeListener::PositionMask);
    item->addChangeListener(&watcher);
    LuPointF seen;
    watcher.onChange = [&](int mask, LuGraphicsItem* dying) {
        if (mask != LuItemChangeListener::DestroyedMask)
            return;
        dying->setPos(LuPointF(50, 60));
        dying->setX(70);
        // Has to be read inside the callback, as the item no longer exists once the delete
        // returns.
        seen = dying->pos();
    };

    delete item;
    EXPECT_EQ(seen, LuPointF(5, 6)) << seen;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, "watcher destroyed item");
}

namespace {

// Tells whether it is still alive.
class Handler : public LuItemEventHandler {
public:
    explicit Handler(bool* alive) : m_alive(alive) { *m_alive = true; }
    ~Handler() override { *m_alive = false; }

private:
    // Points to a flag of the test, which has to outlive the handler because the destructor writes
    // to it.
    bool* m_alive;
};

} // namespace

TEST(LuGraphicsItem, OwnsItsEventHandler)
{
    bool firstAlive = false;
    bool secondAlive = false;
    LuGraphicsItem* item = new LuGraphicsItem();
    Handler* first = new Handler(&firstAlive);
    item->setEventHandler(first);
    // Replacing a handler deletes the old one, so without a check for the same pointer this call
    // would leave the item with a deleted handler.
    item->setEventHandler(first);  // the same one again is kept
    EXPECT_TRUE(firstAlive);
    EXPECT_EQ(item->eventHandler(), first);

    item->setEventHandler(new Handler(&secondAlive));
    EXPECT_FALSE(firstAlive);
    EXPECT_TRUE(secondAlive);

    delete item;
    EXPECT_FALSE(secondAlive);
}

TEST(LuGraphicsItem, DestroyedItemStopsAndReleasesItsAnimations)
{
    LuGraphicsItem* item = new LuGraphicsItem();
    // Not owned by the item: it outlives its target here and is deleted by the test.
    LuPropertyAnimation* animation = new LuPropertyAnimation();
    animation->setTargetItem(item);
    animation->setPropertyName(str("opacity"));
    // Setting the target also enters the animation in the item's list, through which the dying
    // item can find it and clear its pointer.
    ASSERT_EQ(item->animations().size(), 1u);

    delete item;
    EXPECT_EQ(animation->targetItem(), nullptr);
    EXPECT_EQ(animation->state(), LuAbstractAnimation::Stopped);
    delete animation;
}

namespace {

// A scene whose items' repaint rectangles can be read: a large background item keeps single
// items from covering the whole scene (which would turn their updates into a full update).
struct SceneFixture : ::testing::Test {
    SceneFixture()
    {
        background = new LuGraphicsItem(nullptr, &scene);
        background->setGeometry(LuRectF(-1000, -1000, 5000, 5000));
        item = new LuGraphicsItem(nullptr, &scene);
        item->setGeometry(LuRectF(0, 0, 10, 10));
        // Flushes what the setup queued, so that each test starts with no dirty rectangles and no
        // update state on the items.
        scene.processUpdates();
    }
    // The items go before the scene, as members are destroyed after this body. A test that has
    // already destroyed the item must set the pointer to null, which delete ignores.
    ~SceneFixture() override
    {
        delete item;
        delete background;
    }

    // Looks for exactly this rectangle; one that merely contains or overlaps it does not count.
    bool queued(const LuRectF& r) const
    {
        for (const LuRectF& d : scene.dirtyRects()) {
            if (d == r)
                return true;
        }
        return false;
    }

    LuGraphicsScene scene;
    LuGraphicsItem* background = nullptr;
    LuGraphicsItem* item = nullptr;
};

} // namespace

using LuGraphicsItemInScene = SceneFixture;

TEST_F(LuGraphicsItemInScene, MovingQueuesTheOldAndTheNewArea)
{
    ASSERT_TRUE(scene.dirtyRects().empty());
    EXPECT_FALSE(item->hasState(LuGraphicsItem::UpdateStateBits));

    // The area left behind must be repainted as well, or the item's old picture would stay on
    // screen.
    item->setPos(20, 0);
    EXPECT_TRUE(queued(LuRectF(0, 0, 10, 10)));
    EXPECT_TRUE(queued(LuRectF(20, 0, 10, 10)));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::OldAreaQueued));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::UpdatePending));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::FullUpdate));

    // The old area is queued once per repaint.
    size_t count = scene.dirtyRects().size();
    item->setPos(40, 0);
    // Just one more rectangle, the new area. Nothing was painted at (20, 0) in between, and that
    // place is queued already.
    EXPECT_EQ(scene.dirtyRects().size(), count + 1);
    EXPECT_TRUE(queued(LuRectF(40, 0, 10, 10)));

    scene.processUpdates();
    EXPECT_FALSE(item->hasState(LuGraphicsItem::UpdateStateBits));
    // Far too small a step to count as a move, so it must not cost a repaint.
    item->setPos(40 + 1e-13, 0);
    EXPECT_TRUE(scene.dirtyRects().empty());

    // A partial update is mapped to scene coordinates and does not mark a full update.
    item->update(LuRectF(1, 1, 2, 2));
    // The item stands at x = 40, so its local (1, 1) becomes (41, 1); the size stays as it is.
    EXPECT_TRUE(queued(LuRectF(41, 1, 2, 2)));
    EXPECT_FALSE(item->hasState(LuGraphicsItem::FullUpdate));
}

TEST_F(LuGraphicsItemInScene, ItemWithoutSceneQueuesNothing)
{
    std::unique_ptr<LuGraphicsItem> loose(new LuGraphicsItem());
    loose->setGeometry(LuRectF(0, 0, 10, 10));
    loose->update();
    loose->setVisible(false);
    // With no scene there is no processUpdates to clear these marks, so they must not be set at
    // all.
    EXPECT_FALSE(loose->hasState(LuGraphicsItem::UpdateStateBits));
    EXPECT_TRUE(scene.dirtyRects().empty());
}

TEST_F(LuGraphicsItemInScene, ChildrenJoinAndLeaveWithTheirParent)
{
    // Only the parent is given; the scene comes from it, down to the grandchild.
    LuGraphicsItem* child = new LuGraphicsItem(item);
    LuGraphicsItem* grandchild = new LuGraphicsItem(child);
    EXPECT_EQ(child->scene(), &scene);
    EXPECT_EQ(grandchild->scene(), &scene);

    // Moving under an item without scene takes the subtree out of the scene.
    std::unique_ptr<LuGraphicsItem> loose(new LuGraphicsItem());
    child->setParentItem(loose.get());
    EXPECT_EQ(child->scene(), nullptr);
    EXPECT_EQ(grandchild->scene(), nullptr);

    // A child that loses its parent inside a scene becomes top-level there.
    child->setParentItem(item);
    grandchild->setParentItem(nullptr);
    EXPECT_EQ(grandchild->scene(), &scene);
    std::vector<LuGraphicsItem*> top = scene.topLevelItems();
    EXPECT_NE(std::find(top.begin(), top.end(), grandchild), top.end());

    delete grandchild;
    top = scene.topLevelItems();
    EXPECT_EQ(std::find(top.begin(), top.end(), grandchild), top.end());
}

TEST_F(LuGraphicsItemInScene, ReparentingIntoAnotherSceneMovesTheSubtree)
{
    LuGraphicsScene other;
    LuGraphicsItem* host = new LuGraphicsItem(nullptr, &other);
    LuGraphicsItem* child = new LuGraphicsItem(item);

    // The item had been top-level in its first scene. It must leave that scene's lists with its
    // child, and it is not top-level in the other one because it now has a parent there.
    item->setParentItem(host);
    EXPECT_EQ(item->scene(), &other);
    EXPECT_EQ(child->scene(), &other);
    std::vector<LuGraphicsItem*> firstTop = scene.topLevelItems();
    EXPECT_EQ(firstTop, (std::vector<LuGraphicsItem*> {background}));
    EXPECT_EQ(other.topLevelItems(), (std::vector<LuGraphicsItem*> {host}));
    std::vector<LuGraphicsItem*> firstItems = scene.items();
    EXPECT_EQ(firstItems, (std::vector<LuGraphicsItem*> {background}));

    delete host;  // takes item and child with it
    item = nullptr;
}

TEST_F(LuGraphicsItemInScene, HasFocusThroughTheFocusProxy)
{
    LuGraphicsItem* field = new LuGraphicsItem(nullptr, &scene);
    field->setFlag(LuGraphicsItem::ItemIsFocusable);
    item->setFocusProxy(field);
    EXPECT_FALSE(field->hasFocus());

    scene.setFocusItem(field, LuGraphicsScene::OtherFocusReason);
    EXPECT_TRUE(field->hasFocus());
    // Only the field holds the focus; the item answers for its proxy.
    EXPECT_TRUE(item->hasFocus());
    EXPECT_FALSE(background->hasFocus());

    // A loose item never has focus.
    std::unique_ptr<LuGraphicsItem> loose(new LuGraphicsItem());
    loose->setFocusProxy(field);  // another scene: refused
    EXPECT_EQ(loose->focusProxy(), nullptr);
    EXPECT_FALSE(loose->hasFocus());

    // Deletes the item that has the focus, so both the focus and the proxy pointer have to be
    // dropped.
    delete field;
    EXPECT_EQ(item->focusProxy(), nullptr);
    EXPECT_FALSE(item->hasFocus());
}

TEST(LuGraphicsItem, TakesNoMouseButtonUntilToldAndTheTargetRuleReadsThat)
{
    LuGraphicsScene scene;
    auto* item = new LuGraphicsItem(nullptr, &scene);
    item->setGeometry(LuRectF(0, 0, 10, 10));
    EXPECT_EQ(item->acceptedMouseButtons(), 0u);

    // Each row gives the accepted buttons, the button pressed and whether the item is found. The
    // last row shows that the accepted value is a set of bits: right is found although left is
    // accepted too.
    struct Case {
        uint32_t accepted;
        int button;
        bool found;
    };
    const Case cases[] = {
        { 0, LuMouseEvent::LeftButton, false },
        { LuMouseEvent::LeftButton, LuMouseEvent::LeftButton, true },
        { LuMouseEvent::LeftButton, LuMouseEvent::RightButton, false },
        { LuMouseEvent::LeftButton | LuMouseEvent::RightButton, LuMouseEvent::RightButton, true },
    };
    for (const Case& c : cases) {
        item->setAcceptedMouseButtons(c.accepted);
        EXPECT_EQ(luItemAcceptedButtons(item), c.accepted);
        LuMouseDownEvent press;
        // Well inside the item's 10 by 10 area, so only the buttons decide the outcome.
        press.scenePos = LuPoint(5, 5);
        press.button = c.button;
        EXPECT_EQ(press.findTarget(&scene), c.found ? item : nullptr) << c.accepted << " " << c.button;
    }
    delete item;
}
