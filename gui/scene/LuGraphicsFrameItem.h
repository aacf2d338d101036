#pragma once

#include "gui/resource/LuImage.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuMargins.h"

#include <cstdint>

class LuGraphicsMarginsPixmapItem;

// Background of widgets and windows: one nine-part picture layer per visual state, stacked
// by z, with the hover layer fading in and out; multi-frame pictures step on the frame timer.
class LuGraphicsFrameItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    enum FrameFlag : uint8_t {
        Disabled = 0x1,
        Hovered = 0x2,
        Pressed = 0x4,
        Focused = 0x8,
        LayersDrawCenter = 0x10,
        RepaintOnStateChange = 0x20,
    };
    enum Layer : int {
        NormalLayer = 0,
        HoverLayer = 1,
        PressedLayer = 2,
        FocusLayer = 3,
        DisabledLayer = 4,
        ExtraLayer = 5,
        LayerCount = 6,
    };
    static constexpr int kFadeInMs = 150;
    static constexpr int kFadeOutMs = 380;
    static constexpr int kFadeEasing = 3;

    explicit LuGraphicsFrameItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuGraphicsFrameItem() override;

    void setImage(int layer, const LuImage& image);
    void setImageName(int layer, const LuString& name);
    // The layer of that index, or none while it has no picture yet.
    LuGraphicsMarginsPixmapItem* layer(int index) const;

    const LuMargins& margins() const { return m_margins; }
    void setMargins(const LuMargins& margins);
    const LuColor& color() const { return m_color; }
    void setColor(const LuColor& color);
    uint32_t fadeMask() const { return m_fadeMask; }
    void setFadeMask(uint32_t mask) { m_fadeMask = mask; }
    uint8_t frameFlags() const { return m_frameFlags; }
    void setRepaintOnStateChange(bool on);

    void setHovered(bool on);
    void setPressed(bool on);
    void setFocused(bool on);
    // Shows the disabled layer, which stacks above every other state's.
    void setDisabled(bool on);

    // The picture of the state shown now: disabled, pressed, focused, hovered, else normal.
    LuImage currentImage() const;
    void restartFrameAnimation();
    virtual void nextFrame();

    void paint(LuPainter* painter) override;

private:
    LuGraphicsMarginsPixmapItem* ensureLayer(int index);
    void switchState(uint8_t bit, int layerIndex, bool on);
    // The state bit a layer shows; 0 for the normal and the extra layer.
    static uint8_t stateBitOf(int layerIndex);

    uint8_t m_frameFlags = LayersDrawCenter | RepaintOnStateChange;
    LuMargins m_margins;
    LuColor m_color = LuColor(0, 0, 0, 0);
    uint32_t m_fadeMask = 1u << HoverLayer;
    LuGraphicsMarginsPixmapItem* m_layers[LayerCount] = {};
};
