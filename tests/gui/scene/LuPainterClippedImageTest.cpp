// A picture drawn under a clip shows, inside the clip, exactly the pixels the same picture
// drawn without a clip has there, and nothing outside it: whatever part of the picture the
// painter hands to GDI+, the clip sees no difference. Unscaled, scaled, through a source part,
// under a world transform, and as a nine-part border.
#include "gui/scene/LuPainter.h"

#include "gui/resource/LuImage.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuMargins.h"
#include "gui/scene/LuTransform.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every pixel different from its neighbours, alpha included, so that a picture sampled from
// the wrong place or blended with its surroundings at a cut shows.
const LuImage& picture()
{
    static const LuImage image = painttest::makeImage(41, 29, [](int x, int y) {
        return LuColor((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7 + 90) % 256, 128 + (x * 3 + y * 5) % 128);
    });
    return image;
}

using Draw = std::function<void(LuPainter&)>;

struct DrawCase {
    const char* what;
    Draw draw;
};

// The device pixels a draw makes, clipped to clip (inclusive edges) or not at all.
void render(LuBitmapSurface* surface, const Draw& draw, const LuRect* clip)
{
    LuPainter painter(surface);
    if (clip)
        painter.setClipRect(*clip);
    draw(painter);
}

std::string describe(int x, int y, const LuColor& got, const LuColor& wanted)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(got.red) + "," +
           std::to_string(got.green) + "," + std::to_string(got.blue) + "," + std::to_string(got.alpha) + " instead of " +
           std::to_string(wanted.red) + "," + std::to_string(wanted.green) + "," + std::to_string(wanted.blue) + "," +
           std::to_string(wanted.alpha);
}

TEST(LuPainterClippedImageTest, ClippedPicturesMatchTheUnclippedOnesInsideTheClip)
{
    ASSERT_FALSE(picture().isNull());
    const LuMargins nineGrid(7, 5, 9, 6);
    const DrawCase draws[] = {
        {"own size", [](LuPainter& p) { p.drawImage(13, 9, 41, 29, picture()); }},
        {"twice the size", [](LuPainter& p) { p.drawImage(4, 3, 82, 58, picture()); }},
        {"one and a half", [](LuPainter& p) { p.drawImage(6, 5, 61, 44, picture()); }},
        {"half the size", [](LuPainter& p) { p.drawImage(20, 15, 20, 14, picture()); }},
        {"stretched one way", [](LuPainter& p) { p.drawImage(2, 10, 95, 29, picture()); }},
        {"source part at its size", [](LuPainter& p) { p.drawImage(LuRect(10, 12, 34, 31), picture(), LuRect(3, 4, 27, 23)); }},
        {"source part scaled", [](LuPainter& p) { p.drawImage(LuRect(5, 6, 84, 65), picture(), LuRect(3, 4, 27, 23)); }},
        {"moved by whole pixels",
         [](LuPainter& p) {
             p.setTransform(LuTransform::fromTranslate(7, 5));
             p.drawImage(3, 4, 41, 29, picture());
         }},
        {"moved by half a pixel",
         [](LuPainter& p) {
             p.setTransform(LuTransform::fromTranslate(7.5, 5.5));
             p.drawImage(3, 4, 41, 29, picture());
         }},
        {"scaled by the world",
         [](LuPainter& p) {
             LuTransform scale;
             scale.scale(2, 2);
             p.setTransform(scale);
             p.drawImage(2, 3, 41, 29, picture());
         }},
        {"nine-part border", [&nineGrid](LuPainter& p) { p.drawBorderImage(LuRect(3, 4, 96, 70), picture(), nineGrid); }},
        {"nine-part middle stretched",
         [](LuPainter& p) { p.drawImage(LuRect(10, 9, 89, 63), picture(), LuRect(7, 5, 31, 22)); }},
    };
    const LuRect clips[] = {
        LuRect(20, 15, 39, 30), // inside the picture
        LuRect(0, 0, 24, 19),   // over its top-left corner
        LuRect(45, 20, 99, 79), // over its bottom-right part
        LuRect(30, 0, 31, 79),  // a two-pixel column through it
        LuRect(33, 22, 33, 22), // one pixel
        LuRect(0, 0, 99, 79),   // all of it
        LuRect(98, 78, 99, 79), // beside it
    };
    for (const DrawCase& d : draws) {
        LuBitmapSurface unclipped(LuPoint(100, 80));
        render(&unclipped, d.draw, nullptr);
        ASSERT_GT(painttest::countInked(unclipped), 100) << d.what << ": the picture was not drawn";
        for (const LuRect& clip : clips) {
            SCOPED_TRACE(std::string(d.what) + ", clip " + std::to_string(clip.left) + "," + std::to_string(clip.top) + " to " +
                         std::to_string(clip.right) + "," + std::to_string(clip.bottom));
            LuBitmapSurface clipped(LuPoint(100, 80));
            render(&clipped, d.draw, &clip);
            int wrong = 0;
            std::string first;
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < 100; ++x) {
                    const bool inside = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
                    const LuColor wanted = inside ? unclipped.pixel(x, y) : LuColor(0, 0, 0, 0);
                    const LuColor got = clipped.pixel(x, y);
                    if (got == wanted)
                        continue;
                    if (wrong++ == 0)
                        first = describe(x, y, got, wanted);
                }
            }
            EXPECT_EQ(wrong, 0) << "first at " << first;
        }
    }
}

} // namespace
