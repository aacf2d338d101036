/*
 * Exercises the LuObject ownership tree and its watcher pointers: moving objects between parents,
 * the order in which a dying parent deletes its children, and children that die before their
 * parent. Results are read from the parent's child list or from s_destroyed, a log shared by the
 * tests and filled by NamedNode's destructor, so a test that reads the log clears it first. An
 * object attached to a parent is deleted by that parent unless it is detached or deleted earlier.
 */
#include "gui/core/LuObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_destroyed;

class NamedNode : public LuObject {
public:
    NamedNode(const char* tag, LuObject* parent = nullptr) : LuObject(parent), m_tag(tag) {}
    ~NamedNode() override
    {
        // A child sees no parent while its own parent deletes it.
        s_destroyed.push_back(parent() ? m_tag + "(attached)" : m_tag);
    }

private:
    std::string m_tag;
};

std::vector<LuObject*> children(const LuObject& o)
{
    return o.children();
}

} // namespace

TEST(LuObject, SetParentMovesTheObjectToTheEndOfTheNewParent)
{
    LuObject a;
    LuObject b;
    LuObject x(&a);
    LuObject y(&a);
    EXPECT_EQ(children(a), (std::vector<LuObject*> { &x, &y }));

    x.setParent(&a); // already its parent
    x.setParent(&x); // itself
    EXPECT_EQ(children(a), (std::vector<LuObject*> { &x, &y }));
    EXPECT_EQ(x.parent(), &a);

    x.setParent(&b);
    EXPECT_EQ(children(a), (std::vector<LuObject*> { &y }));
    EXPECT_EQ(children(b), (std::vector<LuObject*> { &x }));
    y.setParent(&b);
    EXPECT_EQ(children(b), (std::vector<LuObject*> { &x, &y }));

    y.setParent(nullptr);
    EXPECT_EQ(y.parent(), nullptr);
    EXPECT_EQ(children(b), (std::vector<LuObject*> { &x }));
    x.setParent(nullptr);
}

TEST(LuObject, DestructorDeletesChildrenInAttachOrder)
{
    s_destroyed.clear();
    auto* root = new NamedNode("root");
    auto* first = new NamedNode("first", root);
    new NamedNode("grandchild", first);
    new NamedNode("second", root);
    auto* moved = new NamedNode("moved", root);
    moved->setParent(first); // now after the grandchild
    delete root;
    // The root logs itself in its own destructor body, before the base destructor reaches the
    // children. The node "first" then takes its whole subtree with it, grandchild before moved,
    // and "second" comes last.
    EXPECT_EQ(s_destroyed, (std::vector<std::string> { "root", "first", "grandchild", "moved", "second" }));
}

TEST(LuObject, DeletingAChildDetachesItFromItsParent)
{
    LuObject parent;
    auto* a = new LuObject(&parent);
    auto* b = new LuObject(&parent);
    delete a;
    EXPECT_EQ(children(parent), (std::vector<LuObject*> { b }));
}

TEST(LuObject, WatchingPointersAreClearedWhenTheObjectDies)
{
    auto* object = new LuObject;
    LuObject* watcherA = object;
    LuObject* watcherB = object;
    LuObject* unwatched = object;
    // The address of the pointer variable is registered, not its value, so the dying object can
    // set the variable itself to null.
    object->addWatcher(&watcherA);
    object->addWatcher(&unwatched);
    object->removeWatcher(&unwatched);
    object->addWatcher(&watcherB); // takes the entry left empty
    delete object;
    EXPECT_EQ(watcherA, nullptr);
    EXPECT_EQ(watcherB, nullptr);
    EXPECT_NE(unwatched, nullptr);
}

namespace {

// Deletes its sibling when it dies, as an owner of a helper object may.
class SiblingKiller : public LuObject {
public:
    SiblingKiller(LuObject* parent, LuObject** sibling) : LuObject(parent), m_sibling(sibling) {}
    ~SiblingKiller() override
    {
        delete *m_sibling;
        *m_sibling = nullptr;
    }

private:
    LuObject** m_sibling;
};

} // namespace

TEST(LuObject, AChildDeletingASiblingLeavesTheParentToDeleteTheRestOnce)
{
    s_destroyed.clear();
    auto* parent = new LuObject();
    LuObject* sibling = nullptr;
    // The killer is attached first and so dies first. It gets the address of the local variable,
    // which is why the sibling can be assigned afterwards.
    new SiblingKiller(parent, &sibling);
    sibling = new NamedNode("sibling", parent);
    new NamedNode("last", parent);
    delete parent; // the sibling used to be deleted a second time here
    EXPECT_EQ(sibling, nullptr);
    // The killer deletes the sibling while it still has its parent, hence the suffix; "last" is
    // deleted by the parent and logs without it.
    EXPECT_EQ(s_destroyed, (std::vector<std::string> { "sibling(attached)", "last" }));
}
