/*
 * Checks where anchors put a graphics item relative to its parent and siblings, and what happens
 * when those targets move, resize, change parent or are destroyed. The fixture builds a parent
 * with two children; a test then sets margins and anchor lines through item->anchors(), may change
 * a target, and compares the resulting geometry with numbers worked out by hand. Debug output is
 * captured as well, since refused setups and anchor loops are reported there and nowhere else in
 * these tests. Table-driven tests call SetUp() again for each row, so a row starts from untouched
 * items.
 */
#include "gui/scene/LuAnchors.h"

#include "base/LuString.h"
#include "gui/scene/LuGraphicsItem.h"

#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Line = LuAnchorLine;

// Turns each char into one wchar_t through the iterator-range constructor, with no decoding. That
// is enough for the ASCII messages compared here; UTF-8 text beyond ASCII would come out wrong.
std::wstring widen(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Uses EXPECT rather than ASSERT so that one wrong coordinate does not hide the other three. A
// failure is reported at a line in this helper, which is why the loops below name their case with
// SCOPED_TRACE. Positions are in the coordinates of the item's parent.
void expectGeometry(LuGraphicsItem* item, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(item->x(), x);
    EXPECT_DOUBLE_EQ(item->y(), y);
    EXPECT_DOUBLE_EQ(item->width(), w);
    EXPECT_DOUBLE_EQ(item->height(), h);
}

// A 300 x 200 parent at (40, 30) with two named children; the parent owns them.
class LuAnchorsTest : public ::testing::Test {
protected:
    // Also called by the table loops after gtest has already run it. Assigning the new parent
    // destroys the previous one together with its children, so item and sibling must be created
    // afterwards, and pointers kept from an earlier call are dead.
    void SetUp() override
    {
        parent = std::make_unique<LuGraphicsItem>();
        parent->setObjectName(LuString::fromUtf8("parent"));
        parent->setGeometry(LuRectF(40, 30, 300, 200));
        item = child("item", LuRectF(0, 0, 20, 10));
        sibling = child("sibling", LuRectF(10, 20, 100, 50));
    }

    // The new item hangs below `of`, or below the fixture's parent when `of` is null. The item
    // tree owns the result, so callers keep the raw pointer without deleting it unless destruction
    // is what they test.
    LuGraphicsItem* child(const char* name, const LuRectF& geometry, LuGraphicsItem* of = nullptr)
    {
        auto* c = new LuGraphicsItem(of ? of : parent.get());
        c->setObjectName(LuString::fromUtf8(name));
        c->setGeometry(geometry);
        return c;
    }

    std::unique_ptr<LuGraphicsItem> parent;
    // Not owning: both pointers refer to children of the current parent and go stale when SetUp()
    // replaces it.
    LuGraphicsItem* item = nullptr;
    LuGraphicsItem* sibling = nullptr;
};

TEST_F(LuAnchorsTest, FillTakesTheTargetGeometryLessTheMargins)
{
    struct Case {
        const char* name;
        bool fillSibling;
        double margins;
        LuRectF expected;
    };
    // A filled item is inset by the margin on both sides, so each extent shrinks by twice the
    // margin: 300 - 2 x 12 = 276 and 200 - 2 x 12 = 176. Filling the parent starts at (0, 0) and
    // not at the parent's own (40, 30), because children use the parent's coordinates. Filling the
    // sibling starts from its position: 10 + 5 = 15 and 20 + 5 = 25.
    const Case cases[] = {
        { "parent, margins 12", false, 12, LuRectF(12, 12, 276, 176) },
        { "parent, no margins", false, 0, LuRectF(0, 0, 300, 200) },
        { "sibling, margins 5", true, 5, LuRectF(15, 25, 90, 40) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Created after SetUp() so that it covers the anchor calls alone. Empty text at the end
        // means no setup was refused and no loop was reported.
        DebugCapture debug;
        item->anchors()->setMargins(c.margins);
        item->anchors()->setFill(c.fillSibling ? sibling : parent.get());
        expectGeometry(item, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        EXPECT_EQ(debug.text(), L"");
    }
}

TEST_F(LuAnchorsTest, FillFollowsTheTargetAndOverridesTheItemsOwnResize)
{
    DebugCapture debug;
    item->anchors()->setMargins(12);
    item->anchors()->setFill(parent.get());
    // No anchor call follows this one: the change of the target alone must move the item. With
    // margins of 12 the new size is 400 - 24 = 376 by 300 - 24 = 276.
    parent->setGeometry(LuRectF(0, 0, 400, 300));
    expectGeometry(item, 12, 12, 376, 276);

    // An item that resizes itself (a picture taking its image size) is put back at once.
    item->resize(50, 50);
    expectGeometry(item, 12, 12, 376, 276);
    EXPECT_EQ(debug.text(), L"");
}

TEST_F(LuAnchorsTest, LeftAndRightToTheParentStretchWithItsWidth)
{
    DebugCapture debug;
    LuAnchors* a = item->anchors();
    a->setLeftMargin(8);
    a->setRightMargin(8);
    // Left alone only moves the item; adding right fixes both edges, so the width becomes 300 - 8
    // - 8 = 284. Nothing is anchored vertically, so y and the height of 10 stay as SetUp() left
    // them.
    a->setLeft(Line(parent.get(), Line::Left));
    a->setRight(Line(parent.get(), Line::Right));
    expectGeometry(item, 8, 0, 284, 10);

    parent->setWidth(500);
    expectGeometry(item, 8, 0, 484, 10);

    // Children live in the parent's coordinates: moving the parent moves nothing.
    parent->setPos(LuPointF(-70, 90));
    expectGeometry(item, 8, 0, 484, 10);
    EXPECT_EQ(debug.text(), L"");
}

TEST_F(LuAnchorsTest, EdgesToSiblingsAndParentInEveryPairing)
{
    // sibling is at (10, 20), 100 x 50, inside the 300 x 200 parent.
    struct Case {
        const char* name;
        // The lambdas receive the items as arguments instead of capturing them. The table is built
        // once, while SetUp() replaces the parent and its children for each row, so captured
        // pointers would refer to destroyed items from the first row on.
        std::function<void(LuAnchors*, LuGraphicsItem* parent, LuGraphicsItem* sibling)> setUp;
        LuRectF expected;
    };
    // One anchored edge moves the item and keeps its size; two on the same axis also set its
    // extent. Left at the sibling's right edge gives x = 10 + 100 + 4 = 114 with the width still
    // 20. Right at the sibling's left edge gives x = 10 - 2 - 20 = -12, so a position outside the
    // parent is not clamped.
    const Case cases[] = {
        { "left to the sibling's right",
          [](LuAnchors* a, LuGraphicsItem*, LuGraphicsItem* s) {
              a->setLeftMargin(4);
              a->setLeft(Line(s, Line::Right));
          },
          LuRectF(114, 0, 20, 10) },
        { "right to the sibling's left",
          [](LuAnchors* a, LuGraphicsItem*, LuGraphicsItem* s) {
              a->setRightMargin(2);
              a->setRight(Line(s, Line::Left));
          },
          LuRectF(-12, 0, 20, 10) },
        { "left to the sibling, right to the parent",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem* s) {
              a->setLeft(Line(s, Line::Right));
              a->setRight(Line(p, Line::Right));
          },
          LuRectF(110, 0, 190, 10) },
        { "left to the parent, right to the sibling",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem* s) {
              a->setLeftMargin(5);
              a->setLeft(Line(p, Line::Left));
              // A centre line can serve as the target of an edge. The sibling's centre is at 10 +
              // 50 = 60, so with the left edge at 5 the width is 60 - 5 = 55.
              a->setRight(Line(s, Line::HCenter));
          },
          LuRectF(5, 0, 55, 10) },
        { "top and bottom to the sibling",
          [](LuAnchors* a, LuGraphicsItem*, LuGraphicsItem* s) {
              a->setTop(Line(s, Line::Top));
              a->setBottom(Line(s, Line::Bottom));
          },
          LuRectF(0, 20, 20, 50) },
        { "left and hcenter to the parent: twice the half width",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem*) {
              a->setLeftMargin(50);
              a->setLeft(Line(p, Line::Left));
              // An edge and the centre determine the extent: the left edge is at 50 and the centre
              // at 150, so half the width is 100 and the full width 200.
              a->setHorizontalCenter(Line(p, Line::HCenter));
          },
          LuRectF(50, 0, 200, 10) },
        { "vcenter to the sibling's vcenter with an offset",
          [](LuAnchors* a, LuGraphicsItem*, LuGraphicsItem* s) {
              a->setVerticalCenterOffset(3);
              // The sibling's centre lies at 20 + 25 = 45; the offset of 3 moves it to 48, and
              // half the item's height comes off, which leaves y = 43.
              a->setVerticalCenter(Line(s, Line::VCenter));
          },
          LuRectF(0, 43, 20, 10) },
        { "right and hcenter to the parent: twice the half width",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem*) {
              a->setRightMargin(10);
              a->setRight(Line(p, Line::Right));
              a->setHorizontalCenter(Line(p, Line::HCenter));
          },
          LuRectF(10, 0, 280, 10) }, // width 2 x (290 - 150), x = 300 - 280 - 10
        { "hcenter alone, odd width rounds the item's centre up",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem*) {
              // An odd width is what brings out the rounding: half of 21 is taken as (21 + 1) / 2
              // = 11, not 10.5, so the item lands on a whole coordinate.
              a->item()->setWidth(21);
              a->setHorizontalCenter(Line(p, Line::HCenter));
          },
          LuRectF(139, 0, 21, 10) }, // 150 - 11
        { "baseline to the parent's baseline",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem*) {
              p->setBaselineOffset(30);
              a->item()->setBaselineOffset(8);
              a->setAnchor(Line::Baseline, Line(p, Line::Baseline));
          },
          LuRectF(0, 22, 20, 10) }, // relative to the parent: 30 - 8
        { "bottom to the parent's bottom",
          [](LuAnchors* a, LuGraphicsItem* p, LuGraphicsItem*) {
              a->setBottomMargin(7);
              // The bottom margin is measured upwards from the target line: 200 - 7 - 10 = 183.
              a->setBottom(Line(p, Line::Bottom));
          },
          LuRectF(0, 183, 20, 10) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        DebugCapture debug;
        c.setUp(item->anchors(), parent.get(), sibling);
        expectGeometry(item, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        EXPECT_EQ(debug.text(), L"");
    }
}

TEST_F(LuAnchorsTest, AnItemFollowsTheSiblingItIsAnchoredTo)
{
    DebugCapture debug;
    // The sibling's right edge is its x plus its width, so either change has to reach the item: 30
    // + 100 = 130 first, then 30 + 10 = 40.
    item->anchors()->setLeft(Line(sibling, Line::Right));
    sibling->setX(30);
    EXPECT_DOUBLE_EQ(item->x(), 130);
    sibling->setWidth(10);
    EXPECT_DOUBLE_EQ(item->x(), 40);

    // Moving the sibling now changes both the width and the position in one update: settling
    // that is no loop.
    item->anchors()->setRight(Line(parent.get(), Line::Right));
    // The left edge moves to 50 + 10 = 60 while the right edge stays at 300, so the width drops
    // from 260 to 240 in the same update.
    sibling->setX(50);
    expectGeometry(item, 60, 0, 240, 10);
    EXPECT_EQ(debug.text(), L"");
}

TEST_F(LuAnchorsTest, AParentResizeReachesEachSiblingOnceNotThroughTheChainBelowIt)
{
    // A column: each child spans the parent and sits below the previous one. A resize must
    // not re-apply the children's horizontal anchors through their vertical neighbours (that
    // nests once per child and overflows the stack for a long column).
    const int count = 10000;
    LuGraphicsItem* previous = nullptr;
    // The first row has no predecessor and takes its top from the parent; each later row takes it
    // from the bottom of the row before. The loop ends with `previous` on the last row, the one
    // furthest down the chain.
    for (int i = 0; i < count; ++i) {
        LuGraphicsItem* c = child("row", LuRectF(0, 0, 10, 5));
        LuAnchors* a = c->anchors();
        a->setLeft(Line(parent.get(), Line::Left));
        a->setRight(Line(parent.get(), Line::Right));
        a->setTop(previous ? Line(previous, Line::Bottom) : Line(parent.get(), Line::Top));
        previous = c;
    }
    parent->setWidth(123);
    EXPECT_DOUBLE_EQ(previous->width(), 123);
    // Rows are 5 high and the first sits at 0, so the last of 10000 is at 5 x 9999 = 49995.
    // Together with the width check this shows the resize got as far as the end of the column.
    EXPECT_DOUBLE_EQ(previous->y(), 5.0 * (count - 1));
}

TEST_F(LuAnchorsTest, CenterInRoundsOddExtentsUp)
{
    struct Case {
        double parentWidth, parentHeight, itemWidth, itemHeight;
        double x, y;
    };
    // Half of an odd extent is rounded up for the parent and for the item separately, before
    // subtracting. For 101 and 20 this gives 51 - 10 = 41. A fractional extent goes by its whole
    // part: 101.5 counts as odd, so its half is 51.25 and x is 51.25 - 10 = 41.25.
    const Case cases[] = {
        { 101, 51, 20, 10, 41, 21 }, // 51 - 10, 26 - 5
        { 100, 50, 20, 10, 40, 20 },
        { 100, 50, 21, 11, 39, 19 }, // 50 - 11, 25 - 6
        { 101.5, 50, 20, 10, 41.25, 20 }, // odd whole part: (101.5 + 1) / 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentWidth);
        SetUp();
        parent->resize(c.parentWidth, c.parentHeight);
        item->resize(c.itemWidth, c.itemHeight);
        item->anchors()->setCenterIn(parent.get());
        EXPECT_DOUBLE_EQ(item->x(), c.x);
        EXPECT_DOUBLE_EQ(item->y(), c.y);
    }
}

TEST_F(LuAnchorsTest, CenterInASiblingWithOffsetsFollowsIt)
{
    LuAnchors* a = item->anchors();
    a->setHorizontalCenterOffset(3);
    a->setVerticalCenterOffset(-2);
    // Centring in a sibling starts from the sibling's position, which is not needed when centring
    // in the parent. After the move to (0, 0) below, the same sums lose 10 and 20: x = 50 - 10 + 3
    // = 43 and y = 25 - 5 - 2 = 18.
    a->setCenterIn(sibling);
    // 10 + 50 - 10 + 3, 20 + 25 - 5 - 2
    EXPECT_DOUBLE_EQ(item->x(), 53);
    EXPECT_DOUBLE_EQ(item->y(), 38);
    sibling->setPos(LuPointF(0, 0));
    EXPECT_DOUBLE_EQ(item->x(), 43);
    EXPECT_DOUBLE_EQ(item->y(), 18);
}

TEST_F(LuAnchorsTest, RefusedSetupsWriteTheirMessageAndKeepThePreviousState)
{
    struct Case {
        const char* name;
        std::function<void(LuAnchors*, LuGraphicsItem* parent, LuGraphicsItem* sibling,
                           LuGraphicsItem* cousin)> setUp;
        const char* message;
        // Bit mask of the anchors still set after the refusal. Rows that set valid anchors first
        // expect exactly those bits; the others expect 0.
        int usedAfter;
    };
    const Case cases[] = {
        { "null item", [](LuAnchors* a, auto, auto, auto) { a->setLeft(Line(nullptr, Line::Left)); },
          "Cannot anchor to a null item.", 0 },
        { "horizontal edge to a vertical line",
          [](LuAnchors* a, auto p, auto, auto) { a->setLeft(Line(p, Line::Top)); },
          "Cannot anchor a horizontal edge to a vertical edge.", 0 },
        { "vertical edge to a horizontal line",
          [](LuAnchors* a, auto p, auto, auto) { a->setBottom(Line(p, Line::HCenter)); },
          "Cannot anchor a vertical edge to a horizontal edge.", 0 },
        { "self", [](LuAnchors* a, auto, auto, auto) { a->setLeft(Line(a->item(), Line::Right)); },
          "Cannot anchor item to self.", 0 },
        { "cousin", [](LuAnchors* a, auto, auto, auto c) { a->setLeft(Line(c, Line::Left)); },
          "Cannot anchor to an item that isn't a parent or sibling.", 0 },
        { "fill a cousin", [](LuAnchors* a, auto, auto, auto c) { a->setFill(c); },
          "Cannot anchor to an item that isn't a parent or sibling.", 0 },
        { "centerIn a cousin", [](LuAnchors* a, auto, auto, auto c) { a->setCenterIn(c); },
          "Cannot anchor to an item that isn't a parent or sibling.", 0 },
        { "fill self", [](LuAnchors* a, auto, auto, auto) { a->setFill(a->item()); },
          "Cannot anchor item to self.", 0 },
        { "left, right and hcenter",
          [](LuAnchors* a, auto p, auto, auto) {
              a->setLeft(Line(p, Line::Left));
              a->setRight(Line(p, Line::Right));
              // The refused call has to come last. Two anchors on an axis already fix position and
              // size, so the third is turned down and the first two stay in the mask.
              a->setHorizontalCenter(Line(p, Line::HCenter));
          },
          "Cannot specify left, right, and hcenter anchors.", Line::Left | Line::Right },
        { "top, bottom and vcenter",
          [](LuAnchors* a, auto p, auto, auto) {
              a->setTopMargin(10);
              a->setBottomMargin(10);
              a->setTop(Line(p, Line::Top));
              a->setBottom(Line(p, Line::Bottom));
              a->setVerticalCenter(Line(p, Line::VCenter));
          },
          "Cannot specify top, bottom, and vcenter anchors.", Line::Top | Line::Bottom },
        { "baseline with top",
          [](LuAnchors* a, auto p, auto, auto) {
              a->setTop(Line(p, Line::Top));
              a->setAnchor(Line::Baseline, Line(p, Line::Baseline));
          },
          "Baseline anchor cannot be used in conjunction with top, bottom, or vcenter anchors.", Line::Top },
        { "vcenter after baseline",
          [](LuAnchors* a, auto p, auto, auto) {
              a->setAnchor(Line::Baseline, Line(p, Line::Baseline));
              a->setVerticalCenter(Line(p, Line::VCenter));
          },
          "Baseline anchor cannot be used in conjunction with top, bottom, or vcenter anchors.",
          Line::Baseline },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A child of the sibling, hence neither parent nor sibling of the item. It must be created
        // after SetUp(), which replaces the sibling it hangs on.
        LuGraphicsItem* cousin = child("cousin", LuRectF(0, 0, 5, 5), sibling);
        DebugCapture debug;
        c.setUp(item->anchors(), parent.get(), sibling, cousin);
        // Compares the whole captured text, so a second message or a different item name fails as
        // well. The spaces around the line breaks are part of the expected output.
        EXPECT_EQ(debug.text(), L"Debug: item " + widen(c.message) + L" \n \n");
        EXPECT_EQ(item->anchors()->usedAnchors(), c.usedAfter);
        EXPECT_EQ(item->anchors()->fill(), nullptr);
        EXPECT_EQ(item->anchors()->centerIn(), nullptr);
    }
}

TEST_F(LuAnchorsTest, ARefusedVcenterKeepsTopAndBottomApplied)
{
    DebugCapture debug;
    LuAnchors* a = item->anchors();
    a->setTopMargin(10);
    a->setBottomMargin(10);
    a->setTop(Line(parent.get(), Line::Top));
    a->setBottom(Line(parent.get(), Line::Bottom));
    a->setVerticalCenter(Line(parent.get(), Line::VCenter));
    // Resizing after the refusal shows that top and bottom are still live and not merely listed:
    // 100 - 10 - 10 = 80 high at y = 10.
    parent->setHeight(100);
    expectGeometry(item, 0, 10, 20, 80);
    EXPECT_EQ(a->anchor(Line::VCenter).item, nullptr);
}

TEST_F(LuAnchorsTest, SiblingsAnchoredToEachOtherReportALoopInsteadOfRecursing)
{
    struct Case {
        const char* name;
        int edge;
        const char* message;
    };
    const Case cases[] = {
        { "left to left", Line::Left, "Possible anchor loop detected on horizontal anchor." },
        { "top to top", Line::Top, "Possible anchor loop detected on vertical anchor." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        DebugCapture debug;
        // The margins make the cycle impossible to satisfy: each item wants to be 5 beyond the
        // other, so each update would trigger another. With margins of 0 equal positions would
        // satisfy both.
        item->anchors()->setMargins(5);
        sibling->anchors()->setMargins(5);
        item->anchors()->setAnchor(c.edge, Line(sibling, c.edge));
        EXPECT_EQ(debug.text(), L"");
        // Only this second anchor closes the cycle, which is why the output is checked to be empty
        // just before it. The message is then searched for rather than compared whole, leaving
        // room for other text around it.
        sibling->anchors()->setAnchor(c.edge, Line(item, c.edge));
        EXPECT_NE(debug.text().find(widen(c.message)), std::wstring::npos) << debug.text().c_str();
    }
}

TEST_F(LuAnchorsTest, FillAndCenterInLoopsAreReported)
{
    struct Case {
        const char* name;
        bool fill;
        const char* message;
    };
    const Case cases[] = {
        { "fill", true, "Possible anchor loop detected on fill." },
        { "centerIn", false, "Possible anchor loop detected on centerIn." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        DebugCapture debug;
        // Each one keeps moving away from the other, so no update settles.
        LuAnchors* a = item->anchors();
        LuAnchors* b = sibling->anchors();
        if (c.fill) {
            a->setMargins(5);
            b->setMargins(5);
            // Each fill asks for a rectangle 5 smaller on every side than the other item, so the
            // pair keeps shrinking. In the other branch each centre wants to lie 5 to the right of
            // the other, which no position can satisfy.
            a->setFill(sibling);
            b->setFill(item);
        } else {
            a->setHorizontalCenterOffset(5);
            b->setHorizontalCenterOffset(5);
            a->setCenterIn(sibling);
            b->setCenterIn(item);
        }
        EXPECT_NE(debug.text().find(widen(c.message)), std::wstring::npos) << debug.text().c_str();
    }
}

TEST_F(LuAnchorsTest, SetMarginsChangesOnlyMarginsStillAtTheirDefault)
{
    LuAnchors* a = item->anchors();
    a->setLeftMargin(3);
    // The common value goes from 0 to 6. Left already differs from the old common value, so it
    // keeps its 3 while the other three take 6.
    a->setMargins(6);
    EXPECT_DOUBLE_EQ(a->leftMargin(), 3);
    EXPECT_DOUBLE_EQ(a->rightMargin(), 6);
    EXPECT_DOUBLE_EQ(a->topMargin(), 6);
    EXPECT_DOUBLE_EQ(a->bottomMargin(), 6);

    // Margins that followed the common value follow it again; a margin set apart stays.
    a->setBottomMargin(1);
    a->setMargins(9);
    EXPECT_DOUBLE_EQ(a->leftMargin(), 3);
    EXPECT_DOUBLE_EQ(a->rightMargin(), 9);
    EXPECT_DOUBLE_EQ(a->topMargin(), 9);
    EXPECT_DOUBLE_EQ(a->bottomMargin(), 1);
}

TEST_F(LuAnchorsTest, MarginChangesReapplyTheAnchors)
{
    LuAnchors* a = item->anchors();
    a->setFill(parent.get());
    // Changing a margin after the fill must place the item again without another setFill(): x
    // becomes 20 and the width 300 - 20 = 280, while the full height remains.
    a->setLeftMargin(20);
    expectGeometry(item, 20, 0, 280, 200);

    // Resetting destroys the anchors object, so the old pointer must not be used again; the next
    // call to anchors() supplies a new one without the fill.
    item->resetAnchors();
    a = item->anchors();
    a->setLeft(Line(parent.get(), Line::Left));
    a->setLeftMargin(7);
    EXPECT_DOUBLE_EQ(item->x(), 7);
}

TEST_F(LuAnchorsTest, BaselineLinesUpTextBaselines)
{
    sibling->setBaselineOffset(30);
    item->setBaselineOffset(8);
    item->anchors()->setAnchor(Line::Baseline, Line(sibling, Line::Baseline));
    EXPECT_DOUBLE_EQ(item->y(), 42); // 20 + 30 - 8
    // The offset shifts the item after its baseline has been lined up, and takes effect on the
    // existing anchor: 42 + 2 = 44.
    item->anchors()->setBaselineOffset(2);
    EXPECT_DOUBLE_EQ(item->y(), 44);
}

TEST_F(LuAnchorsTest, ADestroyedTargetIsForgottenByEveryRelation)
{
    LuAnchors* a = item->anchors();
    a->setLeft(Line(sibling, Line::Right));
    a->setTop(Line(sibling, Line::Bottom));
    a->setRight(Line(parent.get(), Line::Right));
    EXPECT_EQ(a->targetCount(sibling), 2);
    // Two relations point at the sibling, left and top, and both must go with it. The right anchor
    // has another target and has to survive.
    delete sibling;
    EXPECT_EQ(a->usedAnchors(), Line::Right);
    EXPECT_EQ(a->left().item, nullptr);
    EXPECT_EQ(a->targetCount(sibling), 0);

    // With the left anchor gone, only the right edge is still tied, so the test checks x + width
    // and leaves the width itself open.
    parent->setWidth(200);
    EXPECT_DOUBLE_EQ(item->x() + item->width(), 200);
}

TEST_F(LuAnchorsTest, ObservesExactlyItsTargetsAndItsOwnItem)
{
    LuAnchors* a = item->anchors();
    a->setLeft(Line(sibling, Line::Right));
    a->setRight(Line(sibling, Line::Left));
    EXPECT_EQ(a->targetCount(sibling), 2);
    // One target can serve several anchors, so observing is counted per target. Redirecting the
    // left anchor lowers the count from 2 to 1 and the sibling stays observed; redirecting the
    // right one removes the last use and ends it.
    a->setLeft(Line(parent.get(), Line::Left));
    EXPECT_EQ(a->targetCount(sibling), 1);
    EXPECT_TRUE(a->isObserving(sibling));
    a->setRight(Line(parent.get(), Line::Right));
    EXPECT_FALSE(a->isObserving(sibling));
    EXPECT_TRUE(a->isObserving(parent.get()));
    EXPECT_TRUE(a->isObserving(item));

    // Clearing fill lets go of its target as well.
    a->setFill(sibling);
    EXPECT_TRUE(a->isObserving(sibling));
    a->setFill(nullptr);
    EXPECT_EQ(a->fill(), nullptr);
    EXPECT_FALSE(a->isObserving(sibling));

    item->resetAnchors();
    for (LuItemChangeListener* l : parent->changeListeners())
        EXPECT_NE(l, a);
    parent->setWidth(10); // must not reach the deleted anchors
    // The sibling has no anchors in this test, so once the item is gone nothing may be left in the
    // parent's listener list.
    delete item;
    EXPECT_TRUE(parent->changeListeners().empty());
}

// A window moves its background frame from under the widget to the widget's own parent.
TEST_F(LuAnchorsTest, AFillFollowsItsTargetAtOnceWhenTheItemIsReparented)
{
    DebugCapture debug;
    LuGraphicsItem* widget = sibling; // at (10, 20), 100 x 50
    LuGraphicsItem* background = child("background", LuRectF(0, 0, 5, 5), widget);
    background->anchors()->setFill(widget);
    expectGeometry(background, 0, 0, 100, 50);

    // The anchors stay as they were but the coordinate system changes. As a child the background
    // filled the widget from (0, 0); as its sibling it needs the widget's own position, (10, 20).
    background->setParentItem(parent.get()); // now the widget's sibling
    expectGeometry(background, 10, 20, 100, 50);
    widget->setGeometry(LuRectF(30, 40, 60, 70));
    expectGeometry(background, 30, 40, 60, 70);

    // Edges tied to the old parent are measured in the new one at once as well.
    LuGraphicsItem* bar = child("bar", LuRectF(0, 0, 10, 10), widget);
    bar->anchors()->setLeft(Line(widget, Line::Left));
    bar->anchors()->setRight(Line(widget, Line::Right));
    bar->anchors()->setLeftMargin(5);
    expectGeometry(bar, 5, 0, 55, 10);
    // The widget is now at x = 30 and 60 wide. Inside it the bar had x = 5 and width 60 - 5 = 55;
    // in the shared parent x becomes 30 + 5 = 35 and the width is unchanged.
    bar->setParentItem(parent.get());
    expectGeometry(bar, 35, 0, 55, 10);
    EXPECT_EQ(debug.text(), L"");
}

} // namespace
