/*
 * Checks a push button's pictures, the layout of its icon and text, its shift while pressed and
 * its clicks. The fixture puts one button into a scene, and the tests drive it with simulated
 * mouse events, then read item geometry or the bounds of the drawn pixels. Icon and text live in a
 * content item that moves by the press offset and must return however the press ends. Tests that
 * measure drawn content first remove the state pictures, whose pixels would hide the movement.
 */
#include "gui/widgets/LuPushButton.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuAnchors.h"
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

LuImage layerImage(LuPushButton* button, int state)
{
    LuGraphicsMarginsPixmapItem* layer = button->background()->layer(state);
    // A null image stands in for a missing layer, so that the comparison fails instead of the call
    // crashing.
    return layer ? layer->image() : LuImage();
}

class ClickCounter : public LuSlotTarget {
public:
    void onClicked(LuGraphicsItem* owner, LuEvent*)
    {
        ++clicks;
        lastOwner = owner;
    }
    int clicks = 0;
    LuGraphicsItem* lastOwner = nullptr;
};

// A button at (20, 30) under the scene's recording root.
class LuPushButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new LuPushButton(world.root);
        button->setPos(20, 30);
    }

    LuRect inkedBounds()
    {
        world.draw(&dib);
        // An inclusive rectangle in scene coordinates; when nothing is drawn it is empty, (0, 0,
        // -1, -1).
        return WidgetTestScene::inkedBounds(dib, WidgetTestScene::inked);
    }

    // Only the content draws: every state picture is a name that resolves to nothing.
    void dropStatePictures()
    {
        for (int state = LuWidgetItem::StateNormal; state <= LuWidgetItem::StateDisabled; ++state)
            button->setStateImage(state, text(L"lugui:no_such_picture.png"));
    }

    WidgetTestScene world;
    LuDibSurface dib;
    LuPushButton* button = nullptr;
};

TEST_F(LuPushButtonTest, ANewButtonIs60By20AndShowsTheFourWordPictures)
{
    EXPECT_EQ(button->objectName(), text(L"pushButton"));
    EXPECT_EQ(button->rect(), LuRectF(0, 0, 60, 20));
    EXPECT_EQ(button->background()->margins(), LuMargins(3, 3, 3, 3));
    EXPECT_EQ(layerImage(button, LuWidgetItem::StateNormal), LuImage("lugui:btn_4word_normal.png"));
    EXPECT_EQ(layerImage(button, LuWidgetItem::StateHover), LuImage("lugui:btn_4word_hover.png"));
    EXPECT_EQ(layerImage(button, LuWidgetItem::StatePressed), LuImage("lugui:btn_4word_pushed.png"));
    // Without this, the comparisons above could pass with null images on both sides.
    EXPECT_FALSE(layerImage(button, LuWidgetItem::StateNormal).isNull());
    EXPECT_EQ(button->pressOffset(), LuPointF(1, 1));
    ASSERT_NE(button->content(), nullptr);
    EXPECT_EQ(button->content()->geometry(), LuRectF(0, 0, 60, 20));
    // Icon and text items do not exist until they are set, so callers must expect null here.
    EXPECT_EQ(button->icon(), nullptr);
    EXPECT_EQ(button->textItem(), nullptr);
    EXPECT_TRUE(button->isHorizontal());
    // The whole button with inclusive edges: 20 + 60 - 1 = 79 and 30 + 20 - 1 = 49.
    EXPECT_EQ(inkedBounds(), LuRect(20, 30, 79, 49));
}

TEST_F(LuPushButtonTest, ANormalImageSizesTheButtonAndANameOfNothingKeepsTheSize)
{
    button->setNormalImage(text(L"uninstall:button_normal.png"));
    // Button and content both take the picture's 37x30, and the drawn area ends at 20 + 37 - 1 =
    // 56 and 30 + 30 - 1 = 59.
    EXPECT_EQ(button->rect(), LuRectF(0, 0, 37, 30));
    EXPECT_EQ(button->content()->geometry(), LuRectF(0, 0, 37, 30));
    EXPECT_EQ(inkedBounds(), LuRect(20, 30, 56, 59));

    button->setNormalImage(text(L"uninstall:no_such_picture.png"));
    EXPECT_EQ(button->rect(), LuRectF(0, 0, 37, 30));
    // The size stays, but the picture does not: the old one is gone from the layer.
    EXPECT_TRUE(layerImage(button, LuWidgetItem::StateNormal).isNull());
    dropStatePictures();
    button->setIcon(text(L"uninstall:no_such_icon.png"));
    EXPECT_EQ(button->rect(), LuRectF(0, 0, 37, 30));
    EXPECT_EQ(inkedBounds(), LuRect(0, 0, -1, -1)) << "nothing to draw";
}

TEST_F(LuPushButtonTest, PressingShiftsTheTextOnePixelRightAndDownUntilRelease)
{
    dropStatePictures();
    button->setText(text(L"OK"));
    const LuRect normal = inkedBounds();
    ASSERT_FALSE(normal.isEmpty());

    world.press(LuPoint(40, 40));
    // The content moves by pressOffset() and keeps its size; the button itself stays where it is.
    EXPECT_EQ(button->content()->geometry(), LuRectF(1, 1, 60, 20));
    EXPECT_EQ(inkedBounds(), normal.translated(1, 1));
    world.release(LuPoint(40, 40));
    EXPECT_EQ(button->content()->geometry(), LuRectF(0, 0, 60, 20));
    EXPECT_EQ(inkedBounds(), normal);
}

TEST_F(LuPushButtonTest, IconAndTextSitSideBySideOrStacked)
{
    button->resize(100, 40);
    button->setIcon(text(L"lugui:checkbox_default_normal.png"));
    button->setText(text(L"Go"));
    LuGraphicsPixmapItem* icon = button->icon();
    LuGraphicsSimpleTextItem* label = button->textItem();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(icon->objectName(), text(L"icon"));
    EXPECT_EQ(label->objectName(), text(L"text"));
    EXPECT_EQ(icon->parentItem(), button->content());
    ASSERT_GT(icon->width(), 0);
    ASSERT_GT(label->width(), 0);

    // The arguments are the space before the icon, the gap between icon and text, and the space
    // after the text, along the layout's direction.
    button->setContentMargins(2, 3, 4);
    EXPECT_EQ(icon->x(), 2);
    EXPECT_EQ(label->x(), 2 + icon->width() + 3);
    // 20 is half the button's height of 40. The tolerance of 1 allows for placement on whole
    // pixels.
    EXPECT_NEAR(icon->y() + icon->height() / 2, 20, 1);
    EXPECT_NEAR(label->y() + label->height() / 2, 20, 1);
    button->adjustSizeToContent();
    // With an icon 16 wide and a label 18 wide, say, this is 2 + 16 + 3 + 18 + 4 = 43. The height,
    // across the direction, is left alone.
    EXPECT_EQ(button->width(), 2 + icon->width() + 3 + label->width() + 4);
    EXPECT_EQ(button->height(), 40);

    button->setHorizontal(false);
    // Given again after the change of direction; the same three values now count from the top
    // down.
    button->setContentMargins(5, 6, 0);
    EXPECT_EQ(icon->y(), 5);
    EXPECT_EQ(label->y(), 5 + icon->height() + 6);
    // Compared with the current width, which the adjustment above has changed from 100.
    EXPECT_NEAR(label->x() + label->width() / 2, button->width() / 2, 1);
    button->adjustSizeToContent();
    EXPECT_EQ(button->height(), 5 + icon->height() + 6 + label->height());
}

TEST_F(LuPushButtonTest, TextOnlyIsCentredAndAdjustingToItChangesNothing)
{
    button->setIcon(text(L"lugui:checkbox_default_normal.png"));
    button->setTextOnly();
    // The icon set just before is removed, so the text can take the middle of the button.
    EXPECT_EQ(button->icon(), nullptr);
    button->setText(text(L"OK"));
    LuGraphicsSimpleTextItem* label = button->textItem();
    ASSERT_NE(label, nullptr);
    // 30 and 10 are the halves of 60 and 20, in the button's own coordinates.
    EXPECT_NEAR(label->x() + label->width() / 2, 30, 1);
    EXPECT_NEAR(label->y() + label->height() / 2, 10, 1);

    button->setContentMargins(2, 3, 4); // needs an icon as well
    button->adjustSizeToContent();
    // With text alone, the margins have no effect and the button does not shrink to its label.
    EXPECT_EQ(button->rect(), LuRectF(0, 0, 60, 20));
}

TEST_F(LuPushButtonTest, EachClickReachesTheClickedReceiverOnce)
{
    ClickCounter counter;
    button->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &counter, &ClickCounter::onClicked);
    world.click(LuPoint(40, 40));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.lastOwner, button);
    world.press(LuPoint(40, 40));
    // The button covers x 20 to 79 and y 30 to 49, so this point is well outside.
    world.release(LuPoint(250, 150)); // released elsewhere: no click
    world.click(LuPoint(45, 45));
    // Two and not three; the abandoned press also did not spoil the click that followed it.
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(LuPushButtonTest, ContentPressedDownGoesBackWhenThePressEndsWithoutARelease)
{
    dropStatePictures();
    button->setText(text(L"OK"));
    const LuRect normal = inkedBounds();
    ASSERT_FALSE(normal.isEmpty());
    const struct {
        // Plain function pointers are enough here, as the lambdas capture nothing and get the
        // button as an argument.
        const char* what;
        void (*interrupt)(LuPushButton*);
        void (*restore)(LuPushButton*);
    } cases[] = {
        {"disabled while pressed", [](LuPushButton* b) { b->setEnabled(false); },
         [](LuPushButton* b) { b->setEnabled(true); }},
        {"hidden while pressed", [](LuPushButton* b) { b->setVisible(false); },
         [](LuPushButton* b) { b->setVisible(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.press(LuPoint(40, 40));
        // Proves that the content was really down, or its return below would mean nothing.
        ASSERT_EQ(button->content()->geometry(), LuRectF(1, 1, 60, 20));
        c.interrupt(button);
        // The release comes while the button is still disabled or hidden, so it cannot be what
        // puts the content back.
        world.release(LuPoint(40, 40));
        c.restore(button);
        EXPECT_EQ(button->state(), LuWidgetItem::StateNormal);
        EXPECT_EQ(button->content()->geometry(), LuRectF(0, 0, 60, 20));
        // The pixels have to match the drawing from before the first press, so no shift builds up
        // from case to case.
        EXPECT_EQ(inkedBounds(), normal);
    }
}

TEST_F(LuPushButtonTest, LeavingAndComingBackWhilePressedStillClicksOnce)
{
    ClickCounter counter;
    button->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &counter, &ClickCounter::onClicked);
    world.press(LuPoint(40, 40));
    // Out of the button and back in with the mouse still down: the press is kept, and the release
    // over the button completes it.
    world.mouse<LuMouseMoveEvent>(LuPoint(250, 150));
    world.mouse<LuMouseMoveEvent>(LuPoint(41, 41));
    world.release(LuPoint(41, 41));
    EXPECT_EQ(counter.clicks, 1);
    // Leaving and returning must not apply the press offset twice or leave it behind.
    EXPECT_EQ(button->content()->geometry(), LuRectF(0, 0, 60, 20));
}

} // namespace
