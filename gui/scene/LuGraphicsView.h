#pragma once

#include "gui/core/LuObject.h"
#include "gui/core/LuRttiObject.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRect.h"
#include "gui/scene/LuRectF.h"
#include "gui/scene/LuSceneView.h"
#include "gui/scene/LuTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuEvent;
class LuGraphicsScene;
class LuPainter;
class LuViewEventHandler;
class LuWindow;

// Shows one scene in one host window: maps between scene and window coordinates, turns the
// scene's batches of changed rectangles into invalidations of the host, paints the exposed
// area, and is where the window's events enter the handler chain.
class LuGraphicsView : public LuObject, public LuSceneView, public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum Flag : uint32_t {
        SceneFromViewIsIdentity = 0x1,
        ViewOffsetIsIdentity = 0x2,
        // The view created its host itself and deletes it.
        OwnsHost = 0x4,
    };

    enum AspectRatioMode : int {
        IgnoreAspectRatio = 0,
        KeepAspectRatio = 1,
        KeepAspectRatioByExpanding = 2,
    };

    enum UpdateMode : int {
        FullViewportUpdate = 0,
        NoViewportUpdate = 3,
        BoundingRectViewportUpdate = 4,
    };

    explicit LuGraphicsView(LuGraphicsScene* scene = nullptr, LuObject* parent = nullptr, LuWindow* host = nullptr);
    ~LuGraphicsView() override;

    LuGraphicsScene* scene() const { return m_scene; }
    // Leaves the old scene's view list and joins the new one's; none detaches.
    void setScene(LuGraphicsScene* scene) override;
    // None once the host window object is gone.
    LuWindow* host() const;
    // The old host forgets the view (and dies when the view owned it); the new one is told.
    void setHost(LuWindow* host);

    // Owned; setting another deletes the previous one.
    LuViewEventHandler* eventHandler() const { return m_eventHandler.get(); }
    void setEventHandler(LuViewEventHandler* handler);

    // Delivers an event through the view's handler, the scene's handler and the items.
    void sendEvent(LuEvent* event);

    // Creates an owned host when there is none, shows it, and sizes an unset viewport and
    // source rectangle to the host's client area.
    void show(int showCommand, const LuRect& geometry);

    uint32_t flags() const { return m_flags; }
    bool testFlag(uint32_t bits) const { return (m_flags & bits) != 0; }

    // Window client coordinates.
    const LuRectF& viewportRect() const { return m_viewportRect; }
    void setViewportRect(const LuRectF& rect);
    // Scene coordinates: the part of the scene the viewport shows.
    const LuRectF& sourceRect() const { return m_sourceRect; }
    void setSourceRect(const LuRectF& rect);
    int aspectRatioMode() const { return m_aspectRatioMode; }
    void setAspectRatioMode(AspectRatioMode mode);
    const LuColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const LuColor& color) { m_backgroundColor = color; }
    int updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    // Everything invalidated since the last drawViewPort; (0, 0, -1, -1) when nothing is.
    const LuRect& dirtyBounds() const { return m_dirtyBounds; }

    const LuTransform& sceneFromView() const { return m_sceneFromView; }
    const LuTransform& viewOffset() const { return m_viewOffset; }

    // View coordinates to scene coordinates and back.
    LuPoint mapToScene(const LuPoint& p) const;
    LuPointF mapToScene(const LuPointF& p) const;
    LuRectF mapToScene(const LuRectF& r) const;
    LuPoint mapFromScene(const LuPoint& p) const;
    LuPointF mapFromScene(const LuPointF& p) const;
    LuRectF mapFromScene(const LuRectF& r) const;
    // View coordinates to window client coordinates and back.
    LuPoint mapToWindow(const LuPoint& p) const;
    LuPointF mapToWindow(const LuPointF& p) const;
    LuRectF mapToWindow(const LuRectF& r) const;
    LuPoint mapFromWindow(const LuPoint& p) const;
    LuPointF mapFromWindow(const LuPointF& p) const;
    LuRectF mapFromWindow(const LuRectF& r) const;
    // Screen coordinates through the host's native window (unchanged without one).
    LuPoint mapFromScreen(const LuPoint& screenPos) const;
    LuPoint mapToScreen(const LuPoint& windowPos) const;

    // The scene's batch of changed scene rectangles: invalidates what meets the viewport.
    void updateScene(const std::vector<LuRectF>& rects) override;
    // Paints the exposed window rectangle (null: the whole viewport).
    void drawViewPort(LuPainter* painter, const LuRectF& exposed);

private:
    void recomputeTransforms();
    void invalidateHost(const LuRect& rect);

    uint32_t m_flags = SceneFromViewIsIdentity | ViewOffsetIsIdentity;
    LuGraphicsScene* m_scene = nullptr;
    LuWeakRef m_host;
    std::unique_ptr<LuViewEventHandler> m_eventHandler;
    LuRectF m_viewportRect;
    LuRectF m_sourceRect;
    LuTransform m_sceneFromView;
    LuTransform m_viewOffset;
    int m_aspectRatioMode = KeepAspectRatio;
    LuColor m_backgroundColor = LuColor(0, 0, 0, 0);
    int m_updateMode = BoundingRectViewportUpdate;
    LuRect m_dirtyBounds;
    std::vector<LuRect> m_pendingRects;
};
