/*
 * Checks a scroll bar and the scroll area that makes such bars for itself. The bar tests turn a
 * value into a thumb position and back: a value is set, or a wheel, click or drag is sent through
 * the test scene, and the thumb's place or the new value is compared with a share of the travel,
 * which is the track's length less the thumb's. The area tests follow the same path one step
 * further, from a bar's value to the content's position, and also from the content's size to the
 * bars' presence. Widgets are made on the heap under the scene's root or inside the area, and the
 * expected numbers rest on the fixtures' fixed sizes.
 */
#include "gui/widgets/LuScrollArea.h"
#include "gui/widgets/LuScrollBar.h"

#include "gui/resource/LuImage.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuScrollBarEventHandler.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Gives a null image when the state has no layer, so a missing layer shows up as a failed
// comparison and not as a crash.
LuImage layerImage(LuWidgetItem* widget, int state)
{
    LuGraphicsMarginsPixmapItem* layer = widget->background()->layer(state);
    return layer ? layer->image() : LuImage();
}

// A vertical bar 200 high at (50, 0) in a test scene: a travel of 150 for its thumb.
struct BarFixture {
    BarFixture()
    {
        bar = new LuScrollBar(scene.root);
        bar->setPos(50, 0);
        bar->setHeight(200);
    }
    // One notch is 120. A negative delta raises the value and a positive one lowers it.
    void wheel(double delta)
    {
        LuMouseWheelEvent event;
        event.delta = delta;
        // Straight to the bar, as if it had the focus.
        event.targetResolved = 1;
        scene.scene.sendEventTo(bar, &event);
    }
    // A whole gesture in one call: press, a single move, release at the end point. The move
    // carries both its end point and its offset, since it is built by hand here. The point in from
    // has to lie on the thumb for the thumb to follow.
    void drag(const LuPoint& from, const LuPoint& by)
    {
        scene.press(from);
        LuMouseMoveEvent move;
        move.scenePos = LuPoint(from.x + by.x, from.y + by.y);
        move.delta = by;
        move.button = LuMouseEvent::LeftButton;
        scene.scene.sendEvent(&move);
        scene.release(move.scenePos);
    }
    WidgetTestScene scene;
    LuScrollBar* bar = nullptr;
};

} // namespace

TEST(LuScrollBarTest, ANewBarIsVerticalTenWideWithAFiftyPixelThumbAtItsTop)
{
    WidgetTestScene scene;
    auto* bar = new LuScrollBar(scene.root);
    EXPECT_EQ(bar->orientation(), LuScrollBar::Vertical);
    EXPECT_DOUBLE_EQ(bar->width(), 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_DOUBLE_EQ(bar->step(), 0.1);
    EXPECT_EQ(bar->area(), nullptr);
    EXPECT_NE(objectCast<LuScrollBarEventHandler>(bar->eventHandler()), nullptr);
    EXPECT_EQ(layerImage(bar, LuWidgetItem::StateNormal), LuImage(text(L"lugui:scroll_bk.png")));
    EXPECT_EQ(bar->background()->margins(), LuMargins(0, 3, 0, 3));

    LuPushButton* thumb = bar->thumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->objectName(), text(L"thumb"));
    EXPECT_TRUE(thumb->testFlag(LuGraphicsItem::ItemIsMovable));
    EXPECT_EQ(thumb->focusProxy(), bar);
    EXPECT_DOUBLE_EQ(thumb->height(), 50);
    EXPECT_DOUBLE_EQ(thumb->y(), 0);
    EXPECT_EQ(thumb->background()->margins(), LuMargins(0, 6, 0, 6));
    const struct {
        int state;
        const wchar_t* name;
    } pictures[] = {
        {LuWidgetItem::StateNormal, L"lugui:slider_normal.png"},
        {LuWidgetItem::StateHover, L"lugui:slider_hover.png"},
        {LuWidgetItem::StateFocus, L"lugui:edit_focus.png"},
        {LuWidgetItem::StatePressed, L"lugui:slider_pressdown.png"},
        {LuWidgetItem::StateDisabled, L"lugui:edit_disable.png"},
    };
    for (const auto& p : pictures) {
        EXPECT_EQ(layerImage(thumb, p.state), LuImage(text(p.name)));
        // The comparison above does not by itself show that the picture was found; this does.
        EXPECT_FALSE(layerImage(thumb, p.state).isNull());
    }
    // Centred across the bar.
    bar->setHeight(100);
    EXPECT_DOUBLE_EQ(thumb->x() + thumb->width() / 2, 5);
}

TEST(LuScrollBarTest, TheThumbSitsAtTheValuesShareOfTheTravel)
{
    BarFixture f;
    LuPushButton* thumb = f.bar->thumb();
    const struct {
        double value;
        double y;
    } cases[] = {{0, 0}, {0.5, 75}, {1, 150}, {2, 300}, {-1, -150}};
    // The thumb's place is the value times the travel of 150, with no limit applied: 2 puts it at
    // 300, past the end of the bar, and -1 at -150, before its start. Only steps, pages and drags
    // keep to the range.
    for (const auto& c : cases) {
        f.bar->setValue(c.value);
        EXPECT_EQ(f.bar->value(), c.value) << "not clamped";
        EXPECT_DOUBLE_EQ(thumb->y(), c.y) << c.value;
    }
    // The thumb keeps its share when the bar changes length.
    f.bar->setValue(0.5);
    f.bar->setHeight(300);
    // The longer bar has a travel of 300 - 50 = 250, and half of it is 125.
    EXPECT_DOUBLE_EQ(thumb->y(), 125);
}

TEST(LuScrollBarTest, WheelNotchesStepByTheStepWithinTheRange)
{
    BarFixture f;
    // Repeated steps of 0.1 pick up rounding errors, so the values on the way are compared with a
    // tolerance.
    for (int notch = 1; notch <= 10; ++notch) {
        f.wheel(-120); // toward the user
        EXPECT_NEAR(f.bar->value(), notch * 0.1, 1e-9) << notch;
    }
    // The bar is already at its end here, so neither a single nor a double notch takes it further.
    // The result is compared exactly, because a limited step ends on the limit itself.
    f.wheel(-120);
    f.wheel(-240);
    EXPECT_EQ(f.bar->value(), 1.0);
    EXPECT_DOUBLE_EQ(f.bar->thumb()->y(), 150);
    f.wheel(120);
    EXPECT_NEAR(f.bar->value(), 0.9, 1e-9);
    // From 0.9 nine notches reach the start; the other three have to be absorbed there.
    for (int i = 0; i < 12; ++i)
        f.wheel(120);
    EXPECT_EQ(f.bar->value(), 0.0);
    // From beyond the range a step lands back inside it.
    f.bar->setValue(2);
    // A plain step would give 2 - 0.1 = 1.9, which is still outside, so the result is brought down
    // to the maximum.
    f.wheel(120);
    EXPECT_EQ(f.bar->value(), 1.0);
}

TEST(LuScrollBarTest, ClicksBesideTheThumbPageAndOnTheThumbDoNothing)
{
    BarFixture f;
    f.bar->setValue(0.5); // thumb from 75 to 125
    const struct {
        int y;
        double value;
    } cases[] = {{100, 0.5}, {76, 0.5}, {124, 0.5}, {180, 0.6}, {10, 0.5}};
    // The clicks share one bar, so their order matters. The first three fall on the thumb and
    // change nothing. The one at 180 pages forward to 0.6, which moves the thumb to 90 to 140, and
    // the one at 10 then lies before it and pages back to 0.5.
    for (const auto& c : cases) {
        f.scene.click(LuPoint(55, c.y));
        EXPECT_NEAR(f.bar->value(), c.value, 1e-9) << "click at " << c.y;
    }
}

TEST(LuScrollBarTest, DraggingTheThumbMovesTheValueByTheShareOfTheTravel)
{
    BarFixture f;
    // The press at 20 lies on the thumb, which covers 0 to 50. The value becomes 30 / 150 = 0.2,
    // and the 3 pixels across the bar are dropped.
    f.drag(LuPoint(55, 20), LuPoint(3, 30)); // 30 of a travel of 150
    EXPECT_NEAR(f.bar->value(), 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(f.bar->thumb()->y(), 30);
    EXPECT_DOUBLE_EQ(f.bar->thumb()->x() + f.bar->thumb()->width() / 2, 5) << "stays centred across";
    // The thumb now covers 30 to 80, so the press has moved down with it. The offset is four times
    // the travel and is cut off at the start of the range.
    f.drag(LuPoint(55, 40), LuPoint(0, -600));
    EXPECT_EQ(f.bar->value(), 0.0);
    // After the drag to the start the thumb covers 0 to 50 again, so 20 hits it once more.
    f.drag(LuPoint(55, 20), LuPoint(0, 600));
    EXPECT_EQ(f.bar->value(), 1.0);
}

TEST(LuScrollBarTest, AHorizontalBarRunsAlongXAndIsAsThickAsTheTrackPicture)
{
    WidgetTestScene scene;
    auto* bar = new LuScrollBar(scene.root);
    bar->setOrientation(LuScrollBar::Horizontal);
    bar->setWidth(250);
    EXPECT_DOUBLE_EQ(bar->height(), 10);
    LuPushButton* thumb = bar->thumb();
    EXPECT_DOUBLE_EQ(thumb->width(), 50);
    EXPECT_LE(thumb->height(), bar->height());
    EXPECT_DOUBLE_EQ(thumb->y() + thumb->height() / 2, 5);
    bar->setValue(0.5);
    // The travel along x is 250 - 50 = 200, and half of it is 100.
    EXPECT_DOUBLE_EQ(thumb->x(), 100);
    bar->setOrientation(7); // no such orientation
    EXPECT_EQ(bar->orientation(), LuScrollBar::Horizontal);
}

TEST(LuScrollBarTest, AnEmptyRangeNeitherStepsNorMovesTheArea)
{
    WidgetTestScene scene;
    auto* area = new LuScrollArea(scene.root);
    area->resize(100, 100);
    area->setContentItem(new LuGraphicsRectItem(nullptr, nullptr, LuColor(0, 0, 255, 255)));
    // Taller than the area's 100 but narrower than it, so that a vertical bar is made.
    area->contentItem()->resize(50, 400);
    LuScrollBar* bar = area->verticalBar();
    ASSERT_NE(bar, nullptr);
    bar->setValue(0.5);
    // Taken while the range is still 0 to 1, at half of the way. The empty range must leave the
    // content here and not send it back to its start.
    const double contentY = area->contentItem()->y();
    // With both ends equal there is no span to divide by. The value is still stored as given, even
    // 3, but the share stays 0 and the content is not moved.
    bar->setRange(0.5, 0.5);
    bar->stepForward(0.1);
    bar->stepBack(0.1);
    bar->setValue(3);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(bar->fraction(), 0);
    EXPECT_DOUBLE_EQ(area->contentItem()->y(), contentY);
    bar->setRange(2, 1); // refused
    // A range whose minimum lies above its maximum changes neither end, so the empty range set
    // before is still in force.
    EXPECT_EQ(bar->minimum(), 0.5);
    EXPECT_EQ(bar->maximum(), 0.5);
}

TEST(LuScrollBarTest, ARangeOtherThanZeroToOneMapsItsEndsToTheEndsOfTheTrack)
{
    BarFixture f;
    f.bar->setRange(10, 20);
    f.bar->setValue(10);
    EXPECT_DOUBLE_EQ(f.bar->thumb()->y(), 0);
    f.bar->setValue(15);
    // (15 - 10) / (20 - 10) is a half, and half of the travel of 150 is 75.
    EXPECT_DOUBLE_EQ(f.bar->thumb()->y(), 75);
    // The step counts in units of the value and not as a share of the range, so one notch goes
    // from 15 to 16.
    f.bar->setStep(1);
    f.wheel(-120);
    EXPECT_DOUBLE_EQ(f.bar->value(), 16);
}

namespace {

// An area of 200x100 at (20, 30) in a test scene.
struct AreaFixture {
    AreaFixture()
    {
        area = new LuScrollArea(scene.root);
        area->setGeometry(LuRectF(20, 30, 200, 100));
    }
    // Sized before it is handed over, so the area measures the final size at once. The area
    // becomes the item's parent, and the returned pointer is only for looking at it.
    LuGraphicsItem* content(double w, double h)
    {
        auto* item = new LuGraphicsRectItem(nullptr, nullptr, LuColor(0, 128, 0, 255));
        item->resize(w, h);
        area->setContentItem(item);
        return item;
    }
    WidgetTestScene scene;
    LuScrollArea* area = nullptr;
};

} // namespace

TEST(LuScrollAreaTest, ANewAreaIsAFramedClippingContainerWithoutBars)
{
    AreaFixture f;
    EXPECT_EQ(f.area->objectName(), text(L"scrollarea"));
    EXPECT_TRUE(f.area->testFlag(LuGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_EQ(f.area->background()->zValue(), -2);
    EXPECT_EQ(f.area->background()->margins(), LuMargins(6, 6, 6, 6));
    EXPECT_EQ(layerImage(f.area, LuWidgetItem::StateNormal), LuImage(text(L"lugui:edit_normal.png")));
    EXPECT_EQ(f.area->contentItem(), nullptr);
    EXPECT_EQ(f.area->verticalBar(), nullptr);
    EXPECT_EQ(f.area->horizontalBar(), nullptr);
    f.area->resize(50, 50); // no content: nothing to do
    EXPECT_EQ(f.area->verticalBar(), nullptr);
}

TEST(LuScrollAreaTest, BarsAppearForTheExtentsTheContentExceeds)
{
    const struct {
        double w, h;
        bool vertical, horizontal;
    } cases[] = {
        {100, 90, false, false}, {100, 1000, true, false}, {900, 50, false, true}, {900, 1000, true, true},
        {200, 100, false, false}, // exactly the area's size
    };
    // A new area for each row, so that no bar made for one size is still there for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        AreaFixture f;
        LuGraphicsItem* content = f.content(c.w, c.h);
        EXPECT_EQ(content->parentItem(), f.area);
        LuScrollBar* v = f.area->verticalBar();
        LuScrollBar* h = f.area->horizontalBar();
        // A bar that was never made and one that is hidden both count as absent.
        EXPECT_EQ(v && v->isVisible(), c.vertical);
        EXPECT_EQ(h && h->isVisible(), c.horizontal);
        if (c.vertical) {
            EXPECT_EQ(v->objectName(), text(L"verticalscroll"));
            EXPECT_EQ(v->orientation(), LuScrollBar::Vertical);
            EXPECT_EQ(v->area(), f.area);
            EXPECT_DOUBLE_EQ(v->x(), 200 - 2 - 10);
            EXPECT_DOUBLE_EQ(v->y(), 1);
            // Down to the horizontal bar when there is one, else to the area's bottom.
            EXPECT_DOUBLE_EQ(v->y() + v->height(), c.horizontal ? h->y() - 1 : 99);
        }
        if (c.horizontal) {
            EXPECT_EQ(h->objectName(), text(L"horizontalscroll"));
            EXPECT_EQ(h->orientation(), LuScrollBar::Horizontal);
            EXPECT_DOUBLE_EQ(h->x(), 2);
            EXPECT_DOUBLE_EQ(h->y() + h->height(), 98);
            // The vertical bar starts at 188, so the horizontal one stops at 187, or runs to 199
            // when it is alone.
            EXPECT_DOUBLE_EQ(h->x() + h->width(), c.vertical ? v->x() - 1 : 199);
        }
        // When both bars are there the horizontal one gets the area's focus.
        LuGraphicsItem* proxy = c.horizontal ? static_cast<LuGraphicsItem*>(h) : c.vertical ? v : nullptr;
        EXPECT_EQ(f.area->focusProxy(), proxy);
    }
}

TEST(LuScrollAreaTest, MovingABarMovesTheContentByItsShare)
{
    AreaFixture f;
    auto* content = new LuGraphicsRectItem();
    content->resize(900, 1000);
    // The margins count as part of the content's extent: 1000 + 4 = 1004 down and 900 + 3 = 903
    // across. They are also where the content rests when both values are 0.
    content->anchors()->setTopMargin(4);
    content->anchors()->setLeftMargin(3);
    f.area->setContentItem(content);
    EXPECT_EQ(content->pos(), LuPointF(3, 4));
    LuScrollBar* v = f.area->verticalBar();
    LuScrollBar* h = f.area->horizontalBar();
    ASSERT_TRUE(v && h);
    // The offset on an axis is the area's size less the extent, times the value. At the vertical
    // end y is 4 + 100 - 1004 = -900, which puts the bottom of the 1000 high content exactly at
    // the area's bottom of 100. The rows build on each other: each moves one bar, and the other
    // axis must keep the place an earlier row gave it.
    const struct {
        LuScrollBar* bar;
        double value;
        LuPointF pos;
    } cases[] = {
        {v, 1, {3, 4 + 100 - 1004}},
        {v, 0.5, {3, 4 + (100 - 1004) * 0.5}},
        {h, 1, {3 + 200 - 903, 4 + (100 - 1004) * 0.5}},
        {v, 0, {3 + 200 - 903, 4}},
        {h, 0, {3, 4}},
    };
    for (const auto& c : cases) {
        c.bar->setValue(c.value);
        EXPECT_DOUBLE_EQ(content->x(), c.pos.x);
        EXPECT_DOUBLE_EQ(content->y(), c.pos.y);
    }
}

TEST(LuScrollAreaTest, BarsGoAwayWhenTheContentFitsAgainAndTheContentReturns)
{
    AreaFixture f;
    LuGraphicsItem* content = f.content(100, 1000);
    LuScrollBar* v = f.area->verticalBar();
    v->setValue(1);
    EXPECT_LT(content->y(), 0);

    // 1200 is more than the content's 1000, so the bar is hidden and its value reset. Without the
    // reset the content would stay scrolled up with no bar to bring it back.
    f.area->setHeight(1200);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->value(), 0);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_EQ(f.area->focusProxy(), nullptr);

    content->setHeight(2000); // the content grows past the area again
    // The same bar is shown again and not replaced, so the pointer taken at the start still holds.
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(f.area->focusProxy(), v);
}

TEST(LuScrollAreaTest, ContentThatDiesOrLeavesIsForgotten)
{
    AreaFixture f;
    LuGraphicsItem* content = f.content(100, 1000);
    delete content;
    EXPECT_EQ(f.area->contentItem(), nullptr);
    // The bar outlives the content and is only hidden, which is why it can be asked here without a
    // null check.
    EXPECT_FALSE(f.area->verticalBar()->isVisible());
    f.area->setHeight(20); // nothing to measure

    LuGraphicsItem elsewhere;
    content = f.content(100, 1000);
    // A new parent takes the content away from the area just as its deletion does.
    content->setParentItem(&elsewhere);
    EXPECT_EQ(f.area->contentItem(), nullptr);
    // Neither a new size nor a move of the old bar may reach the content any more, so it stays at
    // 0.
    content->setHeight(50);
    f.area->verticalBar()->setValue(1);
    EXPECT_DOUBLE_EQ(content->y(), 0);
}

TEST(LuScrollAreaTest, OnlyTheAreaIsPaintedOfALongContent)
{
    AreaFixture f;
    f.content(150, 5000);
    f.area->verticalBar()->setValue(0.5);
    LuDibSurface surface;
    f.scene.draw(&surface);
    const LuRect inked = WidgetTestScene::inkedBounds(surface, WidgetTestScene::inked);
    // The rectangle's right and bottom are its last pixels: 20 + 200 - 1 = 219 and 30 + 100 - 1 =
    // 129. The content is 5000 high, so painting beyond the area would show here.
    EXPECT_EQ(inked, LuRect(20, 30, 219, 129));
    // The content's green shows inside, at the left of the area.
    const uint32_t green = WidgetTestScene::pixel(surface, 60, 80);
    EXPECT_EQ((green >> 8) & 0xFF, 128u);
    EXPECT_EQ(green & 0xFF, 0u);
}

TEST(LuScrollAreaTest, TheWheelOverAFocusedAreaScrollsThroughItsBar)
{
    AreaFixture f;
    LuGraphicsItem* content = f.content(100, 1000);
    f.scene.scene.setFocus(0);
    // The area's focus proxy is its vertical bar, as only that one is needed here, so a notch sent
    // to the scene ends up stepping the bar.
    f.scene.scene.setFocusItem(f.area, 0);
    LuMouseWheelEvent wheel;
    wheel.delta = -120;
    wheel.scenePos = LuPoint(60, 60);
    f.scene.scene.sendEvent(&wheel);
    EXPECT_NEAR(f.area->verticalBar()->value(), 0.1, 1e-9);
    // One notch is a tenth of the way: (100 - 1000) * 0.1 = -90.
    EXPECT_DOUBLE_EQ(content->y(), (100 - 1000) * 0.1);
}

TEST(LuScrollAreaTest, ABarTakenOutOfItsAreaNoLongerScrollsIt)
{
    WidgetTestScene scene;
    auto* area = new LuScrollArea(scene.root);
    area->resize(100, 100);
    auto* content = new LuGraphicsRectItem();
    content->resize(50, 500);
    area->setContentItem(content);
    LuScrollBar* bar = area->verticalBar();
    // The bar has to leave the area before the area is deleted, or it would be destroyed with it
    // as a child.
    bar->setParentItem(scene.root);
    delete area; // the content with it; the bar lives on
    // Setting and stepping the value would normally move the area's content. With the area gone
    // the bar must work on its own value alone, from 0.5 to 0.6.
    bar->setValue(0.5);
    bar->stepForward(0.1);
    EXPECT_NEAR(bar->value(), 0.6, 1e-9);
}
