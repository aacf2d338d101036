// Full repaint of a scene shaped like the progress window (538 x 342: nine-part shadow,
// background, product and title pictures, two texts, two buttons with state layers) into a DIB
// surface, against the bare GDI+ calls that draw the same picture (the floor). Both run on the
// same surface, interleaved, 200 repaints each; the medians are compared. PAINT_BENCH_PROFILE=1
// also prints the time of each bare call.
#include "bench/BenchClock.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuImage.h"
#include "gui/resource/LuImageCache.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuGdiplusFont.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuPainter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The shadow's geometry, the surface, the drawn area and the pixel count all use this size, so
// they have to change together.
constexpr int kWidth = 538;
constexpr int kHeight = 342;
constexpr int kRuns = 200;

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// The pointers are only handles for reaching the items later; nothing is deleted through them.
// buildWindow sets the scene's OwnsItems flag.
struct Window {
    LuGraphicsScene scene;
    LuGraphicsMarginsPixmapItem* shadow = nullptr;
    LuGraphicsPixmapItem* background = nullptr;
    LuGraphicsPixmapItem* product = nullptr;
    LuGraphicsPixmapItem* title = nullptr;
    LuGraphicsSimpleTextItem* caption = nullptr;
    LuGraphicsSimpleTextItem* status = nullptr;
    LuGraphicsFrameItem* closeButton = nullptr;
    LuGraphicsFrameItem* sureButton = nullptr;
    LuGraphicsSimpleTextItem* sureText = nullptr;
};

// Shadow and background are top-level items; the rest hang below the background, and the button's
// text below the button, so their positions are relative to the parent. Floor replays the items in
// this order, so an item added or moved here needs the same change there.
void buildWindow(Window& w)
{
    w.scene.setFlag(LuGraphicsScene::OwnsItems);
    w.shadow = new LuGraphicsMarginsPixmapItem(nullptr, &w.scene);
    w.shadow->setImageName(text(L"lugui:shadow.png"));
    w.shadow->setMargins(LuMargins(12, 12, 12, 12));
    // Floor matches this by adding only border pieces for the shadow and no centre piece.
    w.shadow->setDrawCenter(false);
    w.shadow->setGeometry(LuRectF(0, 0, kWidth, kHeight));

    w.background = new LuGraphicsPixmapItem(nullptr, &w.scene);
    w.background->setImageName(text(L"uninstall:background.png"));
    w.background->setPos(9, 8);
    w.product = new LuGraphicsPixmapItem(w.background);
    w.product->setImageName(text(L"uninstall:install_normal.png"));
    w.product->setPos(150, 100);
    w.title = new LuGraphicsPixmapItem(w.background);
    w.title->setImageName(text(L"uninstall:title.png"));
    w.title->setPos(10, 10);

    w.caption = new LuGraphicsSimpleTextItem(w.background);
    w.caption->setColor(LuColor(58, 68, 74));
    w.caption->setText(text(L"Sorvel 卸载"));
    w.caption->setPos(170, 10);
    w.status = new LuGraphicsSimpleTextItem(w.background);
    w.status->setPointSize(16);
    w.status->setColor(LuColor(58, 68, 74));
    w.status->setText(text(L"正在卸载Velora"));
    w.status->setPos(170, 205);

    w.closeButton = new LuGraphicsFrameItem(w.background);
    w.closeButton->setImageName(LuGraphicsFrameItem::NormalLayer, text(L"uninstall:close_normal.png"));
    w.closeButton->setImageName(LuGraphicsFrameItem::HoverLayer, text(L"uninstall:close_hover.png"));
    w.closeButton->setImageName(LuGraphicsFrameItem::PressedLayer, text(L"uninstall:close_down.png"));
    w.closeButton->setImageName(LuGraphicsFrameItem::DisabledLayer, text(L"uninstall:close_disable.png"));
    // The parent's coordinates start at (9, 8), and 520 is 538 less 9 on each side. The button's
    // left edge is at 520 - 8 - 16 = 496, which leaves 8 free to its right.
    w.closeButton->setGeometry(LuRectF(520 - 8 - 16, 10, 16, 16));

    w.sureButton = new LuGraphicsFrameItem(w.background);
    w.sureButton->setMargins(LuMargins(15, 0, 15, 0));
    w.sureButton->setImageName(LuGraphicsFrameItem::NormalLayer, text(L"uninstall:button_normal.png"));
    w.sureButton->setImageName(LuGraphicsFrameItem::HoverLayer, text(L"uninstall:button_hover.png"));
    w.sureButton->setImageName(LuGraphicsFrameItem::FocusLayer, text(L"uninstall:button_hover.png"));
    w.sureButton->setImageName(LuGraphicsFrameItem::PressedLayer, text(L"uninstall:button_click.png"));
    w.sureButton->setImageName(LuGraphicsFrameItem::DisabledLayer, text(L"uninstall:button_disable.png"));
    // 326 is 342 less 8 at top and bottom. The top edge is at 326 - 44 - 30 = 252, which leaves 44
    // below the button.
    w.sureButton->setGeometry(LuRectF(210, 326 - 44 - 30, 90, 30));
    w.sureText = new LuGraphicsSimpleTextItem(w.sureButton);
    w.sureText->setZValue(10);
    w.sureText->setColor(LuColor(255, 255, 255));
    w.sureText->setText(text(L"确定"));
    // Centres the text in the 90 x 30 button on whole pixels; a width of 24.6 gives 32.7 and is
    // placed at 33. It comes after setText because the size depends on the text.
    w.sureText->setPos(roundToInt((90 - w.sureText->width()) / 2), roundToInt((30 - w.sureText->height()) / 2));
}

// The same picture drawn with GDI+ directly: every object the drawing needs is made once,
// before timing, so only the drawing calls and transforms are timed.
class Floor {
public:
    // Turns the finished items into a flat list of drawing calls, so buildWindow must have run
    // first. Geometry, images and texts are read once here, and later changes to the items don't
    // reach the list. Only the normal layer of each button is taken, as no button is hovered,
    // pressed, focused or disabled in this benchmark.
    explicit Floor(Window& w)
    {
        addTransform(w.shadow);
        const LuImage shadow = w.shadow->image();
        // One transform serves all the pieces, since their target rectangles are in the item's own
        // coordinates.
        for (const LuBorderPiece& p : LuPainter::borderPieces(w.shadow->rect().toRect(), shadow.size(), w.shadow->margins()))
            addPiece(shadow, p.target, p.source);
        addPicture(w.background);
        addPicture(w.product);
        addPicture(w.title);
        addText(w.caption);
        addText(w.status);
        addPicture(w.closeButton->layer(LuGraphicsFrameItem::NormalLayer));
        LuGraphicsMarginsPixmapItem* sure = w.sureButton->layer(LuGraphicsFrameItem::NormalLayer);
        addTransform(sure);
        const LuImage button = sure->image();
        const LuRect target = sure->rect().toRect();
        for (const LuBorderPiece& p : LuPainter::borderPieces(target, button.size(), sure->margins()))
            addPiece(button, p.target, p.source);
        // The button, unlike the shadow, also shows its middle, which is worked out separately
        // from the border pieces.
        LuRect centerTarget, centerSource;
        LuGraphicsMarginsPixmapItem::centerRects(target, button.size(), sure->margins(), &centerTarget, &centerSource);
        addPiece(button, centerTarget, centerSource);
        addText(w.sureText);
    }

    // The ops hold bare pointers to these matrices, brushes and fonts, so none may run afterwards.
    // GDI+ must still be running here, which is why main closes the inner block before it shuts
    // GDI+ down.
    ~Floor()
    {
        for (GpMatrix* m : m_matrices)
            GdipDeleteMatrix(m);
        for (GpSolidFill* b : m_brushes)
            GdipDeleteBrush(b);
        for (LuGdiplusFont* f : m_fonts)
            delete f;
    }

    // Median time of each call, for finding where the time goes.
    void profile(GpGraphics* g) const
    {
        // The ops run in list order because a drawing op relies on the transform set by the one
        // before it. Repeating an op 21 times does no harm to that: setting the same transform
        // again changes nothing.
        for (size_t i = 0; i < m_ops.size(); ++i) {
            std::vector<double> times;
            for (int k = 0; k < 21; ++k) {
                double t0 = benchSeconds();
                m_ops[i](g);
                // GDI+ may hold drawing back; the synchronous flush makes the work finish inside
                // the time of the op that caused it.
                GdipFlush(g, FlushIntentionSync);
                times.push_back((benchSeconds() - t0) * 1000.0);
            }
            // The number is the position in m_ops, where transforms count too: op 0 is the
            // shadow's transform and op 1 its first border piece.
            std::printf("  op %2zu: %.3f ms\n", i, benchMedian(times));
        }
    }

    void draw(GpGraphics* g) const
    {
        // Clears to fully transparent, so earlier contents of the shared surface don't show
        // through.
        GdipGraphicsClear(g, 0);
        GraphicsState state = 0;
        // The ops change the world transform and leave it set. Saving and restoring the state
        // keeps the last text's transform from carrying over into what is drawn next on these
        // graphics.
        GdipSaveGraphics(g, &state);
        for (const auto& op : m_ops)
            op(g);
        GdipRestoreGraphics(g, state);
    }

private:
    // Copies the item's scene transform into a matrix now and adds an op that sets it. The op
    // replaces the current transform and does not multiply into it, so it stays in force for all
    // following ops until the next addTransform.
    void addTransform(LuGraphicsItem* item)
    {
        const LuTransform& t = item->sceneTransform();
        GpMatrix* m = nullptr;
        GdipCreateMatrix2(float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()),
                          float(t.dy()), &m);
        m_matrices.push_back(m);
        m_ops.push_back([m](GpGraphics* g) { GdipSetWorldTransform(g, m); });
    }

    // Takes a pixmap item or a margins pixmap item; anything else fails the second cast. The
    // picture is drawn from the item's origin and stretched to the item's width and height,
    // without any nine-part split.
    void addPicture(LuGraphicsItem* item)
    {
        addTransform(item);
        auto* pixmap = objectCast<LuGraphicsPixmapItem>(item);
        LuImage image = pixmap ? pixmap->image() : objectCast<LuGraphicsMarginsPixmapItem>(item)->image();
        GpImage* native = image.nativeImage();
        const float w = float(item->width());
        const float h = float(item->height());
        // The op captures only the native pointer, so a copy of the image is kept for as long as
        // the list exists.
        m_images.push_back(image);
        m_ops.push_back([native, w, h](GpGraphics* g) { GdipDrawImageRect(g, native, 0, 0, w, h); });
    }

    // Adds no transform of its own: the caller must have called addTransform for the item first.
    // Source rectangles are in image pixels, and the target may be larger, which stretches the
    // piece.
    void addPiece(const LuImage& image, const LuRect& target, const LuRect& source)
    {
        GpImage* native = image.nativeImage();
        const LuRectF t(target);
        const LuRectF s(source);
        m_ops.push_back([native, t, s](GpGraphics* g) {
            GdipDrawImageRectRect(g, native, float(t.x), float(t.y), float(t.width), float(t.height), float(s.x),
                                  float(s.y), float(s.width), float(s.height), UnitPixel, nullptr, nullptr, nullptr);
        });
    }

    // Font and brush are made here once and shared by every run of the op, so creating them isn't
    // part of the measured time.
    void addText(LuGraphicsSimpleTextItem* item)
    {
        addTransform(item);
        auto* font = new LuGdiplusFont(item->font());
        m_fonts.push_back(font);
        GpSolidFill* brush = nullptr;
        GdipCreateSolidFill(LuPainter::textBrushArgb(item->font().color()), &brush);
        m_brushes.push_back(brush);
        const LuRectF r = item->rect();
        const RectF layout(float(r.x), float(r.y), float(r.width), float(r.height));
        const LuString s = item->text();
        m_strings.push_back(s);
        // The string is captured by value, so the op's character pointer is taken from its own
        // copy.
        m_ops.push_back([font, brush, layout, s](GpGraphics* g) {
            GdipDrawString(g, s.constData(), s.length(), font->font(), &layout, font->format(), brush);
        });
    }

    std::vector<std::function<void(GpGraphics*)>> m_ops;
    std::vector<GpMatrix*> m_matrices;
    std::vector<GpSolidFill*> m_brushes;
    std::vector<LuGdiplusFont*> m_fonts;
    std::vector<LuImage> m_images;
    std::vector<LuString> m_strings;
};

void repaintScene(Window& w, LuDibSurface& surface)
{
    surface.begin();
    surface.clearRect(LuRect());
    {
        // The inner block destroys the painter before the surface's drawing is ended.
        LuPainter painter(&surface);
        w.scene.drawItems(&painter, nullptr, LuRectF(0, 0, kWidth, kHeight));
    }
    surface.end();
}

// Needs no clearing step of its own, because Floor::draw starts with one.
void repaintFloor(const Floor& floor, LuDibSurface& surface)
{
    surface.begin();
    floor.draw(surface.graphics());
    surface.end();
}

// Counts the pixels whose top byte, the alpha, is not zero: opaque black 0xFF000000 counts,
// 0x00000000 doesn't. It reads 538 * 342 = 183,996 pixels in one run, so the surface must have
// exactly this size. Equal counts show equal coverage, not equal colours.
int inkedPixels(const LuDibSurface& surface)
{
    int count = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
        count += (surface.bits()[i] >> 24) != 0;
    return count;
}

} // namespace

int main()
{
    if (!LuGdiplus::startup()) {
        std::printf("GDI+ did not start\n");
        return 1;
    }
    LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
    registerAppPack();
    // Has to come before buildWindow, where the button's text is measured for centring. Without
    // the family the defaults stay, for the scene and the floor alike, as Floor takes its fonts
    // from the items.
    if (LuFont(text(L"Microsoft YaHei")).familyExists()) {
        LuFont::setDefaultFamily(text(L"Microsoft YaHei"));
        LuFont::setDefaultPointSize(12);
    }
    int result = 0;
    {
        // The block makes sure that the surface, the floor and the window, destroyed in that
        // order, are gone before the cache is cleared and GDI+ is shut down.
        Window window;
        buildWindow(window);
        Floor floor(window);
        LuDibSurface surface;
        surface.resize(LuPoint(kWidth, kHeight));

        // Warm up both, and check they draw the same amount of the picture.
        repaintScene(window, surface);
        // Counted before the floor draws, since both use the same surface.
        const int sceneInk = inkedPixels(surface);
        repaintFloor(floor, surface);
        const int floorInk = inkedPixels(surface);

        // Any value of the variable turns this on, even 0. It runs before the timed loop and adds
        // nothing to the medians.
        if (getenv("PAINT_BENCH_PROFILE")) {
            surface.begin();
            floor.profile(surface.graphics());
            surface.end();
        }
        std::vector<double> sceneTimes;
        std::vector<double> floorTimes;
        for (int i = 0; i < kRuns; ++i) {
            // The middle reading ends one repaint and starts the other. Readings of 1.0, 2.5 and
            // 3.5 ms give 1.5 ms for the scene, 1.0 ms for the floor and a ratio of 1.50, which
            // still meets the target.
            double t0 = benchSeconds();
            repaintScene(window, surface);
            double t1 = benchSeconds();
            repaintFloor(floor, surface);
            double t2 = benchSeconds();
            sceneTimes.push_back((t1 - t0) * 1000.0);
            floorTimes.push_back((t2 - t1) * 1000.0);
        }
        const double scene = benchMedian(sceneTimes);
        const double bare = benchMedian(floorTimes);
        std::printf("full repaint %dx%d, median of %d: scene %.3f ms, bare GDI+ %.3f ms, ratio %.2f\n", kWidth, kHeight,
                    kRuns, scene, bare, scene / bare);
        std::printf("inked pixels: scene %d, bare GDI+ %d\n", sceneInk, floorInk);
        std::printf("target: ratio <= 1.50 %s, scene < 2 ms %s\n", scene / bare <= 1.5 ? "met" : "MISSED",
                    scene < 2.0 ? "met" : "MISSED");
        // Only a difference in coverage changes the exit code; a missed time target is just
        // printed.
        if (sceneInk != floorInk)
            result = 2;
    }
    LuImageCache::instance()->clear();
    LuGdiplus::shutdown();
    return result;
}
