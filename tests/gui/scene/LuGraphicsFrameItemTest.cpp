/*
 * Checks a frame item that stacks one picture layer per state and picks its current image from the
 * states switched on. Pictures go in through setImage, which makes the layer; the state setters
 * then show, hide or fade it. A picture with several frames also puts the item on the shared frame
 * timer, which calls nextFrame when a frame's time runs out. The fade and timer tests pump events
 * until a condition holds, while the others check the result directly after the call.
 */
#include "gui/scene/LuGraphicsFrameItem.h"

#include "base/LuByteArray.h"
#include "gui/animation/LuPropertyAnimation.h"
#include "gui/scene/LuFrameTimer.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A looping GIF of three 2 x 2 frames, red, green and blue, shown for 100, 0 and 300 ms.
const unsigned char s_framesGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
    0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
    0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00,
    0x21, 0xf9, 0x04, 0x00, 0x1e, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x80,
    0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x3b};

// Loads the picture from memory, so the tests need no image file. Each call decodes afresh, which
// gives a test its own picture to step.
LuImage framesGif()
{
    LuByteArray bytes;
    bytes.resize(int(sizeof(s_framesGif)));
    memcpy(bytes.data(), s_framesGif, sizeof(s_framesGif));
    return LuImage::fromBytes(bytes);
}

const LuColor kRed(255, 0, 0);
const LuColor kBlue(0, 0, 255);

// Returns null unless exactly one animation is attached, so a fade left running beside its
// replacement fails the caller's null check.
LuPropertyAnimation* onlyAnimation(LuGraphicsItem* item)
{
    if (item->animations().size() != 1)
        return nullptr;
    return objectCast<LuPropertyAnimation>(item->animations().front());
}

TEST(LuGraphicsFrameItemTest, StartsWithNoLayersAndTheHoverLayerFading)
{
    LuGraphicsFrameItem frame;
    EXPECT_EQ(frame.objectName(), LuString::fromUtf16(L"frameitem"));
    EXPECT_EQ(frame.frameFlags(), LuGraphicsFrameItem::LayersDrawCenter | LuGraphicsFrameItem::RepaintOnStateChange);
    // The mask holds one bit per layer index; here only the hover layer's bit is set, so the other
    // layers switch without a fade.
    EXPECT_EQ(frame.fadeMask(), 1u << LuGraphicsFrameItem::HoverLayer);
    for (int i = 0; i < LuGraphicsFrameItem::LayerCount; ++i)
        EXPECT_EQ(frame.layer(i), nullptr);
    EXPECT_TRUE(frame.currentImage().isNull());
}

TEST(LuGraphicsFrameItemTest, LayersFillTheFrameAndOnlyTheNormalOneStartsVisible)
{
    LuGraphicsFrameItem frame;
    frame.setGeometry(LuRectF(5, 5, 100, 40));
    frame.setMargins(LuMargins(3, 3, 3, 3));
    frame.setImage(LuGraphicsFrameItem::NormalLayer, painttest::solidImage(20, 10, kRed));
    frame.setImage(LuGraphicsFrameItem::PressedLayer, painttest::solidImage(20, 10, kBlue));
    LuGraphicsMarginsPixmapItem* normal = frame.layer(LuGraphicsFrameItem::NormalLayer);
    LuGraphicsMarginsPixmapItem* pressed = frame.layer(LuGraphicsFrameItem::PressedLayer);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(frame.layer(LuGraphicsFrameItem::HoverLayer), nullptr);
    // The frame sits at (5, 5) but the layer starts at (0, 0): layer geometry is in the frame's
    // own coordinates and covers its full size.
    EXPECT_EQ(normal->geometry(), LuRectF(0, 0, 100, 40));
    EXPECT_EQ(pressed->zValue(), 2);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(pressed->margins(), LuMargins(3, 3, 3, 3));
    EXPECT_TRUE(pressed->drawCenter());

    // Layers that already exist must follow a later resize, not only take the size they were made
    // with.
    frame.resize(60, 20);
    EXPECT_EQ(pressed->geometry(), LuRectF(0, 0, 60, 20));
}

TEST(LuGraphicsFrameItemTest, StateLayersSwitchAndThePictureFollowsTheState)
{
    const LuImage normal = painttest::solidImage(4, 4, kRed);
    const LuImage hover = painttest::solidImage(4, 4, LuColor(0, 255, 0));
    const LuImage pressed = painttest::solidImage(4, 4, kBlue);
    LuGraphicsFrameItem frame;
    frame.setImage(LuGraphicsFrameItem::NormalLayer, normal);
    frame.setImage(LuGraphicsFrameItem::HoverLayer, hover);
    frame.setImage(LuGraphicsFrameItem::PressedLayer, pressed);

    // Pressed wins over hovered, and hovered over normal. A state whose layer has no picture is
    // passed over, so focus alone still gives the normal picture.
    const struct {
        bool hovered, pressed, focused;
        LuImage expected;
    } cases[] = {
        {false, false, false, normal},
        {true, false, false, hover},
        {true, true, false, pressed},
        {false, false, true, normal}, // the focus layer has no picture
        {true, false, true, hover},
        {false, true, true, pressed},
    };
    // One frame runs through all rows, so each row also tests the change from the row before, such
    // as leaving pressed and hovered for focus alone.
    for (const auto& c : cases) {
        frame.setHovered(c.hovered);
        frame.setPressed(c.pressed);
        frame.setFocused(c.focused);
        EXPECT_EQ(frame.currentImage(), c.expected) << c.hovered << c.pressed << c.focused;
        // Only the pressed layer is compared with its state. The hover layer fades, and stays
        // visible while fading out, so its visibility would not match.
        EXPECT_EQ(frame.layer(LuGraphicsFrameItem::PressedLayer)->isVisible(), c.pressed);
    }
    EXPECT_TRUE(frame.layer(LuGraphicsFrameItem::NormalLayer)->isVisible()) << "never switched off";
}

TEST(LuGraphicsFrameItemTest, HoverFadesInAndAnEarlyLeaveFadesOutFromFullOpacity)
{
    LuGraphicsFrameItem frame;
    frame.setImage(LuGraphicsFrameItem::HoverLayer, painttest::solidImage(4, 4, kRed));
    LuGraphicsMarginsPixmapItem* layer = frame.layer(LuGraphicsFrameItem::HoverLayer);
    ASSERT_FALSE(layer->isVisible());

    frame.setHovered(true);
    EXPECT_TRUE(layer->isVisible());
    LuPropertyAnimation* fadeIn = onlyAnimation(layer);
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(fadeIn->propertyName(), LuString::fromUtf16(L"opacity"));
    EXPECT_EQ(fadeIn->duration(), 150);
    EXPECT_EQ(fadeIn->startValue().toDouble(), 0.0);
    EXPECT_EQ(fadeIn->endValue().toDouble(), 1.0);
    EXPECT_EQ(fadeIn->easingCurve().type(), 3);
    EXPECT_EQ(fadeIn->state(), LuAbstractAnimation::Running);

    // No events are pumped since the fade-in began, yet the fade-out is expected to start from 1.0
    // rather than from the opacity reached so far.
    frame.setHovered(false); // at once, well within the fade-in
    LuPropertyAnimation* fadeOut = onlyAnimation(layer);
    ASSERT_NE(fadeOut, nullptr);
    // The first animation is compared by address only, as it may be gone once the fade-out has
    // replaced it.
    EXPECT_NE(fadeOut, fadeIn);
    EXPECT_EQ(fadeOut->duration(), 380);
    EXPECT_EQ(fadeOut->startValue().toDouble(), 1.0);
    EXPECT_EQ(fadeOut->endValue().toDouble(), 0.0);
    EXPECT_TRUE(layer->isVisible()) << "fading out keeps the layer shown";

    // The animation leaves the layer's list when it ends. The limit of 2000 ms is well above the
    // 380 ms the fade takes.
    ASSERT_TRUE(painttest::pumpUntil([layer] { return layer->animations().empty(); }, 2000));
    EXPECT_EQ(layer->opacity(), 0.0);
    // The finished fade leaves the layer visible at opacity 0, so visibility alone doesn't tell
    // whether hover can be seen.
    EXPECT_TRUE(layer->isVisible());
}

TEST(LuGraphicsFrameItemTest, ColourIsFilledBehindTheLayers)
{
    LuGraphicsFrameItem frame;
    frame.resize(10, 10);
    LuBitmapSurface clear(LuPoint(10, 10));
    LuPainter clearPainter(&clear);
    // Without a colour or any layer, painting must leave the surface untouched.
    frame.paint(&clearPainter);
    EXPECT_EQ(painttest::countInked(clear), 0);

    frame.setColor(LuColor(0, 0, 255, 128));
    LuBitmapSurface filled(LuPoint(10, 10));
    LuPainter filledPainter(&filled);
    frame.paint(&filledPainter);
    // All 10 x 10 = 100 pixels count as inked although the colour is only half opaque.
    EXPECT_EQ(painttest::countInked(filled), 100);
}

// Counts the steps and passes each on to the base class, so the picture still advances as it would
// in a plain frame item.
class CountingFrameItem : public LuGraphicsFrameItem {
public:
    void nextFrame() override
    {
        ++steps;
        LuGraphicsFrameItem::nextFrame();
    }
    int steps = 0;
};

TEST(LuGraphicsFrameItemTest, ZeroDelayFramesAreSteppedOverAtOnce)
{
    const LuImage gif = framesGif();
    ASSERT_EQ(gif.frameCount(), 3);
    CountingFrameItem frame;
    frame.setImage(LuGraphicsFrameItem::NormalLayer, gif); // frame 0: 100 ms
    EXPECT_EQ(frame.steps, 0);
    EXPECT_EQ(LuFrameTimer::instance().remaining(&frame), 100);

    // The copy shares its active frame with the picture in the frame item: setting it here moves
    // the item's picture, and the item's step shows up in the copy.
    LuImage shown = frame.currentImage();
    shown.setActiveFrame(1); // 0 ms
    // Frame 1 lasts 0 ms, and registering with 0 would take the item off the timer and stop the
    // animation. The restart therefore steps once, to frame 2, and registers that frame's 300 ms.
    frame.restartFrameAnimation();
    EXPECT_EQ(frame.steps, 1);
    EXPECT_EQ(shown.activeFrame(), 2);
    EXPECT_EQ(LuFrameTimer::instance().remaining(&frame), 300);

    frame.setImage(LuGraphicsFrameItem::NormalLayer, painttest::solidImage(2, 2, kRed));
    EXPECT_FALSE(LuFrameTimer::instance().contains(&frame)) << "a single frame needs no timer";
}

TEST(LuGraphicsFrameItemTest, MultiFramePicturesStepOnTheTimer)
{
    CountingFrameItem frame;
    frame.setImage(LuGraphicsFrameItem::NormalLayer, framesGif());
    // The first step is due after 100 ms. It reaches frame 1, which lasts 0 ms, so the item goes
    // straight on to frame 2 and rests there for 300 ms.
    ASSERT_TRUE(painttest::pumpUntil([&frame] { return frame.steps >= 1; }, 2000));
    EXPECT_EQ(frame.currentImage().activeFrame(), 2) << "frame 1 shows for no time";
}

TEST(LuGraphicsFrameItemTest, DyingFrameLeavesTheTimer)
{
    // Keeps the address past the item's lifetime. The test uses it only to ask the timer about the
    // entry and does not dereference it.
    const LuGraphicsFrameItem* gone = nullptr;
    {
        LuGraphicsFrameItem frame;
        frame.setImage(LuGraphicsFrameItem::NormalLayer, framesGif());
        ASSERT_TRUE(LuFrameTimer::instance().contains(&frame));
        gone = &frame;
    }
    EXPECT_FALSE(LuFrameTimer::instance().contains(gone));
}

TEST(LuGraphicsFrameItemTest, ALayerMadeWhileItsStateIsOnShowsAtOnce)
{
    const struct {
        const char* name;
        int layer;
        // A pointer to the setter lets one loop body switch each state on and off.
        void (LuGraphicsFrameItem::*set)(bool);
    } cases[] = {
        {"hover", LuGraphicsFrameItem::HoverLayer, &LuGraphicsFrameItem::setHovered},
        {"pressed", LuGraphicsFrameItem::PressedLayer, &LuGraphicsFrameItem::setPressed},
        {"focus", LuGraphicsFrameItem::FocusLayer, &LuGraphicsFrameItem::setFocused},
        {"disabled", LuGraphicsFrameItem::DisabledLayer, &LuGraphicsFrameItem::setDisabled},
    };
    // The layer is made by its picture, or made earlier without one and so missed the switch.
    for (bool madeEmptyFirst : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (madeEmptyFirst ? ", made empty first" : ""));
        LuGraphicsFrameItem frame;
        frame.resize(8, 8);
        if (madeEmptyFirst)
            frame.setImage(c.layer, LuImage());
        (frame.*c.set)(true);
        // The state is already on when the picture arrives, so the layer must appear at full
        // opacity. Even the hover layer, which fades when its state changes, gets no animation
        // here.
        frame.setImage(c.layer, painttest::solidImage(8, 8, kBlue));
        LuGraphicsMarginsPixmapItem* layer = frame.layer(c.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(layer->opacity(), 1.0);
        EXPECT_TRUE(layer->animations().empty()) << "nothing to fade in: the state was already on";
        frame.setImage(LuGraphicsFrameItem::ExtraLayer, painttest::solidImage(8, 8, kRed));
        EXPECT_FALSE(frame.layer(LuGraphicsFrameItem::ExtraLayer)->isVisible()) << "tied to no state";

        (frame.*c.set)(false);
        // The hover layer is left out because switching hover off starts a fade-out, during which
        // the layer stays visible.
        if (c.layer != LuGraphicsFrameItem::HoverLayer) {
            EXPECT_FALSE(layer->isVisible());
        }
    }
}

TEST(LuGraphicsFrameItemTest, DisabledShowsItsLayerAboveTheOthersAndComesFirst)
{
    const LuImage hover = painttest::solidImage(4, 4, kRed);
    const LuImage disabled = painttest::solidImage(4, 4, kBlue);
    LuGraphicsFrameItem frame;
    frame.setImage(LuGraphicsFrameItem::HoverLayer, hover);
    frame.setImage(LuGraphicsFrameItem::DisabledLayer, disabled);
    // Both states stay on for the rest of the test, so the disabled picture has to win over them,
    // and they decide again once disabled is switched off.
    frame.setHovered(true);
    frame.setPressed(true);
    EXPECT_EQ(frame.currentImage(), hover) << "the pressed layer has no picture";
    frame.setDisabled(true);
    EXPECT_EQ(frame.frameFlags() & LuGraphicsFrameItem::Disabled, LuGraphicsFrameItem::Disabled);
    EXPECT_EQ(frame.currentImage(), disabled);
    EXPECT_TRUE(frame.layer(LuGraphicsFrameItem::DisabledLayer)->isVisible());
    // The higher z value puts the disabled layer on top of the hover layer, which is still shown
    // beneath it.
    EXPECT_GT(frame.layer(LuGraphicsFrameItem::DisabledLayer)->zValue(),
              frame.layer(LuGraphicsFrameItem::HoverLayer)->zValue());
    frame.setDisabled(false);
    EXPECT_FALSE(frame.layer(LuGraphicsFrameItem::DisabledLayer)->isVisible());
    EXPECT_EQ(frame.currentImage(), hover);
}

} // namespace
