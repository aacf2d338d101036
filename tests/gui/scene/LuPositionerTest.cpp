/*
 * Puts items under column and row positioners and checks child coordinates, the positioner's own
 * size and its list of positioned children. No test asks for a layout: adding, resizing, moving,
 * hiding or removing a child, or changing the spacing, runs one before the call returns, so the
 * expected values hold on the next line. Positioners learn of changes through listeners on their
 * children, and later tests attach a listener of their own to disturb a layout while it is
 * running.
 */
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuColumnPositioner.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuItemChangeListener.h"
#include "gui/scene/LuRowPositioner.h"

#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a function on every change of the watched kinds of one item.
class Hook : public LuItemChangeListener {
public:
    // The mask selects the kinds of change that call the function, which receives only the item.
    // Functions here capture test locals by reference, so a hook must be taken off its item before
    // it goes out of scope.
    Hook(int mask, std::function<void(LuGraphicsItem*)> run) : LuItemChangeListener(mask), m_run(std::move(run)) {}
    void itemChanged(int, LuGraphicsItem* item, const LuVariant&, const LuVariant&) override { m_run(item); }

private:
    std::function<void(LuGraphicsItem*)> m_run;
};

// Size and visibility are set before the parent, so a positioner meets the finished item in its
// first layout. The item then belongs to the parent, which deletes it unless the test does so or
// moves it elsewhere.
LuGraphicsItem* child(LuGraphicsItem* parent, double w, double h, bool visible = true)
{
    auto* item = new LuGraphicsItem();
    item->resize(w, h);
    item->setVisible(visible);
    item->setParentItem(parent);
    return item;
}

struct Size {
    double w, h;
    bool visible;
};

struct LayoutCase {
    const char* name;
    bool column;
    double spacing;
    std::vector<Size> children;
    // Each child's coordinate along the axis after the layout (a hidden or empty child keeps
    // the 7 it starts with).
    std::vector<double> places;
    // The size the positioner gives itself: the extent along the axis, and the largest visible
    // child across it.
    double width, height;
};

} // namespace

TEST(LuPositionerTest, LaysOutChildrenAlongItsAxisAndTakesTheirSize)
{
    // In the first column the second child starts at 20 + 10 = 30 and ends at 60, and the hidden
    // one adds neither height nor spacing. In the row the zero-width child also costs no spacing,
    // so the third starts at 20 + 5 = 25; its height of 40 is ignored too, leaving 15. With
    // spacing -5 the second child starts at 20 - 5 = 15 and ends at 45.
    const LayoutCase cases[] = {
        {"column, spacing 10, the third hidden", true, 10, {{50, 20, true}, {70, 30, true}, {40, 40, false}},
         {0, 30, 7}, 70, 60},
        {"row, a zero-width child takes no room", false, 5, {{20, 10, true}, {0, 40, true}, {30, 15, true}},
         {0, 7, 25}, 55, 15},
        {"column, a zero-height child takes no room", true, 4, {{10, 0, true}, {10, 10, true}}, {7, 0}, 10, 10},
        {"negative spacing overlaps", true, -5, {{10, 20, true}, {10, 30, true}}, {0, 15}, 10, 45},
        {"an empty column is no room at all", true, 10, {}, {}, 0, 0},
        {"an empty row is no room at all", false, 10, {}, {}, 0, 0},
        {"nothing visible is no room either", false, 3, {{10, 10, false}}, {7}, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LuBasePositioner> positioner;
        if (c.column)
            positioner.reset(new LuColumnPositioner());
        else
            positioner.reset(new LuRowPositioner());
        // A size that no case expects, so that 0 x 0 for an empty positioner must come from a
        // layout rather than from its initial state.
        positioner->resize(99, 99);
        positioner->setSpacing(c.spacing);
        std::vector<LuGraphicsItem*> items;
        for (const Size& s : c.children) {
            auto* item = new LuGraphicsItem();
            item->resize(s.w, s.h);
            item->setVisible(s.visible);
            // Starting at 7 on both axes shows which coordinates a layout wrote and which it left
            // alone.
            item->setPos(7, 7);
            item->setParentItem(positioner.get());
            items.push_back(item);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.column ? items[i]->y() : items[i]->x(), c.places[i]) << "child " << i;
            // The other coordinate is the child's own.
            EXPECT_DOUBLE_EQ(c.column ? items[i]->x() : items[i]->y(), 7) << "child " << i;
        }
        EXPECT_DOUBLE_EQ(positioner->width(), c.width);
        EXPECT_DOUBLE_EQ(positioner->height(), c.height);
        EXPECT_TRUE(positioner->testFlag(LuGraphicsItem::ItemHasNoContents));
    }
}

TEST(LuPositionerTest, HidingAChildClosesItsGapAndShowingItMarksItNew)
{
    LuColumnPositioner column;
    column.setSpacing(10);
    LuGraphicsItem* a = child(&column, 10, 20);
    LuGraphicsItem* b = child(&column, 10, 30);
    LuGraphicsItem* c = child(&column, 10, 40);
    // Two heights and two gaps: 20 + 10 + 30 + 10.
    EXPECT_DOUBLE_EQ(c->y(), 70);

    b->setVisible(false);
    // Both b's height and one gap disappear: c starts at 20 + 10 = 30, and the column ends at 70.
    EXPECT_DOUBLE_EQ(c->y(), 30);
    EXPECT_DOUBLE_EQ(column.height(), 70);
    // A hidden child keeps its entry, and with it its place between a and c for when it is shown
    // again.
    ASSERT_EQ(column.positionedItems().size(), 3u);
    EXPECT_EQ(column.positionedItems()[1].isVisible, 0);

    b->setVisible(true);
    EXPECT_DOUBLE_EQ(b->y(), 30);
    EXPECT_DOUBLE_EQ(c->y(), 70);
    EXPECT_DOUBLE_EQ(column.height(), 110);
    EXPECT_EQ(column.positionedItems()[1].isVisible, 1);
    EXPECT_EQ(column.positionedItems()[1].isNew, 1);
    // Seen visible twice in a row is no longer new.
    a->setHeight(25);
    EXPECT_EQ(column.positionedItems()[1].isNew, 0);
    // The layout caused by the taller a also moves b, to 25 + 10.
    EXPECT_DOUBLE_EQ(b->y(), 35);
}

TEST(LuPositionerTest, OrderIsInsertionOrderNotStackingOrder)
{
    LuRowPositioner row;
    LuGraphicsItem* a = child(&row, 10, 10);
    LuGraphicsItem* b = child(&row, 20, 10);
    // Raising a reorders the child list. If the row followed that order, b would come first and a
    // would sit at 25.
    a->setZValue(5);
    b->setWidth(25); // any re-layout
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(b->x(), 10);
    EXPECT_EQ(row.childItems().back(), a); // a is on top, yet first in the row
}

TEST(LuPositionerTest, AHandSetCoordinateIsUndoneAtOnce)
{
    LuColumnPositioner column;
    child(&column, 10, 20);
    LuGraphicsItem* b = child(&column, 10, 20);
    b->setY(100);
    // The column reacts to the move itself and puts b back before setY returns.
    EXPECT_DOUBLE_EQ(b->y(), 20);
    b->setX(100); // not managed by a column
    EXPECT_DOUBLE_EQ(b->x(), 100);
}

TEST(LuPositionerTest, NestedPositionersFollowEachOther)
{
    LuColumnPositioner column;
    column.setSpacing(2);
    auto* top = new LuRowPositioner(&column);
    auto* bottom = new LuRowPositioner(&column);
    child(top, 10, 10);
    child(bottom, 10, 10);
    // Filling the top row makes it 10 high, and the column, watching the row's size, moves the
    // bottom one to 10 + 2.
    EXPECT_DOUBLE_EQ(bottom->y(), 12);
    EXPECT_DOUBLE_EQ(column.width(), 10);

    child(top, 30, 25); // the top row grows in both directions
    // The widths add up to 10 + 30 = 40 and the row's height becomes the larger 25. That puts the
    // bottom row at 25 + 2 = 27, and the column ends at 27 + 10 = 37.
    EXPECT_DOUBLE_EQ(top->width(), 40);
    EXPECT_DOUBLE_EQ(bottom->y(), 27);
    EXPECT_DOUBLE_EQ(column.width(), 40);
    EXPECT_DOUBLE_EQ(column.height(), 37);
}

TEST(LuPositionerTest, RemovedChildrenAreDroppedAndNoLongerWatched)
{
    LuColumnPositioner column;
    LuGraphicsItem* a = child(&column, 10, 20);
    LuGraphicsItem* b = child(&column, 10, 20);
    LuGraphicsItem* c = child(&column, 10, 20);
    LuGraphicsItem elsewhere;

    // Changing the parent is enough: the column drops b's entry, removes its listener and closes
    // the gap.
    b->setParentItem(&elsewhere);
    EXPECT_DOUBLE_EQ(c->y(), 20);
    EXPECT_EQ(column.positionedItems().size(), 2u);
    EXPECT_TRUE(b->changeListeners().empty());
    b->setY(55); // no longer the column's business
    EXPECT_DOUBLE_EQ(b->y(), 55);

    // Deleting a child must drop its entry as well, or the next layout would use a dangling
    // pointer.
    delete a;
    EXPECT_DOUBLE_EQ(c->y(), 0);
    EXPECT_DOUBLE_EQ(column.height(), 20);
    ASSERT_EQ(column.positionedItems().size(), 1u);
    EXPECT_EQ(column.positionedItems()[0].item, c);
}

TEST(LuPositionerTest, AChildRemovedDuringTheLayoutIsSkippedAndTheLayoutRunsAgain)
{
    LuColumnPositioner column;
    LuGraphicsItem* a = child(&column, 10, 20);
    LuGraphicsItem* doomed = child(&column, 10, 20);
    LuGraphicsItem* c = child(&column, 10, 20);
    // Moving the first child deletes its neighbour while the column is walking its list.
    bool armed = true;
    // The hook fires on every move of a, so the flag limits it to one run; a second one would
    // delete doomed twice.
    Hook killer(LuItemChangeListener::PositionMask, [&](LuGraphicsItem*) {
        if (!armed)
            return;
        armed = false;
        delete doomed;
    });
    a->addChangeListener(&killer);
    a->setY(3); // undone by the layout, which moves a and so deletes doomed

    EXPECT_FALSE(armed);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    // c was at 40 before. Reaching 20 shows that the layout carried on past the deleted entry and
    // closed its gap.
    EXPECT_DOUBLE_EQ(c->y(), 20);
    EXPECT_DOUBLE_EQ(column.height(), 40);
    EXPECT_EQ(column.positionedItems().size(), 2u);
    // The hook is declared after the column and so is destroyed first, while a is still alive.
    // Left attached, it would be a dangling listener during the column's destruction.
    a->removeChangeListener(&killer);
}

TEST(LuPositionerTest, AnchorsAlongTheManagedAxisAreReportedOnRequest)
{
    struct Case {
        bool column;
        std::function<void(LuAnchors*, LuGraphicsItem* parent)> anchor;
        bool conflict;
    };
    // A column manages only the vertical axis and a row only the horizontal one, so an anchor
    // across the axis is allowed. Fill and centerIn tie both axes and therefore conflict with
    // either kind.
    const Case cases[] = {
        {true, [](LuAnchors* a, LuGraphicsItem* p) { a->setTop(LuAnchorLine(p, LuAnchorLine::Top)); }, true},
        {true, [](LuAnchors* a, LuGraphicsItem* p) { a->setVerticalCenter(LuAnchorLine(p, LuAnchorLine::VCenter)); }, true},
        {true, [](LuAnchors* a, LuGraphicsItem* p) { a->setFill(p); }, true},
        {true, [](LuAnchors* a, LuGraphicsItem* p) { a->setLeft(LuAnchorLine(p, LuAnchorLine::Left)); }, false},
        {false, [](LuAnchors* a, LuGraphicsItem* p) { a->setRight(LuAnchorLine(p, LuAnchorLine::Right)); }, true},
        {false, [](LuAnchors* a, LuGraphicsItem* p) { a->setCenterIn(p); }, true},
        {false, [](LuAnchors* a, LuGraphicsItem* p) { a->setTop(LuAnchorLine(p, LuAnchorLine::Top)); }, false},
    };
    const std::wstring columnText =
        L"Debug: box Cannot specify top, bottom, verticalCenter, fill or centerIn anchors for items inside Column \n \n";
    const std::wstring rowText =
        L"Debug: box Cannot specify left, right, horizontalCenter, fill or centerIn anchors for items inside Row \n \n";
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        // The cast gives the conditional a common type; pointers to two sibling classes do not
        // convert to each other.
        std::unique_ptr<LuBasePositioner> box(c.column ? static_cast<LuBasePositioner*>(new LuColumnPositioner())
                                                       : new LuRowPositioner());
        box->setObjectName(LuString::fromUtf8("box"));
        child(box.get(), 10, 10);
        LuGraphicsItem* anchored = child(box.get(), 10, 10);
        c.anchor(anchored->anchors(), box.get());
        // Capturing starts after the anchors are set, so only the report's own output is compared,
        // and a case without a conflict must print nothing at all.
        DebugCapture debug;
        box->reportConflictingAnchors();
        EXPECT_EQ((box->positionerFlags() & LuBasePositioner::AnchorConflict) != 0, c.conflict);
        EXPECT_EQ(debug.text(), c.conflict ? (c.column ? columnText : rowText) : std::wstring());
    }
}

TEST(LuPositionerTest, DestroyingThePositionerLeavesNoWatcherOnItsChildren)
{
    auto* column = new LuColumnPositioner();
    LuGraphicsItem* a = child(column, 10, 10);
    LuGraphicsItem survivor;
    // Moved out before the column is deleted, a outlives it and can show whether a listener was
    // left behind.
    a->setParentItem(&survivor);
    LuGraphicsItem* b = child(column, 10, 10);
    EXPECT_EQ(b->changeListeners().size(), 1u);
    delete column; // destroys b, which must not reach a dead watcher
    EXPECT_TRUE(a->changeListeners().empty());
    // With a leftover listener, this move would call into the deleted column.
    a->setY(4);
    EXPECT_DOUBLE_EQ(a->y(), 4);
}

TEST(LuPositionerTest, ASiblingResizedWhileTheChildrenArePlacedIsLaidOutAgain)
{
    LuColumnPositioner column;
    LuGraphicsItem* a = child(&column, 10, 20);
    // Moving b makes a taller, after the pass has already placed a.
    auto* b = new LuGraphicsItem();
    b->resize(10, 20);
    bool armed = true;
    Hook grower(LuItemChangeListener::PositionMask, [&](LuGraphicsItem*) {
        if (!armed)
            return;
        armed = false;
        a->setHeight(50);
    });
    // The hook must be attached before the parent is set, because that first layout is what moves
    // b; child() would set the parent too early.
    b->addChangeListener(&grower);
    b->setParentItem(&column);

    EXPECT_FALSE(armed);
    // The first pass puts b at 20, a then grows to 50, and a further pass must move b to 50, for a
    // height of 50 + 20 = 70.
    EXPECT_DOUBLE_EQ(b->y(), 50);
    EXPECT_DOUBLE_EQ(column.height(), 70);
    b->removeChangeListener(&grower);
}

TEST(LuPositionerTest, ALayoutThatWouldNeverSettleIsReportedAndStopped)
{
    struct Case {
        const char* name;
        // What moving the second child does to the first one.
        std::function<void(LuGraphicsItem* first)> onSecondMoved;
    };
    // Either way each layout causes the next one. Growth pushes the second child down by one more
    // pixel each time; toggling moves it between 0 and 10 + 1 = 11.
    const Case cases[] = {
        {"it grows", [](LuGraphicsItem* first) { first->setHeight(first->height() + 1); }},
        {"it is shown or hidden", [](LuGraphicsItem* first) { first->setVisible(!first->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuColumnPositioner box;
        box.setObjectName(LuString::fromUtf8("box"));
        LuGraphicsItem* first = child(&box, 10, 10);
        LuGraphicsItem* second = child(&box, 10, 10);
        Hook hook(LuItemChangeListener::PositionMask, [&](LuGraphicsItem*) { c.onSecondMoved(first); });
        second->addChangeListener(&hook);
        DebugCapture debug;
        box.setSpacing(1); // moves the second child
        const std::wstring text = debug.text();
        // Position 0 means the output begins with this message, which names the positioner by its
        // object name.
        EXPECT_EQ(text.find(L"Debug: box Positioning does not settle"), 0u) << std::string(text.begin(), text.end());
        // Reported once, after a bounded number of passes rather than when the stack ran out.
        EXPECT_EQ(text.find(L"Debug:", 1), std::wstring::npos);
        // The first child starts 10 high and gains 1 per move of the second, so in the growing
        // case this caps the moves at fewer than 90.
        EXPECT_LT(first->height(), 100);
        // The hook goes out of scope before the box does, so it has to be detached here.
        second->removeChangeListener(&hook);
    }
}
