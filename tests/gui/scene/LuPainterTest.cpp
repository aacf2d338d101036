/*
 * Draws with LuPainter onto small bitmap surfaces and reads the pixels back, mostly as exact
 * counts and inked bounds. Nine-part borders are checked at two levels: first the list of pieces
 * that borderPieces computes, then the pixels that drawBorderImage leaves. Two rectangle
 * conventions meet here: LuRect holds inclusive edges, while LuRectF is given as a position and a
 * size, so the same area is written with different numbers in each. Text checks use ranges
 * instead, because glyph shapes decide the exact pixels.
 */
#include "gui/scene/LuPainter.h"

#include "base/LuString.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuRegion.h"
#include "gui/scene/LuTransform.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using painttest::countInked;
using painttest::countPixels;
using painttest::inkedBounds;

namespace {

// Opaque colours, so a fully covered pixel reads back as exactly the colour drawn and can be
// compared for equality.
const LuColor kRed(255, 0, 0);
const LuColor kGreen(0, 255, 0);
const LuColor kBlue(0, 0, 255);

bool isColor(const LuColor& pixel, const LuColor& wanted)
{
    return pixel == wanted;
}

// The edges are inclusive, hence the - 1: a 20 x 20 surface gives (0, 0, 19, 19).
LuRect whole(const LuBitmapSurface& s)
{
    return LuRect(0, 0, s.width() - 1, s.height() - 1);
}

TEST(LuPainterTest, OpaqueRectangleCoversExactlyItsPixels)
{
    LuBitmapSurface surface(LuPoint(20, 20));
    LuPainter painter(&surface);
    // Position (2, 3) and size 4 x 5: 20 pixels, with the last column at 2 + 4 - 1 = 5 and the
    // last row at 3 + 5 - 1 = 7.
    painter.fillRect(LuRectF(2, 3, 4, 5), kRed);
    EXPECT_EQ(countPixels(surface, whole(surface), [](const LuColor& c) { return isColor(c, kRed); }), 20);
    EXPECT_EQ(countInked(surface), 20);
    EXPECT_EQ(inkedBounds(surface), LuRect(2, 3, 5, 7));
}

TEST(LuPainterTest, ClipOperationsCombineWithTheCurrentClip)
{
    const struct {
        const char* name;
        LuRect second;
        LuClipOperation op;
        int inked;
        LuRect bounds;
    } cases[] = {
        // LuRect (0, 0, 9, 9) alone is 10 x 10 pixels: right and bottom edges are inside.
        {"replace", LuRect(0, 0, 9, 9), LuClipOperation::ReplaceClip, 100, LuRect(0, 0, 9, 9)},
        {"no clip replaces too", LuRect(0, 0, 9, 9), LuClipOperation::NoClip, 100, LuRect(0, 0, 9, 9)},
        {"intersect", LuRect(5, 5, 14, 14), LuClipOperation::IntersectClip, 25, LuRect(5, 5, 9, 9)},
        {"unite", LuRect(5, 5, 14, 14), LuClipOperation::UniteClip, 175, LuRect(0, 0, 14, 14)},
    };
    // The fill is larger than any of the clips, so the inked pixels are the clip itself. The two
    // squares share columns and rows 5 to 9, which is 25 pixels for the intersection, and the
    // union has 100 + 100 - 25 = 175. The bounds of the union also take in the two empty corners,
    // so only the count tells it from a filled 15 x 15 square.
    for (const auto& c : cases) {
        LuBitmapSurface surface(LuPoint(20, 20));
        LuPainter painter(&surface);
        painter.setClipRect(LuRect(0, 0, 9, 9));
        painter.setClipRect(c.second, c.op);
        painter.fillRect(LuRectF(0, 0, 20, 20), kRed);
        EXPECT_EQ(countInked(surface), c.inked) << c.name;
        EXPECT_EQ(inkedBounds(surface), c.bounds) << c.name;
    }
}

TEST(LuPainterTest, RoundRegionClipLeavesTheCornersOut)
{
    LuBitmapSurface surface(LuPoint(20, 20));
    LuPainter painter(&surface);
    const LuRegion region(LuRect(0, 0, 19, 19), 10, 10);
    const LuRegion copy = region;
    ASSERT_FALSE(copy.isNull());
    // A copy holds a native region of its own instead of sharing the handle, and it is the copy
    // that is used as the clip below.
    EXPECT_NE(copy.nativeRegion(), region.nativeRegion());
    painter.setClipRegion(copy);
    painter.fillRect(LuRectF(0, 0, 20, 20), kRed);
    EXPECT_EQ(surface.pixel(0, 0).alpha, 0);
    EXPECT_EQ(surface.pixel(19, 0).alpha, 0);
    EXPECT_EQ(surface.pixel(10, 10), kRed);
    // The middles of the top and left edges stay inside; only the corners are cut.
    EXPECT_EQ(surface.pixel(10, 0), kRed);
    EXPECT_EQ(surface.pixel(0, 10), kRed);
}

TEST(LuPainterTest, RestoreUndoesOnlyWhatASaveCovers)
{
    LuBitmapSurface surface(LuPoint(20, 20));
    LuPainter painter(&surface);
    painter.restore(); // nothing saved: must do nothing
    painter.save();
    painter.setClipRect(LuRect(0, 0, 4, 4));
    painter.fillRect(LuRectF(0, 0, 20, 20), kRed);
    // The clip from 0 to 4 lets 5 x 5 pixels through.
    EXPECT_EQ(countInked(surface), 25);
    painter.restore();
    // The restore has to take its entry off the surface's stack as well as bring the old clip
    // back. The green fill reaching all 400 pixels shows the second part.
    EXPECT_TRUE(surface.savedStates().empty());
    painter.fillRect(LuRectF(0, 0, 20, 20), kGreen);
    EXPECT_EQ(countPixels(surface, whole(surface), [](const LuColor& c) { return isColor(c, kGreen); }), 400);
}

TEST(LuPainterTest, SetTransformReplacesThePreviousOne)
{
    LuBitmapSurface surface(LuPoint(20, 20));
    LuPainter painter(&surface);
    painter.setTransform(LuTransform::fromTranslate(10, 10));
    // Were the two translations combined, the square would land at (15, 13) instead of (5, 3).
    painter.setTransform(LuTransform::fromTranslate(5, 3));
    painter.fillRect(LuRectF(0, 0, 2, 2), kRed);
    EXPECT_EQ(inkedBounds(surface), LuRect(5, 3, 6, 4));
    LuTransform scaled;
    scaled.scale(2, 2);
    painter.setTransform(scaled);
    // At twice the size, the one-unit square covers 2 x 2 device pixels.
    painter.fillRect(LuRectF(5, 5, 1, 1), kBlue);
    EXPECT_EQ(countPixels(surface, whole(surface), [](const LuColor& c) { return isColor(c, kBlue); }), 4);
}

TEST(LuPainterTest, LinesAndOutlinesUseOnePixelPens)
{
    LuBitmapSurface surface(LuPoint(20, 20));
    LuPainter painter(&surface);
    painter.drawLine(LuPoint(2, 5), LuPoint(12, 5), kRed);
    const LuRect line = inkedBounds(surface);
    EXPECT_EQ(line.left, 2);
    // Columns up to 11 must be inked, but the end point at 12 may be left out. The height check
    // likewise lets the line touch two pixel rows.
    EXPECT_GE(line.right, 11);
    EXPECT_LE(line.height(), 2);

    LuBitmapSurface outline(LuPoint(20, 20));
    LuPainter outlinePainter(&outline);
    outlinePainter.drawRect(LuRectF(2, 2, 10, 10), kRed);
    EXPECT_EQ(outline.pixel(7, 7).alpha, 0); // outlines leave the inside alone
    EXPECT_NE(outline.pixel(2, 7).alpha, 0);
    EXPECT_NE(outline.pixel(7, 2).alpha, 0);
}

TEST(LuPainterTest, SurfaceOpacityScalesAlpha)
{
    const struct {
        double opacity;
        int alpha;
    } cases[] = {{1.0, 255}, {0.25, 64}, {0.0, 0}};
    for (const auto& c : cases) {
        LuBitmapSurface source(LuPoint(10, 10));
        // The temporary painter is destroyed at the end of the statement, so none is left on the
        // source when it is drawn onto the target.
        LuPainter(&source).fillRect(LuRectF(0, 0, 10, 10), kRed);
        source.setOpacity(c.opacity);
        LuBitmapSurface target(LuPoint(10, 10));
        LuPainter(&target).drawSurface(source);
        // A quarter of 255 is 63.75, so the tolerance of 1 accepts either way of rounding it.
        EXPECT_NEAR(target.pixel(5, 5).alpha, c.alpha, 1) << c.opacity;
        // Opacity must change alpha only, so red stays at 255. At opacity 0 there is no visible
        // colour left to check.
        if (c.alpha)
            EXPECT_EQ(target.pixel(5, 5).red, 255) << c.opacity;
    }
}

TEST(LuPainterTest, ImagesScaleIntoTheTargetAndCropTheSource)
{
    const LuImage halves = painttest::makeImage(10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
    ASSERT_FALSE(halves.isNull());

    LuBitmapSurface surface(LuPoint(40, 40));
    LuPainter painter(&surface);
    painter.drawImage(0, 0, 20, 20, halves);
    EXPECT_EQ(countInked(surface), 400);
    // Doubling the size puts the border between red and green at column 10. Both samples lie well
    // away from it, where smoothing cannot mix the two colours.
    EXPECT_EQ(surface.pixel(2, 10), kRed);
    EXPECT_EQ(surface.pixel(17, 10), kGreen);

    // The right half only, unscaled at (25, 25).
    painter.drawImage(LuRect(25, 25, 29, 34), halves, LuRect(5, 0, 9, 9));
    // The source part is columns 5 to 9 and rows 0 to 9, so 5 x 10 = 50 pixels. Any red from
    // column 4 bleeding in at the cut would lower the count.
    EXPECT_EQ(countPixels(surface, LuRect(25, 25, 29, 34), [](const LuColor& c) { return isColor(c, kGreen); }), 50);
    EXPECT_EQ(surface.pixel(30, 30).alpha, 0);

    painter.drawImage(0, 30, 5, 5, LuImage()); // a null image draws nothing
    EXPECT_EQ(countPixels(surface, LuRect(0, 30, 4, 34), [](const LuColor& c) { return c.alpha != 0; }), 0);
}

// How many border pieces fall on each side; the four corners are counted together.
struct PieceCounts {
    int corners = 0;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// Sorts pieces by the outer edge of t they touch. A piece belongs to an edge only if it also has
// that margin's thickness, so one that touches the edge but is too thick or too thin ends up as a
// failure, as does one that touches no edge.
PieceCounts countPieces(const std::vector<LuBorderPiece>& pieces, const LuRect& t, const LuMargins& m)
{
    PieceCounts counts;
    for (const LuBorderPiece& p : pieces) {
        EXPECT_EQ(p.source.size(), p.target.size()); // border pieces are never scaled
        const bool atLeft = p.target.left == t.left && p.target.width() == m.left;
        const bool atRight = p.target.right == t.right && p.target.width() == m.right;
        const bool atTop = p.target.top == t.top && p.target.height() == m.top;
        const bool atBottom = p.target.bottom == t.bottom && p.target.height() == m.bottom;
        // Corners have to be tested first, since a corner piece also meets the conditions for a
        // top or bottom piece and for a left or right one.
        if ((atLeft || atRight) && (atTop || atBottom))
            ++counts.corners;
        else if (atTop)
            ++counts.top;
        else if (atBottom)
            ++counts.bottom;
        else if (atLeft)
            ++counts.left;
        else if (atRight)
            ++counts.right;
        else
            ADD_FAILURE() << "piece in the middle at " << p.target.left << "," << p.target.top;
    }
    return counts;
}

TEST(LuPainterTest, BorderPiecesTileTheEdgesAndSkipTheMiddle)
{
    // An edge is filled with copies of the image's middle slice, the last one cut to fit. For the
    // narrow case the middle is 95 - 20 = 75 wide and the slice 30 - 20 = 10, giving seven full
    // tiles and one of 5. For the shadow the slice is 66 - 24 = 42: 514 across makes twelve tiles
    // plus 10, and 318 down makes seven plus 24. A target smaller than its margins keeps four
    // full-size corners that overlap, with no edge tiles.
    const struct {
        const char* name;
        LuRect target;
        LuPoint image;
        LuMargins margins;
        int corners, top, bottom, left, right;
        int lastTopWidth; // width of the last top tile, 0 when there is none
    } cases[] = {
        {"even tiles", LuRect(0, 0, 99, 49), LuPoint(30, 30), LuMargins(10, 10, 10, 10), 4, 8, 8, 3, 3, 10},
        {"narrow last tile", LuRect(0, 0, 94, 49), LuPoint(30, 30), LuMargins(10, 10, 10, 10), 4, 8, 8, 3, 3, 5},
        {"target smaller than margins", LuRect(0, 0, 14, 14), LuPoint(30, 30), LuMargins(10, 10, 10, 10), 4, 0, 0, 0,
         0, 0},
        {"no top or bottom margin", LuRect(0, 0, 99, 49), LuPoint(30, 30), LuMargins(10, 0, 10, 0), 0, 0, 0, 2, 2, 0},
        {"no margins", LuRect(0, 0, 99, 49), LuPoint(30, 30), LuMargins(), 0, 0, 0, 0, 0, 0},
        {"shadow", LuRect(0, 0, 537, 341), LuPoint(66, 66), LuMargins(12, 12, 12, 12), 4, 13, 13, 8, 8, 10},
    };
    for (const auto& c : cases) {
        const auto pieces = LuPainter::borderPieces(c.target, c.image, c.margins);
        const PieceCounts n = countPieces(pieces, c.target, c.margins);
        EXPECT_EQ(n.corners, c.corners) << c.name;
        EXPECT_EQ(n.top, c.top) << c.name;
        EXPECT_EQ(n.bottom, c.bottom) << c.name;
        EXPECT_EQ(n.left, c.left) << c.name;
        EXPECT_EQ(n.right, c.right) << c.name;
        // The rightmost top tile: the remainder of the middle width, from the slice's left part.
        const LuBorderPiece* last = nullptr;
        for (const LuBorderPiece& p : pieces) {
            // Corners start at the target's top too, so the left and right limits are needed to
            // keep them out of the search.
            const bool topEdge = c.margins.top > 0 && p.target.top == c.target.top
                && p.target.left >= c.target.left + c.margins.left && p.target.right <= c.target.right - c.margins.right;
            if (topEdge && (!last || p.target.right > last->target.right))
                last = &p;
        }
        EXPECT_EQ(last ? last->target.width() : 0, c.lastTopWidth) << c.name;
        if (last) {
            EXPECT_EQ(last->source.left, c.margins.left) << c.name;
            // The last tile must end right beside the right corner, with no gap or overlap: for
            // the narrow case at column 94 - 10 = 84.
            EXPECT_EQ(last->target.right, c.target.right - c.margins.right) << c.name;
        }
    }
}

TEST(LuPainterTest, BorderImageDrawsCornersAndEdgesButNotTheMiddle)
{
    // Corners red, edges green, middle blue: a 30 x 30 nine-part picture with 10-pixel margins.
    const LuImage grid = painttest::makeImage(30, 30, [](int x, int y) {
        // Columns and rows 10 to 19 form the middle, matching the 10-pixel margins used below.
        const bool edgeX = x < 10 || x >= 20;
        const bool edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY)
            return kRed;
        return edgeX || edgeY ? kGreen : kBlue;
    });
    ASSERT_FALSE(grid.isNull());
    LuBitmapSurface surface(LuPoint(100, 50));
    LuPainter painter(&surface);
    painter.drawBorderImage(LuRect(0, 0, 99, 49), grid, LuMargins(10, 10, 10, 10));

    const LuRect all = whole(surface);
    EXPECT_EQ(countPixels(surface, all, [](const LuColor& c) { return isColor(c, kRed); }), 4 * 100);
    // The top and bottom edges are 80 x 10 each, the left and right ones 10 x 30 each.
    EXPECT_EQ(countPixels(surface, all, [](const LuColor& c) { return isColor(c, kGreen); }), 2 * 80 * 10 + 2 * 30 * 10);
    EXPECT_EQ(countPixels(surface, all, [](const LuColor& c) { return isColor(c, kBlue); }), 0);
    // Stricter than the search for blue: red or green pixels put in the middle by mistake would
    // fail here too.
    EXPECT_EQ(countPixels(surface, LuRect(10, 10, 89, 39), [](const LuColor& c) { return c.alpha != 0; }), 0);
}

TEST(LuPainterTest, OpaqueTextIsDrawnWithAlpha254)
{
    const struct {
        LuColor color;
        uint32_t argb;
    } cases[] = {
        {LuColor(0, 0, 0, 255), 0xFE000000u},
        {LuColor(10, 20, 30, 255), 0xFE0A141Eu},
        {LuColor(0, 0, 0, 254), 0xFE000000u},
        {LuColor(0, 0, 0, 128), 0x80000000u},
    };
    // Only full opacity is lowered, from 255 to 254. Alpha 254 and 128 pass unchanged, and so do
    // the colour bytes: 10, 20, 30 are 0A, 14, 1E.
    for (const auto& c : cases)
        EXPECT_EQ(LuPainter::textBrushArgb(c.color), c.argb);

    LuBitmapSurface surface(LuPoint(120, 40));
    LuPainter painter(&surface);
    LuFont font(LuString::fromUtf16(L"Liberation Sans"));
    font.setPointSize(24);
    font.setColor(LuColor(0, 0, 0, 255));
    painter.drawText(LuRectF(0, 0, 120, 40), LuString::fromUtf16(L"IIII"), font);
    // Smoothed glyph edges have lower alpha, so only the maximum over the surface tells what the
    // brush used. The upright stems of the letters supply fully covered pixels.
    int maxAlpha = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            maxAlpha = std::max(maxAlpha, int(surface.pixel(x, y).alpha));
    EXPECT_EQ(maxAlpha, 254);
}

TEST(LuPainterTest, TextInksFromTheLayoutTopLeftAndWrapsAtItsWidth)
{
    LuFont font(LuString::fromUtf16(L"Liberation Sans"));
    font.setPointSize(14);
    const LuString text = LuString::fromUtf16(L"Velora uninstall");

    LuBitmapSurface wide(LuPoint(300, 100));
    LuPainter(&wide).drawText(LuRectF(40, 20, 260, 80), text, font);
    const LuRect line = inkedBounds(wide);
    ASSERT_FALSE(line.isEmpty());
    // The layout starts at x = 40; the range leaves a few pixels for the blank space in front of
    // the first glyph.
    EXPECT_GE(line.left, 40);
    EXPECT_LE(line.left, 44);
    EXPECT_GE(line.top, 20);
    EXPECT_LE(line.bottom, 20 + 20);

    LuBitmapSurface narrow(LuPoint(300, 100));
    // A layout 60 wide starting at 40 ends at 100, which is too narrow for both words on one line.
    LuPainter(&narrow).drawText(LuRectF(40, 20, 60, 80), text, font);
    const LuRect wrapped = inkedBounds(narrow);
    EXPECT_LE(wrapped.right, 100);
    EXPECT_GT(wrapped.height(), line.height() + 8) << "the second word goes to a second line";

    // An unknown family still draws, in the generic sans-serif face.
    LuBitmapSurface fallback(LuPoint(300, 100));
    LuPainter(&fallback).drawText(LuRectF(0, 0, 300, 100), text, LuFont(LuString::fromUtf16(L"No Such Family 42")));
    EXPECT_GT(countInked(fallback), 0);
}

TEST(LuPainterTest, PainterWithoutGraphicsDrawsNothing)
{
    // A surface without pixels has no graphics object. Painting on it must be harmless, and save
    // must not leave an entry behind on the surface.
    LuBitmapSurface empty(LuPoint(0, 0));
    LuPainter painter(&empty);
    painter.save();
    painter.fillRect(LuRectF(0, 0, 5, 5), kRed);
    painter.restore();
    EXPECT_EQ(empty.graphics(), nullptr);
    EXPECT_TRUE(empty.savedStates().empty());
}

} // namespace
