#pragma once

#include "gui/resource/LuImage.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuMargins.h"

// A nine-part picture stretched to any size: corners unscaled, edges tiled, the middle
// stretched (or left out).
class LuGraphicsMarginsPixmapItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    explicit LuGraphicsMarginsPixmapItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);

    const LuImage& image() const { return m_image; }
    // Resizes the item to the picture.
    void setImage(const LuImage& image);
    void setImageName(const LuString& name);
    const LuMargins& margins() const { return m_margins; }
    void setMargins(const LuMargins& margins);
    bool drawCenter() const { return m_drawCenter; }
    void setDrawCenter(bool on);
    void paint(LuPainter* painter) override;

    // The part of the picture drawn stretched into the middle of target, and where it goes.
    static void centerRects(const LuRect& target, const LuPoint& imageSize, const LuMargins& margins,
                            LuRect* centerTarget, LuRect* centerSource);

private:
    LuMargins m_margins;
    LuImage m_image;
    bool m_drawCenter = true;
};
