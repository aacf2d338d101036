#include "gui/scene/LuPainter.h"

#include "base/LuString.h"
#include "gui/resource/LuImage.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuGdiplusFont.h"
#include "gui/scene/LuPaintDevice.h"
#include "gui/scene/LuRegion.h"
#include "gui/scene/LuTransform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

CombineMode combineMode(LuClipOperation op)
{
    switch (op) {
    case LuClipOperation::IntersectClip:
        return CombineModeIntersect;
    case LuClipOperation::UniteClip:
        return CombineModeUnion;
    case LuClipOperation::NoClip:
    case LuClipOperation::ReplaceClip:
        break;
    }
    return CombineModeReplace;
}

} // namespace

LuPainter::LuPainter(LuPaintDevice* device) : m_device(device) {}

LuPainter::~LuPainter() = default;

bool LuPainter::track(int status)
{
    m_lastStatus = status;
    return status == Ok;
}

void LuPainter::save()
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    GraphicsState state = 0;
    if (track(GdipSaveGraphics(g, &state)))
        m_device->savedStates().push_back(state);
}

void LuPainter::restore()
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g || m_device->savedStates().empty())
        return;
    GraphicsState state = m_device->savedStates().back();
    m_device->savedStates().pop_back();
    track(GdipRestoreGraphics(g, state));
}

void LuPainter::setTransform(const LuTransform& transform)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    GpMatrix* matrix = nullptr;
    if (!track(GdipCreateMatrix2(float(transform.m11()), float(transform.m12()), float(transform.m21()),
                                 float(transform.m22()), float(transform.dx()), float(transform.dy()),
                                 &matrix)))
        return;
    track(GdipSetWorldTransform(g, matrix));
    GdipDeleteMatrix(matrix);
}

void LuPainter::setClipRect(const LuRect& rect, LuClipOperation op)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    LuRectF r(rect);
    track(GdipSetClipRect(g, float(r.x), float(r.y), float(r.width), float(r.height), combineMode(op)));
}

void LuPainter::setClipRegion(const LuRegion& region, LuClipOperation op)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g || region.isNull())
        return;
    track(GdipSetClipRegion(g, region.nativeRegion(), combineMode(op)));
}

void LuPainter::fillRect(const LuRectF& rect, const LuColor& color)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    GpSolidFill* brush = nullptr;
    if (!track(GdipCreateSolidFill(color.toArgb(), &brush)))
        return;
    track(GdipFillRectangle(g, brush, float(rect.x), float(rect.y), float(rect.width), float(rect.height)));
    GdipDeleteBrush(brush);
}

// A one-pixel pen in world units, deleted after the drawing call.
template <typename Draw>
void LuPainter::drawWithPen(const LuColor& color, Draw draw)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    GpPen* pen = nullptr;
    if (!track(GdipCreatePen1(color.toArgb(), 1.0f, UnitWorld, &pen)))
        return;
    track(draw(g, pen));
    GdipDeletePen(pen);
}

void LuPainter::drawRect(const LuRectF& rect, const LuColor& color)
{
    drawWithPen(color, [&rect](GpGraphics* g, GpPen* pen) {
        return GdipDrawRectangle(g, pen, float(rect.x), float(rect.y), float(rect.width), float(rect.height));
    });
}

void LuPainter::drawLine(const LuPoint& from, const LuPoint& to, const LuColor& color)
{
    drawWithPen(color, [&from, &to](GpGraphics* g, GpPen* pen) {
        return GdipDrawLine(g, pen, float(from.x), float(from.y), float(to.x), float(to.y));
    });
}

void LuPainter::drawImage(int x, int y, int w, int h, const LuImage& image)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    GpImage* native = image.nativeImage();
    if (!g || !native)
        return;
    track(GdipDrawImageRect(g, native, float(x), float(y), float(w), float(h)));
}

void LuPainter::drawImage(const LuRect& target, const LuImage& image, const LuRect& source)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    GpImage* native = image.nativeImage();
    if (!g || !native)
        return;
    LuRectF t(target);
    LuRectF s(source);
    track(GdipDrawImageRectRect(g, native, float(t.x), float(t.y), float(t.width), float(t.height),
                                float(s.x), float(s.y), float(s.width), float(s.height), UnitPixel,
                                nullptr, nullptr, nullptr));
}

std::vector<LuBorderPiece> LuPainter::borderPieces(const LuRect& t, const LuPoint& imageSize,
                                                   const LuMargins& margins)
{
    const int a = margins.left;
    const int b = margins.top;
    const int d = margins.right;
    const int c = margins.bottom;
    const int e = imageSize.x - a - d; // source middle width
    const int m = imageSize.y - b - c; // source middle height
    std::vector<LuBorderPiece> pieces;
    auto add = [&pieces](int sx, int sy, int w, int h, int tx, int ty) {
        pieces.push_back({LuRect::fromPosSize(sx, sy, w, h), LuRect::fromPosSize(tx, ty, w, h)});
    };
    const int rightX = t.right - d + 1;
    const int bottomY = t.bottom - c + 1;

    if (a >= 1 && b >= 1)
        add(0, 0, a, b, t.left, t.top);
    if (d > 0 && b >= 1)
        add(a + e, 0, d, b, rightX, t.top);
    if (a >= 1 && c >= 1)
        add(0, b + m, a, c, t.left, bottomY);
    if (d > 0 && c >= 1)
        add(a + e, b + m, d, c, rightX, bottomY);

    if (e > 0 && (b >= 1 || c >= 1)) {
        const int n = t.width() - a - d;
        auto horizontal = [&](int x, int w) {
            if (b >= 1)
                add(a, 0, w, b, x, t.top);
            if (c >= 1)
                add(a, b + m, w, c, x, bottomY);
        };
        for (int k = 0; k < n / e; ++k)
            horizontal(t.left + a + k * e, e);
        if (n > 0 && n % e > 0)
            horizontal(t.left + a + (n / e) * e, n % e);
    }

    if (m >= 1 && (a >= 1 || d >= 1)) {
        const int v = t.height() - b - c;
        auto vertical = [&](int y, int h) {
            if (a >= 1)
                add(0, b, a, h, t.left, y);
            if (d > 0)
                add(a + e, b, d, h, rightX, y);
        };
        for (int k = 0; k < v / m; ++k)
            vertical(t.top + b + k * m, m);
        if (v > 0 && v % m > 0)
            vertical(t.top + b + (v / m) * m, v % m);
    }
    return pieces;
}

void LuPainter::drawBorderImage(const LuRect& target, const LuImage& image, const LuMargins& margins)
{
    if (image.isNull())
        return;
    for (const LuBorderPiece& piece : borderPieces(target, image.size(), margins))
        drawImage(piece.target, image, piece.source);
}

uint32_t LuPainter::textBrushArgb(const LuColor& color)
{
    LuColor c = color;
    if (c.alpha == 255)
        c.alpha = 254;
    return c.toArgb();
}

void LuPainter::drawText(const LuRectF& layout, const LuString& text, const LuFont& font)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    LuGdiplusFont native(font);
    if (!native.isValid())
        return;
    GpSolidFill* brush = nullptr;
    if (!track(GdipCreateSolidFill(textBrushArgb(font.color()), &brush)))
        return;
    RectF rect(float(layout.x), float(layout.y), float(layout.width), float(layout.height));
    track(GdipDrawString(g, text.constData(), text.length(), native.font(), &rect, native.format(),
                         brush));
    GdipDeleteBrush(brush);
}

void LuPainter::drawSurface(const LuBitmapSurface& surface)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g || !surface.bitmap())
        return;
    if (surface.graphics())
        GdipFlush(surface.graphics(), FlushIntentionSync);
    GpImageAttributes* attributes = nullptr;
    if (!track(GdipCreateImageAttributes(&attributes)))
        return;
    ColorMatrix matrix = {};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = float(surface.opacity());
    GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                      ColorMatrixFlagsDefault);
    track(GdipDrawImageRectRectI(g, surface.bitmap(), 0, 0, surface.width(), surface.height(), 0, 0,
                                 surface.width(), surface.height(), UnitPixel, attributes, nullptr,
                                 nullptr));
    GdipDisposeImageAttributes(attributes);
}
