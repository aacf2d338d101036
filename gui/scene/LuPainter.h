#pragma once

#include "gui/core/LuObject.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuMargins.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuRect.h"
#include "gui/scene/LuRectF.h"

#include <vector>

class LuBitmapSurface;
class LuFont;
class LuImage;
class LuPaintDevice;
class LuRegion;
class LuString;
class LuTransform;

enum class LuClipOperation : int {
    NoClip = 0,
    ReplaceClip = 1,
    IntersectClip = 2,
    UniteClip = 3,
};

// One unscaled piece of a nine-part border: where it comes from in the image and where it goes.
struct LuBorderPiece {
    LuRect source;
    LuRect target;

    friend bool operator==(const LuBorderPiece& a, const LuBorderPiece& b)
    {
        return a.source == b.source && a.target == b.target;
    }
};

// Thin painter over GDI+ drawing into a paint device (not owned). Coordinates are in the
// current world transform. Failed GDI+ calls draw nothing; the last status is kept.
class LuPainter : public LuObject {
public:
    explicit LuPainter(LuPaintDevice* device);
    ~LuPainter() override;

    LuPaintDevice* device() const { return m_device; }
    int lastStatus() const { return m_lastStatus; }

    void save();
    // Without a matching save this does nothing.
    void restore();

    // Replaces the world transform; the projective part is dropped.
    void setTransform(const LuTransform& transform);
    // rect's right and bottom edges are inside the clip.
    void setClipRect(const LuRect& rect, LuClipOperation op = LuClipOperation::ReplaceClip);
    void setClipRegion(const LuRegion& region, LuClipOperation op = LuClipOperation::ReplaceClip);

    void fillRect(const LuRectF& rect, const LuColor& color);
    void drawRect(const LuRectF& rect, const LuColor& color);
    void drawLine(const LuPoint& from, const LuPoint& to, const LuColor& color);

    // The whole image scaled into (x, y, w, h).
    void drawImage(int x, int y, int w, int h, const LuImage& image);
    // The source part of the image scaled into target (both with inclusive edges).
    void drawImage(const LuRect& target, const LuImage& image, const LuRect& source);
    // Corners unscaled, edges tiled, the middle left out.
    void drawBorderImage(const LuRect& target, const LuImage& image, const LuMargins& margins);
    // Starts at the layout rectangle's top-left and wraps at its width.
    void drawText(const LuRectF& layout, const LuString& text, const LuFont& font);
    // The surface's bitmap at (0, 0), its alpha scaled by the surface's opacity.
    void drawSurface(const LuBitmapSurface& surface);

    // The pieces drawBorderImage draws for an image of imageSize, in drawing order.
    static std::vector<LuBorderPiece> borderPieces(const LuRect& target, const LuPoint& imageSize,
                                                   const LuMargins& margins);
    // Text is drawn with the font colour, but never fully opaque (alpha 255 becomes 254).
    static uint32_t textBrushArgb(const LuColor& color);

private:
    bool track(int status);
    template <typename Draw>
    void drawWithPen(const LuColor& color, Draw draw);

    LuPaintDevice* m_device = nullptr;
    int m_lastStatus = 0;
};
