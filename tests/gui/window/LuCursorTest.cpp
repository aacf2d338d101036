/*
 * Tests how LuCursorManager shares shapes, tracks the current one and saves it on a stack, and how
 * cursor types map to system cursors. The fixture gives each test a fresh manager wired to two
 * fake system calls, which share s_shown as the cursor on screen and s_showCalls as the number of
 * show calls. Tests compare the manager's current shape with what reached the screen, since the
 * two can differ. The last test drives the process-wide manager through the free functions
 * instead.
 */
#include "gui/window/LuCursor.h"
#include "gui/window/LuCursorManager.h"
#include "gui/window/LuCursorShape.h"

#include <gtest/gtest.h>

namespace {

// The two system calls of the manager. Under Wine's null display driver GetCursor() always
// answers none, so the manager is tested through this stand-in.
HCURSOR s_shown = nullptr;
int s_showCalls = 0;

HCURSOR fakeShown()
{
    return s_shown;
}

// Returns the cursor shown before, as SetCursor does, and counts a call even when the cursor stays
// the same.
HCURSOR fakeShow(HCURSOR cursor)
{
    HCURSOR previous = s_shown;
    s_shown = cursor;
    ++s_showCalls;
    return previous;
}

class LuCursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The statics outlive a test; a count left over would break checks such as exactly one
        // show call.
        s_shown = nullptr;
        s_showCalls = 0;
        manager.reset(new LuCursorManager(LuCursorManager::System { &fakeShown, &fakeShow }));
    }

    void set(int type) { manager->setCurrent(manager->shapeFor(type)); }
    HCURSOR system(LPCWSTR id) { return LoadCursorW(nullptr, id); }

    std::unique_ptr<LuCursorManager> manager;
};

TEST(LuCursorTest, EveryTypeLoadsItsSystemCursor)
{
    // Types 24 and 25 have no system cursor and give 0. A type far outside the list, 1000, falls
    // back to 32512, the arrow of type 0.
    const struct {
        int type;
        int id;
    } cases[] = {
        {0, 32512}, {1, 32516}, {2, 32515}, {3, 32514}, {4, 32513}, {5, 32645}, {6, 32644}, {7, 32643},
        {8, 32642}, {9, 32646}, {10, 32512}, {11, 32512}, {12, 32512}, {13, 32649}, {14, 32648}, {15, 32651},
        {16, 32650}, {17, 32512}, {20, 32512}, {23, 32512}, {24, 0}, {25, 0}, {26, 32512}, {1000, 32512},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LuCursor::systemCursorId(c.type), c.id) << "type " << c.type;
}

TEST_F(LuCursorManagerTest, ShapesAreSharedPerTypeAndNoneForTypes24And25)
{
    LuCursorShape* hand = manager->shapeFor(13);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(manager->shapeFor(13), hand);
    EXPECT_EQ(hand->handle(), system(IDC_HAND));
    EXPECT_EQ(hand->refCount(), 1) << "the cache's reference";
    EXPECT_EQ(manager->shapeFor(24), nullptr);
    EXPECT_EQ(manager->shapeFor(25), nullptr);
    EXPECT_EQ(manager->shapeFor(11)->handle(), system(IDC_ARROW));
    EXPECT_EQ(manager->current(), manager->shapeFor(0)) << "the arrow is current from the start";
}

TEST_F(LuCursorManagerTest, SettingTheShownCursorAgainCallsTheSystemOnce)
{
    set(13);
    set(13);
    EXPECT_EQ(s_showCalls, 1);
    EXPECT_EQ(s_shown, system(IDC_HAND));
    // Someone else changed the cursor: setting it again shows it again.
    s_shown = system(IDC_IBEAM);
    set(13);
    // This set differs from the second one only in what is on screen, so the manager must ask the
    // system and not rely on its own current shape.
    EXPECT_EQ(s_showCalls, 2);
}

TEST_F(LuCursorManagerTest, PopRestoresWhatPushSaved)
{
    set(0);
    ASSERT_EQ(s_shown, system(IDC_ARROW));
    manager->push();
    set(13);
    EXPECT_EQ(s_shown, system(IDC_HAND));
    EXPECT_EQ(manager->stackDepth(), 1);
    manager->pop();
    EXPECT_EQ(s_shown, system(IDC_ARROW));
    EXPECT_EQ(manager->current(), manager->shapeFor(0));
    EXPECT_EQ(manager->stackDepth(), 0);
    // A reference left behind by the popped stack entry would make this 4.
    EXPECT_EQ(manager->shapeFor(0)->refCount(), 3) << "cache, default and current";
}

TEST_F(LuCursorManagerTest, PopOnAnEmptyStackDoesNothing)
{
    set(13);
    const int calls = s_showCalls;
    manager->pop();
    EXPECT_EQ(manager->current(), manager->shapeFor(13));
    EXPECT_EQ(s_showCalls, calls);
}

TEST_F(LuCursorManagerTest, TypeWithoutAShapeClearsTheCurrentOneAndLeavesTheScreen)
{
    set(13);
    set(24);
    EXPECT_EQ(manager->current(), nullptr);
    // Clearing the current shape makes no show call, so the hand stays on screen while current is
    // null.
    EXPECT_EQ(s_shown, system(IDC_HAND));
    EXPECT_EQ(s_showCalls, 1);
    // Nothing current: a push saves nothing.
    manager->push();
    EXPECT_EQ(manager->stackDepth(), 0);
    set(13);
    EXPECT_EQ(s_showCalls, 1) << "the hand is on screen already";
    EXPECT_EQ(manager->current(), manager->shapeFor(13));
}

// The process-wide manager behind the free functions, on the real system calls.
TEST(LuCursorTest, FreeFunctionsDriveTheProcessManager)
{
    // This manager outlives the test, so the test sets a known cursor first and leaves the stack
    // empty.
    LuCursorManager& manager = LuCursorManager::instance();
    setCursor(LuCursor::Arrow);
    pushCursor();
    setCursor(LuCursor::Hand);
    EXPECT_EQ(manager.current(), manager.shapeFor(LuCursor::Hand));
    popCursor();
    EXPECT_EQ(manager.current(), manager.shapeFor(LuCursor::Arrow));
    EXPECT_EQ(manager.stackDepth(), 0);
    // The stack is already empty here, so the arrow must stay current.
    popCursor();
    EXPECT_EQ(manager.current(), manager.shapeFor(LuCursor::Arrow));
    LuCursor cursor(LuCursor::NoShape);
    EXPECT_EQ(cursor.shape(), nullptr);
    EXPECT_EQ(cursor.type(), 24);
}

} // namespace
