/*
 * Keeps a tree of graphics items and routes three flows through it: area changes, painting and
 * events. Changes collect in m_dirtyRects or a full-update flag until the timer runs
 * processUpdates, which passes them to the views. Painting recurses from the sorted top-level list
 * down, while events go to the scene's handler first and then up or down the tree. Spatial queries
 * are left to the index. Item pointers are also held in role slots, the grab stack, the pending
 * list and the point cache, so removeItem clears those through forgetItem before it announces the
 * removal.
 */
#include "gui/scene/LuGraphicsScene.h"

#include "gui/core/LuFocusEvent.h"
#include "gui/core/LuItemEventHandler.h"
#include "gui/core/LuSceneEventHandler.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/core/LuWeakRef.h"
#include "gui/core/LuTimer.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsSceneLinearIndex.h"
#include "gui/scene/LuPainter.h"
#include "gui/scene/LuRegion.h"
#include "gui/scene/LuSceneListener.h"
#include "gui/scene/LuSceneView.h"

#include <algorithm>
#include <cmath>

LU_DEFINE_CLASS(LuGraphicsScene, LuRttiObject, "GSCN")

namespace {

constexpr int kUpdateIntervalMs = 16;

// Removes the first match only. The result tells callers whether there was anything to remove, so
// they can skip follow-up work such as notifications or state resets.
template <typename T>
bool eraseValue(std::vector<T>& list, const T& value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

template <typename T>
bool containsValue(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The tolerance absorbs rounding left by multiplied opacities: 1 + 1e-13 counts as one, 0.999 does
// not. For 0 the tolerance is 0 and the difference 1, so the test fails as it should.
bool fuzzyIsOne(double x)
{
    return std::fabs(x - 1.0) <= 1e-12 * std::min(std::fabs(x), 1.0);
}

// The target rules of scene events ask the scene through these.
bool installEventHooks()
{
    LuSceneEventHooks& hooks = luSceneEventHooks();
    hooks.mouseGrabber = [](LuGraphicsScene* scene) { return scene->mouseGrabberItem(); };
    hooks.roleItem = [](LuGraphicsScene* scene, int role) { return scene->roleItem(role); };
    hooks.itemsAtPoint = [](LuGraphicsScene* scene, const LuPoint& pos) { return scene->itemsAtPoint(pos); };
    hooks.acceptedButtons = [](const LuGraphicsItem* item) { return item->acceptedMouseButtons(); };
    return true;
}

// Filled in during static initialization rather than by a constructor, so the hooks do not depend
// on any one scene instance.
const bool s_eventHooksInstalled = installEventHooks();

} // namespace

LuGraphicsScene::LuGraphicsScene(LuObject* parent) : LuObject(parent)
{
    (void)s_eventHooksInstalled;
    m_index = new LuGraphicsSceneLinearIndex(this);
    // The timer is only wired up here; it starts with the first queued change.
    m_updateTimer = new LuTimer();
    if (m_updateTimer)
        m_updateTimer->timeout.connect(this, &LuGraphicsScene::processUpdates);
}

LuGraphicsScene::~LuGraphicsScene()
{
    // The timer is silenced first so that no tick can reach processUpdates while items and views
    // are being taken apart.
    if (m_updateTimer) {
        m_updateTimer->timeout.disconnectAll();
        m_updateTimer->stop();
    }
    if (testFlag(OwnsItems)) {
        // topLevelItems returns a copy, so items that leave m_topLevelItems as they die do not
        // disturb the loop.
        for (LuGraphicsItem* item : topLevelItems(LuGraphicsSceneIndex::Descending))
            delete item;
    }
    if (m_index) {
        // Removing a top-level item takes its subtree along and keeps it whole; removing the
        // children one by one would cut each from its parent.
        for (LuGraphicsItem* item : topLevelItems(LuGraphicsSceneIndex::Descending)) {
            if (item->scene() == this)
                removeItem(item);
        }
        // Picks up items the index still lists after the top-level pass. This has to come before
        // the index is deleted, because removeItem calls into it.
        for (LuGraphicsItem* item : m_index->items(LuGraphicsSceneIndex::Descending)) {
            if (item->scene() == this)
                removeItem(item);
        }
        m_index->clear();
        delete m_index;
        // itemChanged tests this pointer, so a change reported during the rest of the teardown is
        // not forwarded to a deleted index.
        m_index = nullptr;
    }
    // Iterates over a copy because a view may take itself out of m_views through removeView while
    // it lets go of the scene.
    for (LuSceneView* view : std::vector<LuSceneView*>(m_views))
        view->setScene(nullptr);
    m_views.clear();
    delete m_eventHandler;
    m_eventHandler = nullptr;
    // Listeners are not owned: they lose their back pointer and are neither notified nor deleted.
    for (LuSceneListener* listener : m_sceneListeners)
        listener->m_scene = nullptr;
    m_sceneListeners.clear();
    delete m_updateTimer;
}

void LuGraphicsScene::changed(const std::vector<LuRectF>&) {}

void LuGraphicsScene::setFlag(uint32_t bits, bool on)
{
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
}

void LuGraphicsScene::notifyListeners(int code, LuGraphicsItem* item)
{
    // A listener may detach another (and so may let it die) while hearing of the change.
    for (LuSceneListener* listener : std::vector<LuSceneListener*>(m_sceneListeners)) {
        if (containsValue(m_sceneListeners, listener))
            listener->notify(static_cast<LuSceneListener::Code>(code), this, item);
    }
}

void LuGraphicsScene::addSceneListener(LuSceneListener* listener)
{
    if (!listener || containsValue(m_sceneListeners, listener))
        return;
    // A listener belongs to one scene at a time, so registering it here first takes it off its
    // previous scene, which keeps m_scene and the lists in agreement.
    if (listener->m_scene)
        listener->m_scene->removeSceneListener(listener);
    m_sceneListeners.push_back(listener);
    listener->m_scene = this;
}

void LuGraphicsScene::removeSceneListener(LuSceneListener* listener)
{
    if (listener && eraseValue(m_sceneListeners, listener))
        listener->m_scene = nullptr;
}

void LuGraphicsScene::addView(LuSceneView* view)
{
    if (view && !containsValue(m_views, view))
        m_views.push_back(view);
}

void LuGraphicsScene::removeView(LuSceneView* view)
{
    eraseValue(m_views, view);
}

// ---- Membership ----

void LuGraphicsScene::addItem(LuGraphicsItem* item)
{
    if (!item || item->scene() == this)
        return;
    // Sent before anything changes, so listeners can still see the item's old scene and parent.
    notifyListeners(LuSceneListener::ItemAboutToBeAdded, item);
    if (LuGraphicsScene* other = item->scene())
        other->removeItem(item);
    // An item may not have a parent outside its own scene. A parent that is in another scene, or
    // in none, is dropped here and the item becomes top-level.
    if (item->parentItem() && item->parentItem()->scene() != this)
        item->setParentItem(nullptr);
    if (!item->parentItem())
        registerTopLevelItem(item);

    // Must precede the recursion below: each child checks that its parent's scene is this one, and
    // would otherwise be cut loose and registered as top-level.
    item->setScene(this);
    m_index->addItem(item);
    notifyListeners(LuSceneListener::ItemAdded, item);

    // The first focusable item added becomes the start of the tab chain. A parent is considered
    // before its children because they are added afterwards.
    if (!roleItem(TabFocusFirstRole) && item->testFlag(LuGraphicsItem::ItemIsFocusable))
        setRoleItem(TabFocusFirstRole, item);

    for (LuGraphicsItem* child : std::vector<LuGraphicsItem*>(item->childItems()))
        addItem(child);
}

// Drops the scene's secondary pointers to an item that is leaving. Membership, the index and the
// top-level list are left to removeItem.
void LuGraphicsScene::forgetItem(LuGraphicsItem* item)
{
    // An invalid cache needs no cleaning, since itemsAtPoint refills it before handing it out.
    if (testFlag(ItemsAtPointCacheValid))
        eraseValue(m_itemsAtPointCache, item);
    // Erased in place, so grabbers stacked above the item stay, unlike in ungrabMouse, which pops
    // them too.
    eraseValue(m_mouseGrabbers, item);
    if (m_lastMouseGrabber == item)
        m_lastMouseGrabber = nullptr;
    if (eraseValue(m_pendingItems, item))
        item->setState(LuGraphicsItem::UpdateStateBits, false);
    // A departing focus item takes the focus with it, without a focus-out event.
    if (roleItem(FocusItemRole) == item)
        setFlag(HasFocus, false);
    for (LuGraphicsItem*& slot : m_roleItems) {
        if (slot == item)
            slot = nullptr;
    }
}

// Takes an item and, unless it is being destroyed, its subtree out of the scene. The scene pointer
// is cleared before the children are visited, so a child finds its parent already outside and
// keeps it. Removing P with child C therefore leaves C under P, while removing C alone, with P
// still here, cuts the link.
void LuGraphicsScene::removeItem(LuGraphicsItem* item)
{
    if (!item || item->scene() != this)
        return;
    forgetItem(item);

    notifyListeners(LuSceneListener::ItemAboutToBeRemoved, item);
    // An item under destruction goes to the index through a separate call, and its children are
    // not walked here.
    const bool destroying = item->isDestroying();
    if (destroying)
        m_index->deleteItem(item);
    else
        m_index->removeItem(item);
    item->setScene(nullptr);
    notifyListeners(LuSceneListener::ItemRemoved, item);

    if (!destroying) {
        for (LuGraphicsItem* child : std::vector<LuGraphicsItem*>(item->childItems()))
            removeItem(child);
    }

    // Three cases: a top-level item leaves the top-level list, an item whose parent stays in the
    // scene is detached from it, and one whose parent has already left keeps its place in the
    // subtree.
    LuGraphicsItem* parent = item->parentItem();
    if (!parent)
        unregisterTopLevelItem(item);
    else if (parent->scene() == this)
        item->setParentItem(nullptr);
}

void LuGraphicsScene::registerTopLevelItem(LuGraphicsItem* item)
{
    if (!item || containsValue(m_topLevelItems, item))
        return;
    notifyListeners(LuSceneListener::ItemBecameTopLevel, item);
    setFlag(TopLevelOrderDirty);
    // The growing counter records registration order, which sortTopLevelItems uses as its starting
    // order before stacking is applied.
    item->setSiblingIndex(m_topLevelCounter++);
    m_topLevelItems.push_back(item);
}

void LuGraphicsScene::unregisterTopLevelItem(LuGraphicsItem* item)
{
    if (!eraseValue(m_topLevelItems, item))
        return;
    notifyListeners(LuSceneListener::ItemLeftTopLevel, item);
    setFlag(TopLevelOrderDirty);
}

void LuGraphicsScene::itemChanged(LuGraphicsItem* item, LuGraphicsItem::Change change, const LuVariant& newValue,
                                  const LuVariant& oldValue)
{
    // A top-level item's z value orders the scene's own list.
    if (change == LuGraphicsItem::ItemZValueChange && item && !item->parentItem())
        setFlag(TopLevelOrderDirty);
    if (m_index)
        m_index->itemChange(item, change, newValue, oldValue);
}

// ---- Order and queries ----

void LuGraphicsScene::sortTopLevelItems()
{
    if (!testFlag(TopLevelOrderDirty))
        return;
    std::stable_sort(m_topLevelItems.begin(), m_topLevelItems.end(),
                     [](LuGraphicsItem* a, LuGraphicsItem* b) { return a->siblingIndex() > b->siblingIndex(); });
    const int count = int(m_topLevelItems.size());
    // Closes gaps in the numbering while keeping the order: indices 7, 3 and 0 become 2, 1 and 0,
    // and the next registered item gets 3. It must come before the sort by stacking, since it
    // numbers by position in the list.
    for (int i = 0; i < count; ++i)
        m_topLevelItems[i]->setSiblingIndex(count - 1 - i);
    std::stable_sort(m_topLevelItems.begin(), m_topLevelItems.end(),
                     [](LuGraphicsItem* a, LuGraphicsItem* b) { return LuGraphicsItem::stacksBelow(b, a); });
    m_topLevelCounter = count;
    setFlag(TopLevelOrderDirty, false);
}

std::vector<LuGraphicsItem*> LuGraphicsScene::topLevelItems(LuGraphicsSceneIndex::Order order)
{
    sortTopLevelItems();
    std::vector<LuGraphicsItem*> result = m_topLevelItems;
    // The stored list is already in descending order, so only ascending callers pay for a
    // reversal, and it is done on the copy.
    if (order == LuGraphicsSceneIndex::Ascending)
        std::reverse(result.begin(), result.end());
    return result;
}

// Computed anew from the top-level items on each call, each contributing its own rectangle and its
// children's. With no items the result is a default rectangle.
LuRectF LuGraphicsScene::sceneRect()
{
    LuRectF bounds;
    for (LuGraphicsItem* item : m_topLevelItems)
        bounds = bounds.united(item->mapRectToScene(item->childrenBoundingRect().united(item->rect())));
    return bounds;
}

std::vector<LuGraphicsItem*> LuGraphicsScene::itemsAtPoint(const LuPoint& point)
{
    const LuPointF p(point);
    // Repeated lookups at the same point, as when several handlers ask about one event position,
    // return the stored list without querying the index.
    if (testFlag(ItemsAtPointCacheValid) && m_itemsAtPointCachePoint == p)
        return m_itemsAtPointCache;
    m_itemsAtPointCache = m_index->items(p, LuGraphicsSceneIndex::IntersectsShape, LuGraphicsSceneIndex::Descending);
    m_itemsAtPointCachePoint = p;
    setFlag(ItemsAtPointCacheValid);
    return m_itemsAtPointCache;
}

std::vector<LuGraphicsItem*> LuGraphicsScene::items(LuGraphicsSceneIndex::Order order)
{
    return m_index->items(order);
}

std::vector<LuGraphicsItem*> LuGraphicsScene::items(const LuRectF& rect, LuGraphicsSceneIndex::Mode mode,
                                                    LuGraphicsSceneIndex::Order order)
{
    return m_index->items(rect, mode, order);
}

std::vector<LuGraphicsItem*> LuGraphicsScene::items(const LuPointF& point, LuGraphicsSceneIndex::Mode mode,
                                                    LuGraphicsSceneIndex::Order order)
{
    return m_index->items(point, mode, order);
}

std::vector<LuGraphicsItem*> LuGraphicsScene::estimateItems(const LuRectF& rect, LuGraphicsSceneIndex::Order order)
{
    return m_index->estimateItems(rect, order);
}

// ---- Batched updates ----

void LuGraphicsScene::startUpdateTimer()
{
    // A running timer is left alone, so a steady stream of changes cannot keep pushing the tick
    // back.
    if (m_updateTimer && !m_updateTimer->isActive())
        m_updateTimer->start(kUpdateIntervalMs);
}

bool LuGraphicsScene::isUpdatePending() const
{
    return m_updateTimer && m_updateTimer->isActive();
}

void LuGraphicsScene::update(const LuRectF& rect)
{
    if (rect.isEmpty() || testFlag(FullUpdatePending))
        return;
    // A rectangle covering the whole scene is stored as a flag instead. processUpdates then
    // measures the scene at the tick, so changes in its extent until then are included, and
    // further update calls return early.
    if (rect.contains(sceneRect())) {
        setFlag(FullUpdatePending);
        // Nothing else may be queued to carry the full update to the views.
        startUpdateTimer();
        return;
    }
    m_dirtyRects.push_back(rect);
    startUpdateTimer();
}

// Queues no rectangle. It only ensures that the tick clears the item's UpdateStateBits; forgetItem
// does so if the item leaves the scene earlier.
void LuGraphicsScene::markItemPending(LuGraphicsItem* item)
{
    if (!item)
        return;
    m_pendingItems.push_back(item);
    startUpdateTimer();
}

void LuGraphicsScene::processUpdates()
{
    if (testFlag(FullUpdatePending)) {
        m_dirtyRects.push_back(sceneRect());
        setFlag(FullUpdatePending, false);
    }
    // Stopped before anyone is notified, so that an update requested by changed() or by a view can
    // start the timer for another round.
    if (m_updateTimer)
        m_updateTimer->stop();
    for (LuGraphicsItem* item : m_pendingItems)
        item->setState(LuGraphicsItem::UpdateStateBits, false);
    m_pendingItems.clear();
    // With only pending items and no rectangles, neither changed() nor the views are called.
    if (m_dirtyRects.empty())
        return;
    std::vector<LuRectF> rects;
    // The swap gives this round a private list. Rectangles added while it is handed out land in
    // the empty member and wait for the next tick.
    rects.swap(m_dirtyRects);
    changed(rects);
    for (LuSceneView* view : std::vector<LuSceneView*>(m_views)) {
        // An earlier view's update may have detached this one, so its membership is checked again
        // before the call.
        if (containsValue(m_views, view))
            view->updateScene(rects);
    }
}

// ---- Painting ----

void LuGraphicsScene::drawItems(LuPainter* painter, const LuTransform* viewTransform, const LuRectF& exposed)
{
    std::vector<LuGraphicsItem*> items = topLevelItems(LuGraphicsSceneIndex::Ascending);
    if (items.empty() || !painter)
        return;
    painter->save();
    // A disabled top-level item starts with opacity 0, which makes paintItem return before it
    // draws the item or any of its children.
    for (LuGraphicsItem* item : items)
        paintItem(item, painter, viewTransform, exposed, item->isEnabled() ? 1.0 : 0.0, true);
    painter->restore();
}

namespace {

// Expects the item's transform to be set on the painter, because the bounding rectangle is in item
// coordinates. Intersecting can only narrow the clip, so an ancestor's clip stays in force.
void clipToShape(LuGraphicsItem* item, LuPainter* painter)
{
    if (LuRegion* region = item->clipRegion())
        painter->setClipRegion(*region, LuClipOperation::IntersectClip);
    else
        painter->setClipRect(item->boundingRect().toRect(), LuClipOperation::IntersectClip);
}

// Paints the item at full strength into a bitmap of its rounded size and blends the result once,
// so overlapping strokes inside the item do not show through each other. The inner scope ends the
// offscreen painter before the bitmap is drawn.
void paintOffscreen(LuGraphicsItem* item, LuPainter* painter, double opacity)
{
    const LuRectF r = item->rect();
    LuBitmapSurface surface(LuPoint(roundToInt(r.width), roundToInt(r.height)));
    {
        LuPainter offscreen(&surface);
        item->paint(&offscreen);
    }
    surface.setOpacity(opacity);
    painter->drawSurface(surface);
}

} // namespace

// Paints the item, then its children over it, passing down the multiplied opacity and the combined
// enabled state. An item at 0.5 under a parent at 0.5 is drawn at 0.25. Every save made here is
// matched by a restore before returning.
void LuGraphicsScene::paintItem(LuGraphicsItem* item, LuPainter* painter, const LuTransform* viewTransform,
                                const LuRectF& exposed, double inheritedOpacity, bool effectiveEnabled)
{
    if (!item->isVisible())
        return;
    LuTransform combined = item->sceneTransform();
    if (viewTransform)
        combined = combined * *viewTransform;

    const std::vector<LuGraphicsItem*>& children = item->childItems();
    const bool hasChildren = !children.empty();
    const LuRectF sceneBounds = item->sceneBoundingRect();
    const bool inExposed = sceneBounds.intersects(exposed);
    const bool paintSelf = !item->testFlag(LuGraphicsItem::ItemHasNoContents) && inExposed;
    // An item outside the exposed area is still followed when it has children, since they may
    // reach beyond its bounds.
    if (!paintSelf && !hasChildren)
        return;

    const double opacity = item->opacity() * inheritedOpacity;
    // Opacity is inherited as a product, so once it is zero nothing below can become visible and
    // the subtree is skipped.
    if (fuzzyIsNull(opacity))
        return;
    const bool enabled = effectiveEnabled && item->isEnabled();

    bool saved = false;
    if (paintSelf) {
        painter->setTransform(combined);
        if (item->testFlag(LuGraphicsItem::ItemClipsToShape)) {
            painter->save();
            saved = true;
            clipToShape(item, painter);
        }
        // Direct painting needs both full opacity and an enabled chain of ancestors; a disabled
        // item goes through the bitmap even when opaque.
        if (fuzzyIsOne(opacity) && enabled)
            item->paint(painter);
        else
            paintOffscreen(item, painter, opacity);
    }

    const bool clipsChildren = item->testFlag(LuGraphicsItem::ItemClipsChildrenToShape);
    const bool containsChildren = item->testFlag(LuGraphicsItem::ItemContainsChildrenInShape);
    // This comes down to one rule: if the item clips or contains its children, they are visited
    // only when the item meets the exposed area; otherwise they are visited regardless.
    if (hasChildren && (!containsChildren || inExposed) && (!(clipsChildren || containsChildren) || inExposed)) {
        if (clipsChildren) {
            // When the item already clips to its shape, the earlier save is reused, so one restore
            // at the end is enough.
            if (!saved) {
                painter->save();
                saved = true;
            }
            painter->setTransform(combined);
            clipToShape(item, painter);
        } else {
            // The item's own clip must not reach children it does not clip, so it is undone before
            // they are painted.
            if (saved) {
                painter->restore();
                saved = false;
            }
            painter->setTransform(combined);
        }
        // A child's paint may not change the tree, but keep a copy against re-sorting.
        for (LuGraphicsItem* child : std::vector<LuGraphicsItem*>(children))
            paintItem(child, painter, viewTransform, exposed, opacity, enabled);
    }
    if (saved)
        painter->restore();
}

// ---- Event delivery and roles ----

void LuGraphicsScene::sendEvent(LuSceneEvent* event)
{
    if (!event)
        return;
    // The scene's handler sees the event before a target is even looked up, and accepting it there
    // ends delivery.
    if (m_eventHandler) {
        m_eventHandler->run(event);
        if (event->isAccepted())
            return;
    }
    LuGraphicsItem* target = event->findTarget(this);
    if (!target)
        return;
    event->prepareForItem(target);
    if (event->deliversDown()) {
        deliverDown(target, event, 0);
        return;
    }
    event->bubbleDepth = 0;
    // Bubbling starts at depth 0 with the target. Going on to parentItem is possible only because
    // deliverToItem returns true when the item has died, which ends the loop first.
    for (LuGraphicsItem* item = target; item; item = item->parentItem()) {
        if (deliverToItem(item, event, event->bubbleDepth, LuItemEventHandler::TakesBubbledEvents))
            return;
        ++event->bubbleDepth;
    }
}

// Returning false means the event should travel on, which includes items with no handler or an
// unsuitable one. The target itself, at depth 0, needs no flag; relatives must opt in through
// depthFlag.
bool LuGraphicsScene::deliverToItem(LuGraphicsItem* item, LuSceneEvent* event, int depth, uint16_t depthFlag)
{
    LuItemEventHandler* handler = item->eventHandler();
    if (!handler || !event->canDeliverTo(item) || (depth != 0 && !handler->testHandlerFlag(depthFlag)))
        return false;
    LuWeakRef alive(item);
    handler->run(event);
    // A handler may delete its item; there is no parent left to go on to.
    if (!alive.get())
        return true;
    if (!event->isAccepted())
        return false;
    notifyAccepted(item, event);
    return true;
}

// Visits the item before its children, and the children from the topmost down, stopping at the
// first acceptance.
bool LuGraphicsScene::deliverDown(LuGraphicsItem* item, LuSceneEvent* event, int depth)
{
    // Written on every entry because the visit to an earlier sibling's subtree may have left a
    // deeper value.
    event->descentDepth = depth;
    LuWeakRef alive(item);
    if (deliverToItem(item, event, depth, LuItemEventHandler::TakesDescendingEvents))
        return true;
    if (!alive.get())
        return true;
    // A copy: a handler may change the children while they are visited.
    const std::vector<LuGraphicsItem*> children = item->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!containsValue(item->childItems(), *it))
            continue;
        if (deliverDown(*it, event, depth + 1))
            return true;
    }
    return false;
}

// Uses the item's current scene, since its handler may have moved or removed it. The announcement
// lives on the stack and points to the original event, so neither may be kept after the call.
void LuGraphicsScene::notifyAccepted(LuGraphicsItem* item, LuSceneEvent* event)
{
    event->setAcceptor(item);
    LuGraphicsScene* scene = item->scene();
    if (!scene)
        return;
    LuEventAcceptedEvent accepted;
    accepted.acceptedEvent = event;
    scene->sendEvent(&accepted);
}

void LuGraphicsScene::sendEventTo(LuGraphicsItem* item, LuSceneEvent* event)
{
    if (!event)
        return;
    event->setTarget(item);
    sendEvent(event);
}

void LuGraphicsScene::deliverFocusEvent(LuGraphicsItem* item, bool focusIn, int reason)
{
    if (focusIn) {
        LuFocusInEvent event;
        event.reason = reason;
        sendEventTo(item, &event);
    } else {
        LuFocusOutEvent event;
        event.reason = reason;
        sendEventTo(item, &event);
    }
}

void LuGraphicsScene::setEventHandler(LuSceneEventHandler* handler)
{
    // Without this check, setting the current handler again would delete it and then store the
    // dangling pointer.
    if (handler == m_eventHandler)
        return;
    delete m_eventHandler;
    m_eventHandler = handler;
    if (handler)
        handler->setScene(this);
}

// Applies the rule of addItem to items that become focusable after they have joined the scene.
void LuGraphicsScene::itemBecameFocusable(LuGraphicsItem* item)
{
    if (item && item->scene() == this && !roleItem(TabFocusFirstRole))
        setRoleItem(TabFocusFirstRole, item);
}

LuGraphicsItem* LuGraphicsScene::roleItem(int role) const
{
    // Slots run from 0 to 14; a role outside that range reads as empty here and is ignored by
    // setRoleItem.
    return role >= 0 && role < RoleCount ? m_roleItems[role] : nullptr;
}

void LuGraphicsScene::setRoleItem(int role, LuGraphicsItem* item)
{
    if (role >= 0 && role < RoleCount)
        m_roleItems[role] = item;
}

// ---- Mouse grab stack ----

LuGraphicsItem* LuGraphicsScene::mouseGrabberItem() const
{
    return m_mouseGrabbers.empty() ? nullptr : m_mouseGrabbers.back();
}

// An implicit grab gives way to a new grabber, while an explicit one stays beneath it. With A on
// the stack, grabbing B leaves only B if A's grab was implicit, and A then B if it was explicit.
void LuGraphicsScene::grabMouse(LuGraphicsItem* item, bool implicit)
{
    if (!item)
        return;
    if (!containsValue(m_mouseGrabbers, item)) {
        if (testFlag(ImplicitGrab) && !m_mouseGrabbers.empty())
            ungrabMouse(m_mouseGrabbers.back());
        m_mouseGrabbers.push_back(item);
        setFlag(ImplicitGrab, implicit);
        return;
    }
    // A repeated grab by the current grabber turns an implicit grab into an explicit one. An item
    // deeper in the stack is left where it is.
    if (m_mouseGrabbers.back() == item)
        setFlag(ImplicitGrab, false);
}

void LuGraphicsScene::ungrabMouse(LuGraphicsItem* item)
{
    auto it = std::find(m_mouseGrabbers.begin(), m_mouseGrabbers.end(), item);
    if (it == m_mouseGrabbers.end())
        return;
    // Grabbers above the item are released first, recursively from the top. For A, B, C,
    // ungrabbing A pops C, then B, then A, so each pop_back removes the intended item.
    if (it + 1 != m_mouseGrabbers.end())
        ungrabMouse(*(it + 1));
    m_mouseGrabbers.pop_back();
    setFlag(ImplicitGrab, false);
}

void LuGraphicsScene::endImplicitGrab()
{
    // Recorded before the release, so that lastMouseGrabberItem still names the grabber
    // afterwards. It becomes null if nobody held the mouse.
    m_lastMouseGrabber = mouseGrabberItem();
    if (testFlag(ImplicitGrab) && !m_mouseGrabbers.empty())
        ungrabMouse(m_mouseGrabbers.back());
}

// ---- Focus ----

void LuGraphicsScene::setFocusItem(LuGraphicsItem* item, int reason)
{
    // Focus goes to the end of the item's proxy chain (the item refuses cycles).
    while (item && item->focusProxy())
        item = item->focusProxy();
    if (item == focusItem())
        return;
    // An item that cannot take focus is treated as null, so the present focus item still loses its
    // focus.
    if (item
        && (!item->testFlag(LuGraphicsItem::ItemIsFocusable) || !item->isVisible() || !item->isEnabled()))
        item = nullptr;
    if (LuGraphicsItem* old = focusItem()) {
        // The state is updated before the focus-out event, so a handler asking for the focus item
        // already finds none.
        setFlag(HasFocus, false);
        setRoleItem(LastFocusItemRole, old);
        setRoleItem(FocusItemRole, nullptr);
        deliverFocusEvent(old, false, reason);
    }
    if (item && item->scene() == this) {
        setFlag(HasFocus);
        setRoleItem(FocusItemRole, item);
        deliverFocusEvent(item, true, reason);
    }
}

// Does nothing while an item has focus. Tab reasons enter through the focus chain; other reasons
// return to the last focus item, if there is one.
void LuGraphicsScene::setFocus(int reason)
{
    if (testFlag(HasFocus))
        return;
    if (reason == TabFocusReason) {
        focusNextPrevChild(true);
        return;
    }
    if (reason == BacktabFocusReason) {
        focusNextPrevChild(false);
        return;
    }
    if (LuGraphicsItem* last = roleItem(LastFocusItemRole))
        setFocusItem(last, reason);
}

void LuGraphicsScene::clearFocus()
{
    if (testFlag(HasFocus))
        setFocusItem(nullptr, OtherFocusReason);
}

// Returning false tells the caller that the walk ran out of chain, so focus can move on outside
// the scene.
bool LuGraphicsScene::focusNextPrevChild(bool next)
{
    const int reason = next ? TabFocusReason : BacktabFocusReason;
    LuGraphicsItem* focus = focusItem();
    if (!focus && roleItem(LastFocusItemRole)) {
        setFocusItem(roleItem(LastFocusItemRole), reason);
        return true;
    }
    LuGraphicsItem* first = roleItem(TabFocusFirstRole);
    if (!first)
        return false;
    // Where the walk wraps: the chain start going forward, the item before it going back.
    LuGraphicsItem* wrap = next ? first : first->previousInFocusChain();
    auto step = [next](LuGraphicsItem* item) { return next ? item->nextInFocusChain() : item->previousInFocusChain(); };

    LuGraphicsItem* candidate = focus ? step(focus) : wrap;
    // Stepping from the focus item straight onto wrap means it was last in that direction: C going
    // forward, A going back.
    if (!candidate || (focus && candidate == wrap))
        return false;
    // A chain may cycle without passing its start or where the walk began; an item met twice
    // ends the walk.
    std::vector<LuGraphicsItem*> visited;
    do {
        visited.push_back(candidate);
        // Any item of the chain may take the focus, not only the focus item's descendants, so
        // Tab moves between siblings; the focus item itself is no move.
        if (candidate != focus && candidate->testFlag(LuGraphicsItem::ItemIsFocusable) && candidate->isEnabled()
            && candidate->isVisibleTo(nullptr) && (candidate->focusPolicy() & LuGraphicsItem::TabFocus)) {
            setFocusItem(candidate, reason);
            return true;
        }
        candidate = step(candidate);
        // Back at wrap, every item between the starting point and the end of the chain has been
        // tried.
        if (!candidate || candidate == wrap)
            return false;
    } while (!containsValue(visited, candidate));
    return false;
}
