#pragma once

#include "base/LuVariant.h"
#include "gui/core/LuObject.h"
#include "gui/core/LuRttiObject.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsSceneIndex.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRectF.h"
#include "gui/scene/LuTransform.h"

#include <cstdint>
#include <vector>

class LuClassRecord;
class LuPainter;
class LuSceneEvent;
class LuSceneEventHandler;
class LuSceneListener;
class LuSceneView;
class LuTimer;

// Bookkeeping of one item tree: membership, top-level stacking, changed areas batched onto a
// 16 ms timer for the views, the painting traversal, focus, the mouse-grab stack and the items
// the event handlers remember between events (role slots).
class LuGraphicsScene : public LuObject, public LuSlotTarget, public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum Flag : uint32_t {
        TopLevelOrderDirty = 0x2,
        HasFocus = 0x8,
        ItemsAtPointCacheValid = 0x10,
        ImplicitGrab = 0x20,
        OwnsItems = 0x40,
        FullUpdatePending = 0x80,
    };

    enum Role : int {
        HoverItemRole = 0,
        FocusItemRole = 1,
        LastFocusItemRole = 2,
        KeyboardOwnerRole = 4,
        TabFocusFirstRole = 5,
        WindowRole = 6,
        DragItemRole = 7,
        PressedItemRole = 8,
        DragTargetRole = 10,
        RoleCount = 15,
    };

    enum FocusReason : int {
        MouseFocusReason = 0,
        TabFocusReason = 1,
        BacktabFocusReason = 2,
        OtherFocusReason = 7,
    };

    explicit LuGraphicsScene(LuObject* parent = nullptr);
    ~LuGraphicsScene() override;

    // Virtual operations after the destructor, in slot order.
    // Told every batch of changed rectangles before the views are; empty here.
    virtual void changed(const std::vector<LuRectF>& rects);
    virtual void setFocusItem(LuGraphicsItem* item, int reason);
    virtual void setFocus(int reason);
    virtual void clearFocus();
    virtual bool focusNextPrevChild(bool next);

    // Membership. Adding takes the item's whole subtree; removing lets it go.
    void addItem(LuGraphicsItem* item);
    void removeItem(LuGraphicsItem* item);
    // Called by items whose parent changes within this scene.
    void registerTopLevelItem(LuGraphicsItem* item);
    void unregisterTopLevelItem(LuGraphicsItem* item);
    // Forwarded by LuGraphicsItem::itemChanged.
    void itemChanged(LuGraphicsItem* item, LuGraphicsItem::Change change, const LuVariant& newValue,
                     const LuVariant& oldValue);

    // Changed areas, in scene coordinates.
    void update(const LuRectF& rect);
    void markItemPending(LuGraphicsItem* item);
    // The timer tick: hands the collected rectangles to every view as one list.
    void processUpdates();
    const std::vector<LuRectF>& dirtyRects() const { return m_dirtyRects; }
    bool isUpdatePending() const;

    LuRectF sceneRect();
    std::vector<LuGraphicsItem*> topLevelItems(LuGraphicsSceneIndex::Order order = LuGraphicsSceneIndex::Descending);
    std::vector<LuGraphicsItem*> itemsAtPoint(const LuPoint& point);
    std::vector<LuGraphicsItem*> items(LuGraphicsSceneIndex::Order order = LuGraphicsSceneIndex::Descending);
    std::vector<LuGraphicsItem*> items(const LuRectF& rect, LuGraphicsSceneIndex::Mode mode,
                                       LuGraphicsSceneIndex::Order order);
    std::vector<LuGraphicsItem*> items(const LuPointF& point, LuGraphicsSceneIndex::Mode mode,
                                       LuGraphicsSceneIndex::Order order);
    std::vector<LuGraphicsItem*> estimateItems(const LuRectF& rect, LuGraphicsSceneIndex::Order order);
    LuGraphicsSceneIndex* index() const { return m_index; }

    // Paints the top-level items bottom to top; disabled ones are left out.
    void drawItems(LuPainter* painter, const LuTransform* viewTransform, const LuRectF& exposed);
    void paintItem(LuGraphicsItem* item, LuPainter* painter, const LuTransform* viewTransform,
                   const LuRectF& exposed, double inheritedOpacity, bool effectiveEnabled);

    // Events enter here after the view stage: the scene's handler, then the item the event
    // chooses and its parents (or, for events that descend, its children) until one accepts.
    void sendEvent(LuSceneEvent* event);
    // Addresses the event to item first.
    void sendEventTo(LuGraphicsItem* item, LuSceneEvent* event);

    // The scene's event handler, owned; setting another deletes the previous one.
    LuSceneEventHandler* eventHandler() const { return m_eventHandler; }
    void setEventHandler(LuSceneEventHandler* handler);
    // A focusable item joins the tab focus chain when it has no start yet.
    void itemBecameFocusable(LuGraphicsItem* item);
    LuGraphicsItem* roleItem(int role) const;
    void setRoleItem(int role, LuGraphicsItem* item);
    LuGraphicsItem* focusItem() const { return roleItem(FocusItemRole); }
    bool hasFocus() const { return testFlag(HasFocus); }

    void grabMouse(LuGraphicsItem* item, bool implicit);
    void ungrabMouse(LuGraphicsItem* item);
    LuGraphicsItem* mouseGrabberItem() const;
    LuGraphicsItem* lastMouseGrabberItem() const { return m_lastMouseGrabber; }
    void endImplicitGrab();
    const std::vector<LuGraphicsItem*>& mouseGrabbers() const { return m_mouseGrabbers; }

    // Not owned; a listener registered here is detached when the scene dies.
    void addSceneListener(LuSceneListener* listener);
    void removeSceneListener(LuSceneListener* listener);
    // Views attach and detach themselves.
    void addView(LuSceneView* view);
    void removeView(LuSceneView* view);
    const std::vector<LuSceneView*>& views() const { return m_views; }

    uint32_t flags() const { return m_flags; }
    bool testFlag(uint32_t bits) const { return (m_flags & bits) != 0; }
    void setFlag(uint32_t bits, bool on = true);

private:
    void notifyListeners(int code, LuGraphicsItem* item);
    void sortTopLevelItems();
    void deliverFocusEvent(LuGraphicsItem* item, bool focusIn, int reason);
    void forgetItem(LuGraphicsItem* item);
    // One item's turn in the delivery; true when the event is accepted (or its item died).
    bool deliverToItem(LuGraphicsItem* item, LuSceneEvent* event, int depth, uint16_t depthFlag);
    bool deliverDown(LuGraphicsItem* item, LuSceneEvent* event, int depth);
    void notifyAccepted(LuGraphicsItem* item, LuSceneEvent* event);
    void startUpdateTimer();

    LuGraphicsSceneIndex* m_index = nullptr;
    std::vector<LuGraphicsItem*> m_topLevelItems;
    int m_topLevelCounter = 0;
    std::vector<LuSceneView*> m_views;
    LuSceneEventHandler* m_eventHandler = nullptr;
    LuGraphicsItem* m_roleItems[RoleCount] = {};
    uint32_t m_flags = TopLevelOrderDirty;
    LuTimer* m_updateTimer = nullptr;
    std::vector<LuSceneListener*> m_sceneListeners;
    LuPointF m_itemsAtPointCachePoint;
    std::vector<LuGraphicsItem*> m_itemsAtPointCache;
    std::vector<LuGraphicsItem*> m_mouseGrabbers;
    LuGraphicsItem* m_lastMouseGrabber = nullptr;
    std::vector<LuRectF> m_dirtyRects;
    std::vector<LuGraphicsItem*> m_pendingItems;
};
