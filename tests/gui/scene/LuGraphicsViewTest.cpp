/*
 * Checks how a view turns scene changes into dirty bounds, paints them, and maps points between
 * window, view and scene. Item updates travel through the scene's processUpdates to the view's
 * updateScene, which gathers them in window pixels until drawViewPort paints and clears them. The
 * fixture starts each test with no pending bounds, and the tests read pixels back from a bitmap
 * surface. Further tests cover the event hooks, the link between a view and its host window, and
 * invalidation of a real native window.
 */
#include "gui/scene/LuGraphicsView.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"
#include "gui/window/LuWindow.h"

#include "PaintTestSupport.h"

#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The stream operators sit outside the unnamed namespace so that argument-dependent lookup finds
// them in the namespace of LuRect and LuPointF; a failed comparison then prints readable
// coordinates.
static std::ostream& operator<<(std::ostream& os, const LuRect& r)
{
    return os << "LuRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

static std::ostream& operator<<(std::ostream& os, const LuPointF& p)
{
    return os << "LuPointF(" << p.x << ", " << p.y << ")";
}

namespace {

const LuColor kRed(255, 0, 0);
const LuColor kBlue(0, 0, 255);
const LuColor kGreen(0, 255, 0);

// A 200 x 100 view on a scene with a red item at (10, 10, 5, 5) and a blue one at
// (100, 50, 5, 5); no window.
class LuGraphicsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = std::make_unique<LuGraphicsScene>();
        scene->setFlag(LuGraphicsScene::OwnsItems);
        red = new LuGraphicsRectItem(nullptr, scene.get(), kRed);
        red->setGeometry(LuRectF(10, 10, 5, 5));
        blue = new LuGraphicsRectItem(nullptr, scene.get(), kBlue);
        blue->setGeometry(LuRectF(100, 50, 5, 5));
        view = std::make_unique<LuGraphicsView>(scene.get());
        setRects(LuRectF(0, 0, 200, 100), LuRectF(0, 0, 200, 100));
        scene->processUpdates(); // the additions' own repaint
        // Painting consumes the bounds left by the setup, so a test that checks dirtyBounds sees
        // just its own changes.
        view->drawViewPort(&painterOn(), LuRectF());
    }
    // The view goes first because it was built on a raw pointer to the scene; the scene then
    // deletes the two items it owns.
    void TearDown() override
    {
        view.reset();
        scene.reset();
    }

    void setRects(const LuRectF& viewport, const LuRectF& source)
    {
        view->setViewportRect(viewport);
        view->setSourceRect(source);
    }

    // Gives every paint a fresh surface. The old painter is dropped before its surface is replaced
    // because it holds a pointer to it, and m_painter is declared after surface so that
    // destruction follows the same order.
    LuPainter& painterOn()
    {
        m_painter.reset();
        surface = std::make_unique<LuBitmapSurface>(LuPoint(200, 100));
        m_painter = std::make_unique<LuPainter>(surface.get());
        return *m_painter;
    }
    // Ends the painting so the surface can be read.
    LuBitmapSurface& painted()
    {
        m_painter.reset();
        return *surface;
    }

    std::unique_ptr<LuGraphicsScene> scene;
    std::unique_ptr<LuGraphicsView> view;
    LuGraphicsRectItem* red = nullptr;
    LuGraphicsRectItem* blue = nullptr;
    std::unique_ptr<LuBitmapSurface> surface;

private:
    std::unique_ptr<LuPainter> m_painter;
};

TEST_F(LuGraphicsViewTest, UpdateSceneUnitesWhatMeetsTheViewport)
{
    struct Case {
        const char* name;
        LuRectF viewport, source;
        int updateMode;
        std::vector<LuRectF> sceneRects;
        LuRect expected;
    };
    const LuRectF whole(0, 0, 200, 100);
    // LuRect edges are inclusive, so a width is right - left + 1 and a right edge of -1 with left
    // 0 means empty.
    const LuRect nothing(0, 0, -1, -1);
    // Expected values are inclusive window pixels. The two items cover 10 to 14 and 100 to 104
    // across, 10 to 14 and 50 to 54 down, which unite to (10, 10, 104, 54). At scale 2 the red
    // item starts at 20 and is 10 wide, so it ends at 29; a viewport offset of 50 moves it to 60
    // to 64.
    const Case cases[] = {
        { "two items in one tick", whole, whole, LuGraphicsView::BoundingRectViewportUpdate,
          { { 10, 10, 5, 5 }, { 100, 50, 5, 5 } }, { 10, 10, 104, 54 } },
        { "outside the viewport", whole, whole, LuGraphicsView::BoundingRectViewportUpdate,
          { { 300, 10, 5, 5 } }, nothing },
        // A long content's change is painted only where the window shows it.
        { "reaching past the viewport", whole, whole, LuGraphicsView::BoundingRectViewportUpdate,
          { { 150, -20, 400, 30000 } }, { 150, 0, 199, 99 } },
        { "no viewport update", whole, whole, LuGraphicsView::NoViewportUpdate, { { 10, 10, 5, 5 } }, nothing },
        { "full viewport update keeps no bounds", whole, whole, LuGraphicsView::FullViewportUpdate,
          { { 10, 10, 5, 5 } }, nothing },
        { "scaled by 2", whole, { 0, 0, 100, 50 }, LuGraphicsView::BoundingRectViewportUpdate,
          { { 10, 10, 5, 5 } }, { 20, 20, 29, 29 } },
        { "viewport offset", { 50, 0, 100, 100 }, { 0, 0, 100, 100 }, LuGraphicsView::BoundingRectViewportUpdate,
          { { 10, 10, 5, 5 } }, { 60, 10, 64, 14 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->drawViewPort(&painterOn(), LuRectF()); // consumes earlier bounds
        setRects(c.viewport, c.source);
        view->setUpdateMode(LuGraphicsView::UpdateMode(c.updateMode));
        view->updateScene(c.sceneRects);
        EXPECT_EQ(view->dirtyBounds(), c.expected);
    }
}

TEST_F(LuGraphicsViewTest, ItemUpdatesReachTheViewThroughTheScene)
{
    red->update();
    blue->update();
    scene->processUpdates();
    EXPECT_EQ(view->dirtyBounds(), LuRect(10, 10, 104, 54));
    // The bounds grow until a paint consumes them.
    red->setPos(0, 0);
    // The move alone concerns only the top left corner, so the far edge at (104, 54) shows that
    // the earlier bounds were kept and united with the new ones.
    scene->processUpdates();
    EXPECT_EQ(view->dirtyBounds(), LuRect(0, 0, 104, 54));
}

TEST_F(LuGraphicsViewTest, DrawViewPortPaintsWhatWasInvalidated)
{
    struct Case {
        const char* name;
        bool dirtyBoth;      // both items updated before the paint
        LuRectF exposed;
        bool redPainted, bluePainted;
        bool debugLines;
    };
    // The bounds are (10, 10, 104, 54) when both items are dirty. A request of (20, 20, 10, 10)
    // lies strictly inside and is widened to them, with a debug line. The request (10, 10, 95, 45)
    // ends at 104 and 54, so it equals them and stays silent. One starting at (0, 0) reaches
    // outside them and is used as given, which leaves the blue item at x = 100 unpainted.
    const Case cases[] = {
        { "a request strictly inside the bounds paints all of them", true, { 20, 20, 10, 10 }, true, true, true },
        { "the whole viewport", true, { 0, 0, 200, 100 }, true, true, false },
        { "a request equal to the bounds", true, { 10, 10, 95, 45 }, true, true, false },
        { "a null request: the whole viewport", false, LuRectF(), true, true, false },
        { "a smaller request, nothing dirty: clipped", false, { 0, 0, 50, 50 }, true, false, false },
        { "a request past the bounds", true, { 0, 0, 50, 50 }, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dirtyBoth) {
            view->updateScene({ { 10, 10, 5, 5 }, { 100, 50, 5, 5 } });
            ASSERT_EQ(view->dirtyBounds(), LuRect(10, 10, 104, 54));
        }
        // Capturing starts after updateScene, so the text compared below comes from the paint
        // alone.
        DebugCapture debug;
        view->drawViewPort(&painterOn(), c.exposed);
        const LuBitmapSurface& result = painted();
        EXPECT_EQ(result.pixel(12, 12) == kRed, c.redPainted);
        EXPECT_EQ(result.pixel(102, 52) == kBlue, c.bluePainted);
        EXPECT_EQ(view->dirtyBounds(), LuRect(0, 0, -1, -1)) << "a paint consumes the bounds";
        if (c.debugLines) {
            EXPECT_EQ(debug.text(), L"Debug: LuGraphicsView::drawViewPort hi jack upateRect:  \n"
                                    L"Debug: ( 20, 20, 29, 29)  to  ( 10, 10, 104, 54) \n \n");
        } else {
            EXPECT_EQ(debug.text(), L"");
        }
    }
}

TEST_F(LuGraphicsViewTest, BackgroundIsFilledOnlyWhenNotTransparent)
{
    struct Case {
        LuColor background;
        LuColor expectedInside;
    };
    const Case cases[] = {
        { LuColor(0, 0, 0, 0), LuColor(0, 0, 0, 0) },
        { kGreen, kGreen },
    };
    for (const Case& c : cases) {
        view->setBackgroundColor(c.background);
        // The exposed area covers pixels 0 to 49 each way: (40, 40) shows plain background, (12,
        // 12) the red item on top of it, and (60, 60) must stay untouched.
        view->drawViewPort(&painterOn(), LuRectF(0, 0, 50, 50));
        const LuBitmapSurface& result = painted();
        EXPECT_EQ(result.pixel(40, 40), c.expectedInside);
        EXPECT_EQ(result.pixel(12, 12), kRed) << "items over the background";
        EXPECT_EQ(result.pixel(60, 60), LuColor(0, 0, 0, 0)) << "nothing outside the exposed area";
    }
}

TEST_F(LuGraphicsViewTest, WithoutASceneNothingIsPainted)
{
    view->setBackgroundColor(kGreen);
    view->setScene(nullptr);
    // Detaching works in both directions: the scene drops the view from its list as well. With no
    // scene even the green background is left out, so the surface stays blank.
    EXPECT_EQ(scene->views().size(), 0u);
    view->drawViewPort(&painterOn(), LuRectF());
    EXPECT_EQ(painttest::countInked(painted()), 0);
    view->updateScene({ { 10, 10, 5, 5 } }); // still maps and keeps bounds, harmlessly
}

TEST_F(LuGraphicsViewTest, TransformsFollowTheRectanglesAndTheAspectMode)
{
    struct Case {
        const char* name;
        LuRectF viewport, source;
        int aspect;
        LuPointF windowPoint, scenePoint;
    };
    // The 200 x 100 viewport over a 100 x 100 source gives factors 2 and 1. Keeping the aspect
    // takes the smaller, ignoring it uses both, and expanding takes the larger, so window (100,
    // 50) becomes scene (100, 50), (50, 50) or (50, 25).
    const Case cases[] = {
        { "keep aspect: scale 1", { 0, 0, 200, 100 }, { 0, 0, 100, 100 }, LuGraphicsView::KeepAspectRatio, { 100, 50 }, { 100, 50 } },
        { "ignore aspect: scale (2, 1)", { 0, 0, 200, 100 }, { 0, 0, 100, 100 }, LuGraphicsView::IgnoreAspectRatio, { 100, 50 }, { 50, 50 } },
        { "expanding: scale 2", { 0, 0, 200, 100 }, { 0, 0, 100, 100 }, LuGraphicsView::KeepAspectRatioByExpanding, { 100, 50 }, { 50, 25 } },
        { "source offset", { 0, 0, 100, 100 }, { 10, 20, 100, 100 }, LuGraphicsView::KeepAspectRatio, { 0, 0 }, { 10, 20 } },
        { "viewport offset", { 30, 40, 100, 100 }, { 0, 0, 100, 100 }, LuGraphicsView::KeepAspectRatio, { 30, 40 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view per case is needed because the identity flags are checked before any
        // rectangle is set.
        LuGraphicsView fresh(scene.get());
        EXPECT_TRUE(fresh.testFlag(LuGraphicsView::SceneFromViewIsIdentity | LuGraphicsView::ViewOffsetIsIdentity));
        fresh.setAspectRatioMode(LuGraphicsView::AspectRatioMode(c.aspect));
        fresh.setViewportRect(c.viewport);
        fresh.setSourceRect(c.source);
        // The flag drops even in the first case, where the scale is 1 and both offsets are zero,
        // so a cleared flag does not mean that the mapping changes points.
        EXPECT_FALSE(fresh.testFlag(LuGraphicsView::SceneFromViewIsIdentity));
        EXPECT_EQ(fresh.mapToScene(fresh.mapFromWindow(c.windowPoint)), c.scenePoint);
        EXPECT_EQ(fresh.mapToWindow(fresh.mapFromScene(c.scenePoint)), c.windowPoint);
    }
}

TEST_F(LuGraphicsViewTest, MouseEventsTakeTheirScenePositionFromTheView)
{
    // Ignoring the aspect gives scale (2, 1), so view point (100, 50) lands on scene (50, 50),
    // between the red item and the blue one.
    view->setAspectRatioMode(LuGraphicsView::IgnoreAspectRatio);
    setRects(LuRectF(0, 0, 200, 100), LuRectF(0, 0, 100, 100));
    LuMouseMoveEvent move;
    move.viewPos = LuPoint(100, 50);
    move.prepareForView(view.get());
    EXPECT_EQ(move.scenePos, LuPoint(50, 50));
    EXPECT_EQ(luSceneOfView(view.get()), scene.get());
    EXPECT_EQ(move.resolveTarget(view.get()), nullptr) << "nothing at (50, 50)";
}

TEST_F(LuGraphicsViewTest, AMissingEventHookSaysSo)
{
    // The hooks are shared state reached through a reference, so a copy is kept and put back
    // before the second lookup, which proves that the restored hook works without a message.
    const LuSceneEventHooks saved = luSceneEventHooks();
    luSceneEventHooks().sceneOfView = nullptr;
    {
        DebugCapture debug;
        EXPECT_EQ(luSceneOfView(view.get()), nullptr);
        EXPECT_EQ(debug.text(), L"Debug: LuSceneEventHooks: no sceneOfView hook installed \n");
    }
    luSceneEventHooks() = saved;
    DebugCapture quiet;
    EXPECT_EQ(luSceneOfView(view.get()), scene.get());
    EXPECT_EQ(quiet.text(), L"");
}

TEST_F(LuGraphicsViewTest, AViewAndItsHostKnowEachOther)
{
    // A host passed to setHost stays the caller's, as the clear OwnsHost flag shows, so this test
    // deletes it itself. Destroying the host must clear the view's pointer, or the last
    // updateScene would use a dead window.
    auto* host = new LuWindow();
    view->setHost(host);
    EXPECT_EQ(view->host(), host);
    EXPECT_EQ(host->view(), view.get());
    EXPECT_FALSE(view->testFlag(LuGraphicsView::OwnsHost));
    view->setHost(nullptr);
    EXPECT_EQ(host->view(), nullptr);
    view->setHost(host);
    delete host; // not the view's: it only forgets it
    EXPECT_EQ(view->host(), nullptr);
    view->updateScene({ { 10, 10, 5, 5 } });
}

TEST_F(LuGraphicsViewTest, ShowMakesAnOwnedHostAndSizesTheViewToIt)
{
    LuGraphicsView shown(scene.get());
    // With no host set, show creates one and marks it as owned by the view, so the test does not
    // delete it. SW_SHOWNOACTIVATE displays the window without taking activation from the one in
    // use.
    shown.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(0, 0, 200, 100));
    LuWindow* host = shown.host();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(shown.testFlag(LuGraphicsView::OwnsHost));
    EXPECT_EQ(host->view(), &shown);
    ASSERT_NE(host->nativeHandle(), nullptr);
    // Both rectangles are expected to match the client area, which keeps the mapping at scale 1
    // and lets the pixel values below equal scene coordinates.
    const LuRectF client(0, 0, host->clientWidth(), host->clientHeight());
    EXPECT_EQ(shown.viewportRect(), client);
    EXPECT_EQ(shown.sourceRect(), client);

    // Invalidations reach the native window.
    ValidateRect(host->nativeHandle(), nullptr);
    shown.updateScene({ { 10, 10, 5, 5 }, { 100, 50, 5, 5 } });
    RECT dirty = {};
    EXPECT_TRUE(GetUpdateRect(host->nativeHandle(), &dirty, FALSE));
    // A Windows RECT excludes its right and bottom edges while LuRect includes them, hence the
    // subtraction of 1.
    EXPECT_EQ(LuRect(dirty.left, dirty.top, dirty.right - 1, dirty.bottom - 1), LuRect(10, 10, 104, 54));
}


// The red item is at scene (10, 10, 5, 5).
TEST_F(LuGraphicsViewTest, PaintingFollowsTheViewportAndSourceRectangles)
{
    struct Case {
        const char* name;
        LuRectF viewport, source;
        LuRectF exposed;
        LuPoint redAt, noRedAt;
    };
    // Each source has the proportions of its viewport, so the aspect mode plays no part. With both
    // offsets and scale 2, the red item's left edge is (10 - 5) * 2 + 50 = 60 and its top (10 - 5)
    // * 2 = 10, so it covers (65, 15) but not (55, 15). In the exposed case (27, 27) lies on the
    // scaled item, which spans 20 to 29, yet outside the exposed 20 to 24, so it must not turn
    // red.
    const Case cases[] = {
        { "viewport offset", { 50, 0, 150, 100 }, { 0, 0, 150, 100 }, LuRectF(), { 62, 12 }, { 12, 12 } },
        { "scale 2", { 0, 0, 200, 100 }, { 0, 0, 100, 50 }, LuRectF(), { 28, 28 }, { 31, 31 } },
        { "source offset", { 0, 0, 200, 100 }, { 5, 5, 200, 100 }, LuRectF(), { 6, 6 }, { 12, 12 } },
        { "scale 2, exposed part", { 0, 0, 200, 100 }, { 0, 0, 100, 50 }, LuRectF(20, 20, 5, 5), { 22, 22 }, { 27, 27 } },
        // Scene to view first, then the viewport offset.
        { "both offsets and scale 2", { 50, 0, 150, 100 }, { 5, 5, 75, 50 }, LuRectF(), { 65, 15 }, { 55, 15 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRects(c.viewport, c.source);
        view->drawViewPort(&painterOn(), c.exposed);
        const LuBitmapSurface& result = painted();
        EXPECT_EQ(result.pixel(c.redAt.x, c.redAt.y), kRed);
        EXPECT_NE(result.pixel(c.noRedAt.x, c.noRedAt.y), kRed);
    }
}

} // namespace
