/*
 * Draws shapes, pictures, text and surfaces on a paint device through the flat GDI+ functions. The
 * drawing and state methods fetch the device's graphics anew and do nothing without it; brushes,
 * pens and other helpers live for one call. Pictures pass through narrowToClip, which shrinks
 * target and source together to what the clip can show, and border images are first split into
 * pieces that take the same path. Saved states are stacked on the device, so save and restore must
 * be paired while its graphics lives.
 */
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

// NoClip is treated like ReplaceClip: the given shape becomes the clip.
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

// Remembers the latest status and reports whether it was Ok. Calls that free helpers are not
// tracked, so they cannot hide the result of the drawing before them.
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
    // Only a state that was really saved is pushed. The stack belongs to the device, so painters
    // on the same device share it.
    if (track(GdipSaveGraphics(g, &state)))
        m_device->savedStates().push_back(state);
}

// Goes back to the most recent save; with nothing saved it does nothing.
void LuPainter::restore()
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g || m_device->savedStates().empty())
        return;
    GraphicsState state = m_device->savedStates().back();
    m_device->savedStates().pop_back();
    track(GdipRestoreGraphics(g, state));
}

// Replaces the world transform; it does not multiply onto the current one.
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
    // The graphics holds its own copy of the values, so the matrix can be freed at once.
    GdipDeleteMatrix(matrix);
}

// GDI+ reads the rectangle in world units under the transform in force now; a later setTransform
// does not move the clip.
void LuPainter::setClipRect(const LuRect& rect, LuClipOperation op)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g)
        return;
    LuRectF r(rect);
    track(GdipSetClipRect(g, float(r.x), float(r.y), float(r.width), float(r.height), combineMode(op)));
}

// A null region leaves the current clip as it is instead of removing it.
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
    // Reached whether or not the fill succeeded, so the brush is not leaked.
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
    // GDI+ puts the right and bottom lines at x + width and y + height, so an outline 10 wide
    // spans 11 pixel columns.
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

namespace {

// Where a picture goes (t, world units) and what of it (s, picture pixels).
struct ImagePart {
    LuRectF t;
    LuRectF s;
};

// The world transform's offset when it only moves; false when it scales or turns, where the
// clip's bounds in world units say too little about the device pixels.
bool onlyMoves(GpGraphics* g, double* dx, double* dy)
{
    GpMatrix* matrix = nullptr;
    if (GdipCreateMatrix(&matrix) != Ok)
        return false;
    // GDI+ returns m11, m12, m21, m22, dx, dy. The outputs mean something only when the result is
    // true.
    REAL m[6] = {};
    const bool ok = GdipGetWorldTransform(g, matrix) == Ok && GdipGetMatrixElements(matrix, m) == Ok;
    GdipDeleteMatrix(matrix);
    *dx = m[4];
    *dy = m[5];
    // Exact comparison on purpose of strictness: a scale of even 1.001 counts as scaling and the
    // picture is then drawn whole.
    return ok && m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[3] == 1.0f;
}

// One axis of a part: target span [t0, t1) and the source span [s0, s1) drawn into it.
struct Span {
    double t0, t1, s0, s1;
};

// The span of a picture's axis that covers [from, to), cut only where a whole source pixel meets
// a whole target pixel (every q source pixels, drawn into p target pixels), so that the part
// lands pixel for pixel as in the whole: Wine decides the pixels at a picture's edges from its
// rectangles, and a cut between pixels shifts them. A scaled axis keeps two target pixels and
// a step more on each side for the sampling at the cut. Whole when the lengths are not whole.
Span cutAxis(double tStart, double tLength, double sStart, double sLength, double from, double to)
{
    const Span whole = {tStart, tStart + tLength, sStart, sStart + sLength};
    const long long tl = (long long)tLength, sl = (long long)sLength;
    // The cast drops fractions, so a length of 10.5 differs from its whole part 10 and the axis is
    // left uncut.
    if (tl != tLength || sl != sLength || tl <= 0 || sl <= 0)
        return whole;
    // Euclid's algorithm leaves the greatest common divisor in steps. For a target of 300 and a
    // source of 200 it is 100, so q = 2 source pixels fill p = 3 target pixels. Lengths without a
    // common divisor, such as 301 and 300, give one step, which is the whole axis.
    long long steps = tl, rest = sl;
    while (rest) {
        const long long r = steps % rest;
        steps = rest;
        rest = r;
    }
    const long long q = sl / steps, p = tl / steps;
    const bool scaled = tl != sl;
    const double margin = scaled ? 2.0 : 0.0;
    const long long extra = scaled ? 1 : 0;
    // With those numbers, tStart and sStart 0 and a visible span of [100, 160), k0 = floor(98 / 3)
    // - 1 = 31 and k1 = ceil(162 / 3) + 1 = 55. The part becomes target [93, 165) and source [62,
    // 110). The max and min keep the cut inside the picture.
    const long long k0 = std::max(0LL, (long long)std::floor((from - margin - tStart) / double(p)) - extra);
    const long long k1 = std::min(steps, (long long)std::ceil((to + margin - tStart) / double(p)) + extra);
    return {tStart + double(k0 * p), tStart + double(k1 * p), sStart + double(k0 * q), sStart + double(k1 * q)};
}

// Narrows the part to what the clip can show: GDI+ (Wine's at least) transforms and samples
// the whole picture even where the clip hides it. Only for whole-pixel rectangles moved by whole
// pixels; false when the clip shows nothing of it.
bool narrowToClip(GpGraphics* g, ImagePart* part)
{
    const LuRectF& t = part->t;
    const LuRectF& s = part->s;
    GpRectF clip = {};
    double dx = 0, dy = 0;
    // When the clip cannot be used, true with an unchanged part makes the caller draw everything,
    // which costs time but loses no pixels.
    if (t.width <= 0 || t.height <= 0 || s.width <= 0 || s.height <= 0 || !onlyMoves(g, &dx, &dy)
        || GdipGetClipBounds(g, &clip) != Ok)
        return true;
    // Clip bounds and target are both in world units here, so they can be intersected directly.
    const double left = std::max(double(clip.X), t.x);
    const double top = std::max(double(clip.Y), t.y);
    const double right = std::min(double(clip.X) + clip.Width, t.x + t.width);
    const double bottom = std::min(double(clip.Y) + clip.Height, t.y + t.height);
    if (right <= left || bottom <= top)
        return false;
    // Comes after the visibility test, so hidden pictures at fractional positions are still
    // skipped. A fractional offset or origin would put the cuts between device pixels.
    if (dx != std::floor(dx) || dy != std::floor(dy) || t.x != std::floor(t.x) || t.y != std::floor(t.y)
        || s.x != std::floor(s.x) || s.y != std::floor(s.y))
        return true;
    // Both axes are computed before the part is written, because t and s refer to its fields.
    const Span x = cutAxis(t.x, t.width, s.x, s.width, left, right);
    const Span y = cutAxis(t.y, t.height, s.y, s.height, top, bottom);
    if (x.t1 <= x.t0 || y.t1 <= y.t0)
        return false;
    part->t = LuRectF(x.t0, y.t0, x.t1 - x.t0, y.t1 - y.t0);
    part->s = LuRectF(x.s0, y.s0, x.s1 - x.s0, y.s1 - y.s0);
    return true;
}

} // namespace

// Stretches the whole picture into w by h.
void LuPainter::drawImage(int x, int y, int w, int h, const LuImage& image)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    GpImage* native = image.nativeImage();
    if (!g || !native)
        return;
    const LuPoint size = image.size();
    ImagePart part = {LuRectF(x, y, w, h), LuRectF(0, 0, size.x, size.y)};
    const ImagePart whole = part;
    if (!narrowToClip(g, &part))
        return;
    // If nothing was cut, the simpler call without a source rectangle draws the picture; otherwise
    // only the matching part is drawn.
    if (part.t == whole.t && part.s == whole.s) {
        track(GdipDrawImageRect(g, native, float(x), float(y), float(w), float(h)));
        return;
    }
    track(GdipDrawImageRectRect(g, native, float(part.t.x), float(part.t.y), float(part.t.width),
                                float(part.t.height), float(part.s.x), float(part.s.y), float(part.s.width),
                                float(part.s.height), UnitPixel, nullptr, nullptr, nullptr));
}

// Draws a section of the picture, in picture pixels, scaled into the target. Narrowing cuts that
// section, not the whole picture.
void LuPainter::drawImage(const LuRect& target, const LuImage& image, const LuRect& source)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    GpImage* native = image.nativeImage();
    if (!g || !native)
        return;
    ImagePart part = {LuRectF(target), LuRectF(source)};
    if (!narrowToClip(g, &part))
        return;
    const LuRectF& t = part.t;
    const LuRectF& s = part.s;
    track(GdipDrawImageRectRect(g, native, float(t.x), float(t.y), float(t.width), float(t.height),
                                float(s.x), float(s.y), float(s.width), float(s.height), UnitPixel,
                                nullptr, nullptr, nullptr));
}

// Splits a frame into corners, drawn once, and edges, tiled from the strips between the corners.
// Source and target of a piece have the same size, so nothing is stretched. The centre of the
// picture yields no piece.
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
    // The right and bottom edges of LuRect are inclusive: for right = 94 and a margin of 10 the
    // corner covers 85 to 94.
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
        // Length to tile between the corners. A 30 wide picture with margins of 10 has e = 10; on
        // a target 95 wide n = 75, giving seven full tiles and one of 5 at offset 80, cut from the
        // left of the strip. If the target is narrower than both margins, n is negative and no
        // tile is added, while the corners overlap.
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

    // Left and right edges work the same way downwards; the last tile keeps the top of its strip.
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
    // Each piece is narrowed to the clip separately, and those outside it are skipped. As pieces
    // are unscaled, they can be cut at any pixel.
    for (const LuBorderPiece& piece : borderPieces(target, image.size(), margins))
        drawImage(piece.target, image, piece.source);
}

// Opaque colours come out with alpha 254; other alphas, such as 128, pass unchanged. The change is
// made on a copy, so the font keeps its colour.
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
    // The native font lives for this call only. If it is not valid nothing is drawn and the last
    // status stays as it was.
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

// Draws the surface at the world origin in its own size; where it lands is decided by the current
// transform.
void LuPainter::drawSurface(const LuBitmapSurface& surface)
{
    GpGraphics* g = m_device ? m_device->graphics() : nullptr;
    if (!g || !surface.bitmap())
        return;
    // Drawing still queued on the surface must reach its bitmap before the bitmap is read.
    if (surface.graphics())
        GdipFlush(surface.graphics(), FlushIntentionSync);
    GpImageAttributes* attributes = nullptr;
    if (!track(GdipCreateImageAttributes(&attributes)))
        return;
    // An identity matrix keeps the colours, and entry [3][3] scales alpha: an opacity of 0.5 turns
    // alpha 200 into 100.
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
