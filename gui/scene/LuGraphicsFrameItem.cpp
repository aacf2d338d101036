/*
 * Shows a widget background as a stack of picture layers, created on demand and anchored to fill
 * the item. The state setters go through switchState, which flips a flag bit and then shows, hides
 * or fades the matching layer. currentImage picks the picture of the highest-ranking active state,
 * and restartFrameAnimation and nextFrame step its frames with the help of LuFrameTimer. paint
 * itself adds only the background colour.
 */
#include "gui/scene/LuGraphicsFrameItem.h"

#include "gui/animation/LuEasingCurve.h"
#include "gui/animation/LuPropertyAnimation.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuFrameTimer.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuPainter.h"

LU_DEFINE_CLASS(LuGraphicsFrameItem, LuGraphicsItem, "GFRM")

LuGraphicsFrameItem::LuGraphicsFrameItem(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuGraphicsItem(parent, scene)
{
    setObjectName(LuString::fromUtf16(L"frameitem"));
}

LuGraphicsFrameItem::~LuGraphicsFrameItem()
{
    // The timer's map is keyed by raw pointers, so a dying item has to take its entry out.
    LuFrameTimer::instance().removeItem(this);
}

LuGraphicsMarginsPixmapItem* LuGraphicsFrameItem::layer(int index) const
{
    return index >= 0 && index < LayerCount ? m_layers[index] : nullptr;
}

LuGraphicsMarginsPixmapItem* LuGraphicsFrameItem::ensureLayer(int index)
{
    if (index < 0 || index >= LayerCount)
        return nullptr;
    if (m_layers[index])
        return m_layers[index];
    auto* layer = new LuGraphicsMarginsPixmapItem(this);
    if (!layer)
        return nullptr;
    // The index serves as z value, so a higher layer covers a lower one whatever order they are
    // created in.
    layer->setZValue(index);
    layer->anchors()->setFill(this);
    layer->setMargins(m_margins);
    layer->setDrawCenter((m_frameFlags & LayersDrawCenter) != 0);
    // A state that is already on shows its new layer at once, without a fade.
    if (index != NormalLayer)
        layer->setVisible((m_frameFlags & stateBitOf(index)) != 0);
    m_layers[index] = layer;
    return layer;
}

void LuGraphicsFrameItem::setImage(int index, const LuImage& image)
{
    LuGraphicsMarginsPixmapItem* target = ensureLayer(index);
    if (!target)
        return;
    // Has to be read before setImage replaces the picture.
    const bool hadPicture = !target->image().isNull();
    target->setImage(image);
    // A layer without a picture missed its state's switches: it shows what the state says now.
    if (index != NormalLayer && !hadPicture && !image.isNull()) {
        // An earlier fade-out may have left the layer at opacity 0.
        target->setOpacity(1.0);
        target->setVisible((m_frameFlags & stateBitOf(index)) != 0);
    }
    restartFrameAnimation();
    update();
}

void LuGraphicsFrameItem::setImageName(int index, const LuString& name)
{
    setImage(index, LuImage(name));
}

void LuGraphicsFrameItem::setMargins(const LuMargins& margins)
{
    m_margins = margins;
    for (LuGraphicsMarginsPixmapItem* layer : m_layers) {
        if (layer)
            layer->setMargins(margins);
    }
    update();
}

void LuGraphicsFrameItem::setColor(const LuColor& color)
{
    m_color = color;
    update();
}

void LuGraphicsFrameItem::setRepaintOnStateChange(bool on)
{
    m_frameFlags = on ? (m_frameFlags | RepaintOnStateChange) : (m_frameFlags & ~RepaintOnStateChange);
}

void LuGraphicsFrameItem::setHovered(bool on)
{
    switchState(Hovered, HoverLayer, on);
}

void LuGraphicsFrameItem::setPressed(bool on)
{
    switchState(Pressed, PressedLayer, on);
}

void LuGraphicsFrameItem::setFocused(bool on)
{
    switchState(Focused, FocusLayer, on);
}

void LuGraphicsFrameItem::setDisabled(bool on)
{
    switchState(Disabled, DisabledLayer, on);
}

uint8_t LuGraphicsFrameItem::stateBitOf(int layerIndex)
{
    switch (layerIndex) {
    case HoverLayer: return Hovered;
    case PressedLayer: return Pressed;
    case FocusLayer: return Focused;
    case DisabledLayer: return Disabled;
    // ExtraLayer ends up here as well: the 0 makes the visibility tests in ensureLayer and
    // setImage false, so it starts hidden.
    default: return 0;
    }
}

void LuGraphicsFrameItem::switchState(uint8_t bit, int layerIndex, bool on)
{
    // An unchanged state stops here, so repeated hover calls do not start the fade again.
    if (((m_frameFlags & bit) != 0) == on)
        return;
    // The flag changes before restartFrameAnimation, which chooses the picture from the flags.
    m_frameFlags = on ? (m_frameFlags | bit) : (m_frameFlags & ~bit);
    restartFrameAnimation();
    if (m_frameFlags & RepaintOnStateChange)
        update();

    LuGraphicsMarginsPixmapItem* target = layer(layerIndex);
    if (!target || target->image().isNull())
        return;
    // The mask has one bit per layer index, not per state flag. Its default, 1 << HoverLayer, is
    // 2, so hover fades, while pressed tests 1 << 2 = 4 and switches at once.
    if (!(m_fadeMask & (1u << layerIndex))) {
        target->setVisible(on);
        return;
    }
    // A fade replaces any fade still running; a faded-out layer stays visible at opacity 0.
    target->setVisible(true);
    target->stopAnimations();
    auto* fade = new LuPropertyAnimation();
    if (!fade)
        return;
    fade->setTargetItem(target);
    // This is the name LuGraphicsItem::registerProperties binds to setOpacity.
    fade->setPropertyName(LuString::fromUtf16(L"opacity"));
    fade->setStartValue(LuVariant(on ? 0.0 : 1.0));
    fade->setEndValue(LuVariant(on ? 1.0 : 0.0));
    fade->setDuration(on ? kFadeInMs : kFadeOutMs);
    fade->setEasingCurve(LuEasingCurve(kFadeEasing));
    fade->start(LuAbstractAnimation::DeleteWhenStopped);
}

LuImage LuGraphicsFrameItem::currentImage() const
{
    auto imageOf = [this](int index) {
        LuGraphicsMarginsPixmapItem* l = layer(index);
        return l ? l->image() : LuImage();
    };
    // The array order is the ranking. With Pressed and Hovered both on but no pressed picture, the
    // loop moves on and returns the hover picture.
    const struct {
        uint8_t bit;
        int layer;
    } states[] = {{Disabled, DisabledLayer}, {Pressed, PressedLayer}, {Focused, FocusLayer}, {Hovered, HoverLayer}};
    for (const auto& state : states) {
        if (!(m_frameFlags & state.bit))
            continue;
        LuImage image = imageOf(state.layer);
        if (!image.isNull())
            return image;
    }
    return imageOf(NormalLayer);
}

void LuGraphicsFrameItem::restartFrameAnimation()
{
    LuImage image = currentImage();
    if (image.isNull())
        return;
    // A still picture drops the countdown that an animated state may have left in the timer.
    if (image.frameCount() < 2) {
        LuFrameTimer::instance().removeItem(this);
        return;
    }
    if (image.currentFrameDelay() > 0)
        LuFrameTimer::instance().registerItem(this, image.currentFrameDelay());
    else
        nextFrame(); // steps over every frame that shows for no time
}

void LuGraphicsFrameItem::nextFrame()
{
    LuImage image = currentImage();
    const int count = image.frameCount();
    if (count <= 1)
        return;
    // A frame that shows for no time would leave the timer and stop the animation there.
    for (int i = 0; i < count; ++i) {
        // Each frame is tried at most once, so a picture whose delays are all 0 still ends the
        // loop. With 4 frames and frame 3 active, the first try is (3 + 1) % 4 = 0.
        image.setActiveFrame((image.activeFrame() + 1) % count);
        if (image.currentFrameDelay() > 0)
            break;
    }
    // If no frame has a delay, this registers 0 and so takes the item off the timer.
    LuFrameTimer::instance().registerItem(this, image.currentFrameDelay());
    update();
}

void LuGraphicsFrameItem::paint(LuPainter* painter)
{
    if (m_color.alpha != 0)
        painter->fillRect(LuRectF(rect().toRect()), m_color);
}
