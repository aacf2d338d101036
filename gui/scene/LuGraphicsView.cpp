/*
 * Connects a scene to a host window through three coordinate systems: window client, view (origin
 * at the viewport's corner) and scene. The viewport and source rectangles together give the two
 * transforms that the mapping methods use; until both rectangles have an extent, flags make the
 * mappings pass values through. Changed scene rectangles enter at updateScene, become window
 * rectangles and collect in m_dirtyBounds, which drawViewPort later paints and resets. Events
 * enter at sendEvent and go to the view's handler before the scene.
 */
#include "gui/scene/LuGraphicsView.h"

#include "base/LuDebug.h"
#include "gui/core/LuSceneEvent.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/core/LuViewEventHandler.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"
#include "gui/window/LuWindow.h"

#include <string>

LU_DEFINE_CLASS(LuGraphicsView, LuRttiObject, "GVIW")

namespace {

// Scene events ask views for their scene and transform through these.
bool installViewHooks()
{
    LuSceneEventHooks& hooks = luSceneEventHooks();
    hooks.sceneOfView = [](LuGraphicsView* view) { return view->scene(); };
    hooks.viewToScene = [](LuGraphicsView* view) {
        return view->testFlag(LuGraphicsView::SceneFromViewIsIdentity) ? LuTransform() : view->sceneFromView();
    };
    return true;
}

// Runs during static initialisation, so luSceneEventHooks() must already be usable then.
const bool s_viewHooksInstalled = installViewHooks();

// Relative comparison: 100 and 100 + 1e-11 are equal, since 1e-11 * 1e12 = 10 <= 100. When either
// value is 0 the right side is 0, so only an exact 0 matches it.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool fuzzyEqual(const LuRectF& a, const LuRectF& b)
{
    return fuzzyEqual(a.x, b.x) && fuzzyEqual(a.y, b.y) && fuzzyEqual(a.width, b.width)
        && fuzzyEqual(a.height, b.height);
}

std::string rectText(const LuRect& r)
{
    return "( " + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
        + std::to_string(r.bottom) + ")";
}

} // namespace

LuGraphicsView::LuGraphicsView(LuGraphicsScene* scene, LuObject* parent, LuWindow* host) : LuObject(parent)
{
    (void)s_viewHooksInstalled;
    setScene(scene);
    setHost(host);
}

LuGraphicsView::~LuGraphicsView()
{
    // The handler goes first, so setScene(nullptr) below has no handler left to call.
    // setHost(nullptr) then deletes the host if the view owns it.
    m_eventHandler.reset();
    setScene(nullptr);
    setHost(nullptr);
    m_pendingRects.clear();
}

// The old scene must still be alive here, because removeView is called on it.
void LuGraphicsView::setScene(LuGraphicsScene* scene)
{
    if (scene == m_scene)
        return;
    if (m_scene)
        m_scene->removeView(this);
    m_scene = scene;
    if (m_scene)
        m_scene->addView(this);
    // The view pointer is unchanged, but the handler is told again because the scene behind it is
    // another one.
    if (m_eventHandler)
        m_eventHandler->setView(this);
}

LuWindow* LuGraphicsView::host() const
{
    return m_host.as<LuWindow>();
}

void LuGraphicsView::setHost(LuWindow* host)
{
    LuWindow* old = this->host();
    if (host == old)
        return;
    // The flag describes the old host, so it is read before being cleared. The new host counts as
    // not owned until show says otherwise.
    const bool ownedOld = testFlag(OwnsHost);
    m_flags &= ~uint32_t(OwnsHost);
    m_host = host;
    if (old) {
        if (old->view() == this)
            old->setView(nullptr);
        if (ownedOld)
            delete old;
    }
    // A host that already points at this view is not told again, which keeps the two setters from
    // calling each other without end.
    if (host && host->view() != this)
        host->setView(this);
}

void LuGraphicsView::setEventHandler(LuViewEventHandler* handler)
{
    if (handler == m_eventHandler.get())
        return;
    m_eventHandler.reset(handler);
    if (handler)
        handler->setView(this);
}

// The event stops at the view's handler if that accepts it. Events that are not scene events end
// there in either case; the others are prepared for this view and passed to the scene.
void LuGraphicsView::sendEvent(LuEvent* event)
{
    if (!event)
        return;
    LuSceneEvent* sceneEvent = objectCast<LuSceneEvent>(event);
    // Set before the handler runs, so the handler can already ask the event for its view.
    if (sceneEvent)
        sceneEvent->view = this;
    if (m_eventHandler) {
        m_eventHandler->run(event);
        if (event->isAccepted())
            return;
    }
    if (!sceneEvent)
        return;
    sceneEvent->prepareForView(this);
    if (m_scene)
        m_scene->sendEvent(sceneEvent);
}

void LuGraphicsView::show(int showCommand, const LuRect& geometry)
{
    if (!host()) {
        LuWindow* window = new LuWindow();
        if (!window)
            return;
        setHost(window);
        // Must follow setHost, which clears OwnsHost; set earlier, the flag would be lost and the
        // window never deleted by the view.
        m_flags |= OwnsHost;
    }
    LuWindow* window = host();
    window->show(showCommand, geometry);
    // Read after show, once the window has been given its geometry. Rectangles set by the caller
    // beforehand are kept; with both unset they become equal, which gives a scale of 1.
    const LuRectF client(0, 0, window->clientWidth(), window->clientHeight());
    if (m_viewportRect.isNull())
        setViewportRect(client);
    if (m_sourceRect.isNull())
        setSourceRect(client);
}

// ---- Transforms ----

void LuGraphicsView::setViewportRect(const LuRectF& rect)
{
    if (fuzzyEqual(rect, m_viewportRect))
        return;
    m_viewportRect = rect;
    recomputeTransforms();
}

void LuGraphicsView::setSourceRect(const LuRectF& rect)
{
    if (fuzzyEqual(rect, m_sourceRect))
        return;
    m_sourceRect = rect;
    recomputeTransforms();
}

void LuGraphicsView::setAspectRatioMode(AspectRatioMode mode)
{
    if (mode == m_aspectRatioMode)
        return;
    m_aspectRatioMode = mode;
    recomputeTransforms();
}

// Derives both transforms from the two rectangles. While either is empty the previous transforms
// and flags stay in force.
void LuGraphicsView::recomputeTransforms()
{
    // An empty rectangle has no scale (and a zero extent would divide by zero).
    if (m_viewportRect.isEmpty() || m_sourceRect.isEmpty())
        return;
    // View pixels per scene unit. A viewport of 800 x 600 over a source of 400 x 200 gives sx = 2
    // and sy = 3: KeepAspectRatio uses 2 for both, so the whole source fits, and
    // KeepAspectRatioByExpanding uses 3, so the viewport is filled.
    double sx = m_viewportRect.width / m_sourceRect.width;
    double sy = m_viewportRect.height / m_sourceRect.height;
    if (m_aspectRatioMode == KeepAspectRatio)
        sx = sy = std::min(sx, sy);
    else if (m_aspectRatioMode == KeepAspectRatioByExpanding)
        sx = sy = std::max(sx, sy);
    m_viewOffset = LuTransform::fromTranslate(m_viewportRect.x, m_viewportRect.y);
    // A view point p shows the scene at sourceRect.topLeft + (p.x / sx, p.y / sy).
    m_sceneFromView.setMatrix(1.0 / sx, 0, 0, 0, 1.0 / sy, 0, m_sourceRect.x, m_sourceRect.y, 1.0);
    // From here on the mappings use the matrices, even if these happen to be identities; nothing
    // here sets the flags again.
    m_flags &= ~uint32_t(SceneFromViewIsIdentity | ViewOffsetIsIdentity);
}

LuPointF LuGraphicsView::mapToScene(const LuPointF& p) const
{
    return testFlag(SceneFromViewIsIdentity) ? p : m_sceneFromView.map(p);
}

LuPoint LuGraphicsView::mapToScene(const LuPoint& p) const
{
    // Maps in floating point and converts only the result, so the scale is applied before any
    // rounding.
    return mapToScene(LuPointF(p)).toPoint();
}

LuRectF LuGraphicsView::mapToScene(const LuRectF& r) const
{
    return testFlag(SceneFromViewIsIdentity) ? r : m_sceneFromView.mapRect(r);
}

LuPointF LuGraphicsView::mapFromScene(const LuPointF& p) const
{
    return testFlag(SceneFromViewIsIdentity) ? p : m_sceneFromView.inverted().map(p);
}

LuPoint LuGraphicsView::mapFromScene(const LuPoint& p) const
{
    return mapFromScene(LuPointF(p)).toPoint();
}

LuRectF LuGraphicsView::mapFromScene(const LuRectF& r) const
{
    return testFlag(SceneFromViewIsIdentity) ? r : m_sceneFromView.inverted().mapRect(r);
}

LuPointF LuGraphicsView::mapToWindow(const LuPointF& p) const
{
    return testFlag(ViewOffsetIsIdentity) ? p : m_viewOffset.map(p);
}

LuPoint LuGraphicsView::mapToWindow(const LuPoint& p) const
{
    return mapToWindow(LuPointF(p)).toPoint();
}

LuRectF LuGraphicsView::mapToWindow(const LuRectF& r) const
{
    return testFlag(ViewOffsetIsIdentity) ? r : m_viewOffset.mapRect(r);
}

LuPointF LuGraphicsView::mapFromWindow(const LuPointF& p) const
{
    return testFlag(ViewOffsetIsIdentity) ? p : m_viewOffset.inverted().map(p);
}

LuPoint LuGraphicsView::mapFromWindow(const LuPoint& p) const
{
    return mapFromWindow(LuPointF(p)).toPoint();
}

LuRectF LuGraphicsView::mapFromWindow(const LuRectF& r) const
{
    return testFlag(ViewOffsetIsIdentity) ? r : m_viewOffset.inverted().mapRect(r);
}

// Goes straight to window client coordinates; mapFromWindow and mapToScene are still needed to
// reach the scene.
LuPoint LuGraphicsView::mapFromScreen(const LuPoint& screenPos) const
{
    LuWindow* window = host();
    HWND hwnd = window ? window->nativeHandle() : nullptr;
    POINT pt = { screenPos.x, screenPos.y };
    if (hwnd)
        ScreenToClient(hwnd, &pt);
    return LuPoint(pt.x, pt.y);
}

LuPoint LuGraphicsView::mapToScreen(const LuPoint& windowPos) const
{
    LuWindow* window = host();
    HWND hwnd = window ? window->nativeHandle() : nullptr;
    POINT pt = { windowPos.x, windowPos.y };
    if (hwnd)
        ClientToScreen(hwnd, &pt);
    return LuPoint(pt.x, pt.y);
}

// ---- Repaint ----

void LuGraphicsView::invalidateHost(const LuRect& rect)
{
    if (LuWindow* window = host())
        window->update(rect);
}

// Turns changed scene rectangles into window rectangles cut to the viewport. If none meets the
// viewport, the host is not invalidated.
void LuGraphicsView::updateScene(const std::vector<LuRectF>& rects)
{
    if (m_updateMode == NoViewportUpdate)
        return;
    m_pendingRects.clear();
    const LuRect viewport = m_viewportRect.toRect();
    for (const LuRectF& sceneRect : rects) {
        const LuRect r = mapToWindow(mapFromScene(sceneRect)).toRect();
        if (r.intersects(viewport))
            m_pendingRects.push_back(r.intersected(viewport));
    }
    if (!m_pendingRects.empty()) {
        if (m_updateMode == FullViewportUpdate) {
            // The pending rectangles only decide whether to invalidate; their extents are not used
            // and m_dirtyBounds does not grow.
            invalidateHost(LuRect(0, 0, -1, -1));
        } else if (m_updateMode == BoundingRectViewportUpdate) {
            // The bounds grow over several calls until the next paint: (10, 10, 19, 19) followed
            // by (50, 50, 59, 59) leaves (10, 10, 59, 59).
            for (const LuRect& r : m_pendingRects)
                m_dirtyBounds = m_dirtyBounds.united(r);
            invalidateHost(m_dirtyBounds);
        }
    }
    m_pendingRects.clear();
}

void LuGraphicsView::drawViewPort(LuPainter* painter, const LuRectF& exposed)
{
    if (!m_scene || !painter)
        return;
    LuRectF q = exposed.isNull() ? m_viewportRect : exposed;
    // Everything invalidated since the last paint is painted, even when the window system
    // asks for less.
    if (!m_dirtyBounds.isEmpty() && !fuzzyEqual(q, m_viewportRect) && m_dirtyBounds != q.toRect()
        && m_dirtyBounds.contains(q.toRect())) {
        LuDebug() << "LuGraphicsView::drawViewPort hi jack upateRect: ";
        LuDebug() << rectText(q.toRect()).c_str() << " to " << rectText(m_dirtyBounds).c_str() << "\n";
        // The area grows only when the dirty bounds contain it entirely; one that merely overlaps
        // them is painted as asked.
        q = LuRectF(m_dirtyBounds.left, m_dirtyBounds.top, m_dirtyBounds.width(), m_dirtyBounds.height());
    }
    // Reset before the items are drawn, so that an update raised during painting starts new bounds
    // instead of being wiped at the end.
    m_dirtyBounds = LuRect(0, 0, -1, -1);

    // Tested again because q may have been widened above; a paint of the whole viewport needs no
    // clip.
    const bool clipped = !fuzzyEqual(q, m_viewportRect);
    if (clipped) {
        painter->save();
        painter->setClipRect(q.toRect(), LuClipOperation::ReplaceClip);
    }
    if (m_backgroundColor.alpha != 0) {
        // Uses the same whole-pixel rectangle as the clip. The default background has alpha 0 and
        // is not filled at all.
        const LuRect fill = q.toRect();
        painter->fillRect(LuRectF(fill.left, fill.top, fill.width(), fill.height()), m_backgroundColor);
    }
    // Window to view to scene, the reverse of the path in updateScene.
    const LuRectF exposedScene = mapToScene(mapFromWindow(q));
    const bool identity = testFlag(SceneFromViewIsIdentity) && testFlag(ViewOffsetIsIdentity);
    LuTransform viewTransform;
    if (!identity) {
        const LuTransform fromScene =
            testFlag(SceneFromViewIsIdentity) ? LuTransform() : m_sceneFromView.inverted();
        // In row-vector order the left factor applies first: scene to view, then the viewport's
        // offset in the window.
        viewTransform = fromScene * (testFlag(ViewOffsetIsIdentity) ? LuTransform() : m_viewOffset);
    }
    m_scene->drawItems(painter, identity ? nullptr : &viewTransform, exposedScene);
    if (clipped)
        painter->restore();
}
