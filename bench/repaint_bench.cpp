// Repaint through a real host window: one small item change (a 90 x 30 button switching to its
// pressed picture) from the change to the finished paint, against a full repaint of the same
// 538 x 342 scene along the same path (scene batch, view invalidation, paint message, layered
// window update). Interleaved, 200 of each; the medians are compared.
#include "bench/BenchClock.h"
#include "bench/BenchWindow.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuImage.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuPainter.h"
#include "gui/window/LuApplication.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 538;
constexpr int kHeight = 342;
constexpr int kRuns = 200;

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// The items of the progress window: shadow, background, pictures, texts, two buttons.
LuGraphicsFrameItem* buildScene(LuGraphicsScene& scene)
{
    auto* shadow = new LuGraphicsMarginsPixmapItem(nullptr, &scene);
    shadow->setImageName(text(L"lugui:shadow.png"));
    shadow->setMargins(LuMargins(12, 12, 12, 12));
    shadow->setDrawCenter(false);
    shadow->setGeometry(LuRectF(0, 0, kWidth, kHeight));
    auto* background = new LuGraphicsPixmapItem(nullptr, &scene);
    background->setImageName(text(L"uninstall:background.png"));
    background->setPos(9, 8);
    auto* product = new LuGraphicsPixmapItem(background);
    product->setImageName(text(L"uninstall:install_normal.png"));
    product->setPos(150, 100);
    auto* title = new LuGraphicsPixmapItem(background);
    title->setImageName(text(L"uninstall:title.png"));
    title->setPos(10, 10);
    auto* status = new LuGraphicsSimpleTextItem(background);
    status->setPointSize(16);
    status->setColor(LuColor(58, 68, 74));
    status->setText(text(L"正在卸载Velora"));
    status->setPos(170, 205);
    auto* close = new LuGraphicsFrameItem(background);
    close->setImageName(LuGraphicsFrameItem::NormalLayer, text(L"uninstall:close_normal.png"));
    close->setGeometry(LuRectF(496, 10, 16, 16));

    auto* button = new LuGraphicsFrameItem(background);
    button->setMargins(LuMargins(15, 0, 15, 0));
    button->setImageName(LuGraphicsFrameItem::NormalLayer, text(L"uninstall:button_normal.png"));
    button->setImageName(LuGraphicsFrameItem::PressedLayer, text(L"uninstall:button_click.png"));
    button->setGeometry(LuRectF(210, 252, 90, 30));
    auto* label = new LuGraphicsSimpleTextItem(button);
    label->setZValue(10);
    label->setColor(LuColor(255, 255, 255));
    label->setText(text(L"确定"));
    label->setPos(roundToInt((90 - label->width()) / 2), roundToInt((30 - label->height()) / 2));
    return button;
}

// Hands the scene's batch to the view and paints what it invalidated, now.
double paintNow(BenchWindow& window)
{
    const double t0 = benchSeconds();
    window.scene.processUpdates();
    UpdateWindow(window.hwnd());
    return (benchSeconds() - t0) * 1000.0;
}

} // namespace

int main()
{
    LuApplication application;
    LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
    registerAppPack();
    if (LuFont(text(L"Microsoft YaHei")).familyExists()) {
        LuFont::setDefaultFamily(text(L"Microsoft YaHei"));
        LuFont::setDefaultPointSize(12);
    }
    BenchWindow window;
    LuGraphicsFrameItem* button = buildScene(window.scene);
    if (!window.show(kWidth, kHeight)) {
        std::printf("no host window\n");
        return 1;
    }
    BenchWindow::pump(200);

    // What each contender invalidates, as a check that the small change stays small.
    button->setPressed(true);
    window.scene.processUpdates();
    const LuRect small = window.view.dirtyBounds();
    UpdateWindow(window.hwnd());
    const bool painted = window.view.dirtyBounds().width() <= 0;
    button->setPressed(false);
    paintNow(window);

    std::vector<double> smallTimes, fullTimes;
    bool pressed = false;
    for (int i = 0; i < kRuns; ++i) {
        const double t0 = benchSeconds();
        pressed = !pressed;
        button->setPressed(pressed);
        paintNow(window);
        smallTimes.push_back((benchSeconds() - t0) * 1000.0);

        window.scene.update(LuRectF(0, 0, kWidth, kHeight));
        fullTimes.push_back(paintNow(window));
    }
    const double smallMs = benchMedian(smallTimes);
    const double fullMs = benchMedian(fullTimes);
    std::printf("repaint through the window, median of %d: small change %.3f ms, full %dx%d %.3f ms, ratio %.3f\n",
                kRuns, smallMs, kWidth, kHeight, fullMs, smallMs / fullMs);
    std::printf("small change invalidated %dx%d at (%d, %d)%s\n", small.width(), small.height(), small.left,
                small.top, painted ? ", painted at once" : ", NOT PAINTED");
    std::printf("target: ratio <= 0.25 %s\n", smallMs / fullMs <= 0.25 ? "met" : "MISSED");

    // Where the time goes: the view drawing the two areas into a back buffer of its own, and
    // putting a whole back buffer on the layered window, which every paint does.
    LuDibSurface surface;
    surface.resize(LuPoint(kWidth, kHeight));
    auto drawMs = [&](const LuRectF& exposed) {
        std::vector<double> times;
        for (int i = 0; i < 50; ++i) {
            const double t0 = benchSeconds();
            surface.begin();
            surface.clearRect(exposed.toRect());
            {
                LuPainter painter(&surface);
                window.view.drawViewPort(&painter, exposed);
            }
            surface.flush();
            surface.end();
            times.push_back((benchSeconds() - t0) * 1000.0);
        }
        return benchMedian(times);
    };
    const double drawSmall = drawMs(LuRectF(small.left, small.top, small.width(), small.height()));
    const double drawFull = drawMs(LuRectF(0, 0, kWidth, kHeight));
    std::vector<double> updateTimes;
    for (int i = 0; i < 50; ++i) {
        RECT r;
        GetWindowRect(window.hwnd(), &r);
        POINT position = {r.left, r.top}, source = {0, 0};
        SIZE size = {kWidth, kHeight};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const double t0 = benchSeconds();
        surface.begin();
        UpdateLayeredWindow(window.hwnd(), nullptr, &position, &size, surface.hdc(), &source, 0, &blend, ULW_ALPHA);
        surface.end();
        updateTimes.push_back((benchSeconds() - t0) * 1000.0);
    }
    // The largest picture alone, clipped to the small area and not clipped.
    const LuImage picture(text(L"uninstall:background.png"));
    auto pictureMs = [&](bool clip, bool crop) {
        std::vector<double> times;
        for (int i = 0; i < 50; ++i) {
            const double t0 = benchSeconds();
            surface.begin();
            {
                LuPainter painter(&surface);
                if (clip)
                    painter.setClipRect(small);
                if (crop) // only the part of the picture under the small area
                    painter.drawImage(small, picture, small.translated(-9, -8));
                else
                    painter.drawImage(9, 8, picture.size().x, picture.size().y, picture);
            }
            surface.flush();
            surface.end();
            times.push_back((benchSeconds() - t0) * 1000.0);
        }
        return benchMedian(times);
    };
    std::printf("parts: %dx%d picture clipped to the small area %.3f ms, unclipped %.3f ms, only its part under "
                "the small area %.3f ms\n",
                picture.size().x, picture.size().y, pictureMs(true, false), pictureMs(false, false),
                pictureMs(true, true));
    std::printf("parts: drawViewPort small %.3f ms, full %.3f ms (ratio %.3f); whole-buffer layered update %.3f ms\n",
                drawSmall, drawFull, drawSmall / drawFull, benchMedian(updateTimes));
    LuAssignLib::instance()->removeAssign(text(L"uninstall"));
    return painted ? 0 : 2;
}
