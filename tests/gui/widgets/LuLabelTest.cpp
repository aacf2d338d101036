/*
 * Checks a label and a picture widget that both size themselves to their content plus two pixels
 * on each side. Most tests use a widget without a scene and read its geometry right after setting
 * the content. The click test and the drawing test need a scene: one to see that the event reaches
 * the root below the label, the other to compare rendered pixels.
 */
#include "gui/widgets/LuImageWidget.h"
#include "gui/widgets/LuLabel.h"

#include "gui/resource/LuImage.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

} // namespace

TEST(LuLabelTest, TakesNoFocusNoHoverAndNoButton)
{
    LuLabel label;
    EXPECT_EQ(label.objectName(), text(L"label"));
    EXPECT_FALSE(label.testFlag(LuGraphicsItem::ItemIsFocusable | LuGraphicsItem::ItemAcceptsHoverEvents
                                | LuGraphicsItem::ItemStopsClickFocusPropagation
                                | LuGraphicsItem::ItemStopsEventPropagation));
    EXPECT_EQ(label.focusPolicy(), 0);
    // Accepting no button is what lets a press pass through to the item below, as the click test
    // shows.
    EXPECT_EQ(label.acceptedMouseButtons(), 0u);
    ASSERT_NE(label.textItem(), nullptr);
    EXPECT_EQ(label.textItem()->objectName(), text(L"text"));
    EXPECT_EQ(label.textItem()->parentItem(), &label);
}

TEST(LuLabelTest, MeasuresItsTextPlusTwoOnEverySide)
{
    // The empty string is included because the label must still have a valid size, the text item's
    // measure plus the margins.
    for (const wchar_t* s : {L"Hello, label", L"", L"W", L"已成功卸载Velora"}) {
        SCOPED_TRACE(testing::Message() << "text of length " << wcslen(s));
        LuLabel label;
        label.setPos(5, 6);
        label.setText(text(s));
        const LuRectF measured = label.textItem()->boundingRect();
        // Two pixels on each side add 4 both ways: a text of 80 by 15 gives a label of 84 by 19.
        // The position set earlier must survive the resize.
        EXPECT_EQ(label.rect(), LuRectF(0, 0, measured.width + 4, measured.height + 4));
        EXPECT_EQ(label.pos(), LuPointF(5, 6));
        EXPECT_EQ(label.text(), text(s));
        // Centred: two pixels in from the left and the top.
        EXPECT_DOUBLE_EQ(label.textItem()->x(), 2);
        EXPECT_DOUBLE_EQ(label.textItem()->y(), 2);
    }
    // The same label gets a shorter text, to show that it shrinks as well as grows.
    LuLabel label;
    label.setText(text(L"a much longer line of text"));
    const double wide = label.width();
    label.setText(text(L"short"));
    EXPECT_LT(label.width(), wide);
}

TEST(LuLabelTest, AClickOnALabelReachesWhatLiesBelow)
{
    WidgetTestScene scene;
    auto* label = new LuLabel(scene.root);
    label->setText(text(L"click me"));
    label->setPos(20, 20);
    // Five pixels in from the label's corner at (20, 20), so the label lies between the pointer
    // and the root whose recorder is asked.
    scene.click(LuPoint(25, 25));
    EXPECT_TRUE(scene.recorder->saw(LuMouseDownEvent::staticClassRecord()));
    EXPECT_TRUE(scene.recorder->saw(LuMouseUpEvent::staticClassRecord()));
}

TEST(LuImageWidgetTest, ANewWidgetHasTheEditFrameAndNoPicture)
{
    LuImageWidget widget;
    EXPECT_EQ(widget.objectName(), text(L"imagewidget"));
    EXPECT_EQ(widget.background()->objectName(), text(L"background"));
    EXPECT_EQ(widget.background()->margins(), LuMargins(6, 6, 6, 6));
    EXPECT_EQ(widget.imageItem(), nullptr);
    const struct {
        int state;
        const wchar_t* name;
    } pictures[] = {
        {LuWidgetItem::StateNormal, L"lugui:edit_normal.png"},
        {LuWidgetItem::StateHover, L"lugui:edit_hover.png"},
        {LuWidgetItem::StatePressed, L"lugui:edit_pressdown.png"},
        {LuWidgetItem::StateFocus, L"lugui:edit_focus.png"},
        {LuWidgetItem::StateDisabled, L"lugui:edit_disable.png"},
    };
    for (const auto& p : pictures) {
        // The background keeps a layer for each widget state, so the pictures can be checked
        // without bringing the widget into those states.
        LuGraphicsMarginsPixmapItem* layer = widget.background()->layer(p.state);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->image(), LuImage(text(p.name)));
        EXPECT_FALSE(layer->image().isNull());
    }
}

TEST(LuImageWidgetTest, FitsAroundThePictureWithTwoPixelsEachSide)
{
    LuImageWidget widget;
    widget.setPos(30, 40);
    widget.setImage(text(L"lugui:head.png"));
    ASSERT_NE(widget.imageItem(), nullptr);
    EXPECT_EQ(widget.imageItem()->objectName(), text(L"image"));
    // The picture is 40 by 40; with two pixels on each side the widget becomes 44 by 44.
    EXPECT_EQ(widget.rect(), LuRectF(0, 0, 44, 44));
    EXPECT_EQ(widget.imageItem()->geometry(), LuRectF(2, 2, 40, 40));
    EXPECT_EQ(widget.pos(), LuPointF(30, 40));
    EXPECT_EQ(widget.background()->geometry(), LuRectF(0, 0, 44, 44));

    LuGraphicsPixmapItem* first = widget.imageItem();
    widget.setImage(text(L"lugui:icon.png")); // 16x16
    // A second picture goes into the existing item, so a pointer to it stays usable across
    // setImage.
    EXPECT_EQ(widget.imageItem(), first);
    EXPECT_EQ(widget.rect(), LuRectF(0, 0, 20, 20));
    EXPECT_EQ(widget.imageItem()->geometry(), LuRectF(2, 2, 16, 16));
}

TEST(LuImageWidgetTest, APictureThatDoesNotLoadShowsNothing)
{
    LuImageWidget widget;
    widget.setImage(text(L"lugui:no_such_picture.png"));
    // The item is created even though the picture is null. It takes no room, so only the margins
    // remain: 2 + 2 = 4 each way.
    ASSERT_NE(widget.imageItem(), nullptr);
    EXPECT_TRUE(widget.imageItem()->image().isNull());
    EXPECT_EQ(widget.rect(), LuRectF(0, 0, 4, 4));
}

TEST(LuImageWidgetTest, DrawsThePictureInsideTheFrameTwoPixelsIn)
{
    // The same frame with and without the picture: they differ only where the picture lies.
    LuDibSurface plain, pictured;
    for (LuDibSurface* surface : {&plain, &pictured}) {
        // A new scene for each surface, so the two drawings share no items.
        WidgetTestScene scene;
        auto* widget = new LuImageWidget(scene.root);
        widget->setImage(text(surface == &pictured ? L"lugui:head.png" : L"lugui:no_such_picture.png"));
        // Without this the widget with no picture would be 4 by 4 and the two frames would differ.
        widget->resize(44, 44);
        widget->setPos(10, 10);
        scene.draw(surface);
    }
    ASSERT_EQ(plain.width(), pictured.width());
    // Grows to enclose every differing pixel. The first one replaces this start value instead of
    // being united with it.
    LuRect changed(0, 0, -1, -1);
    bool any = false;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (WidgetTestScene::pixel(plain, x, y) == WidgetTestScene::pixel(pictured, x, y))
                continue;
            changed = any ? changed.united(LuRect(x, y, x, y)) : LuRect(x, y, x, y);
            any = true;
        }
    }
    // Without a single difference the bounds below would say nothing about the picture.
    ASSERT_TRUE(any);
    // The widget stands at 10 and the picture two pixels in, at 12. Edges are inclusive, so 40
    // pixels end at 12 + 40 - 1 = 51.
    EXPECT_GE(changed.left, 12);
    EXPECT_GE(changed.top, 12);
    EXPECT_LE(changed.right, 51);
    EXPECT_LE(changed.bottom, 51);
    // The whole widget, frame included, covers 44 pixels from 10 to 53.
    EXPECT_EQ(WidgetTestScene::inkedBounds(pictured, WidgetTestScene::inked), LuRect(10, 10, 53, 53));
}
