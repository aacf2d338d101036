/*
 * Implements the item tree of a scene: parent links, geometry, stacking order, listeners and
 * repaint requests. setPos and setRect queue the old area, change the fields, mark cached values
 * dirty, report the change and queue the new area. Depth, scene transform, children bounds and
 * child order are worked out again only when someone reads them. A parent owns its children, and
 * the destructor deletes them before it cuts the item's ties to scene, parent and listeners.
 */
#include "gui/scene/LuGraphicsItem.h"

#include "gui/animation/LuAbstractAnimation.h"
#include "gui/core/LuPropertyRegistry.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuItemChangeListener.h"
#include "gui/scene/LuRegion.h"

#include <algorithm>
#include <unordered_map>

LU_DEFINE_CLASS(LuGraphicsItem, LuRttiObject, "ITEM")

namespace {

// Ids count up from 1 and a dead item's id is not handed out again until the 32-bit counter wraps,
// so a stale id finds nothing in itemById rather than another item.
uint32_t s_nextItemId = 1;

// Never destroyed: items may still die during static destruction.
std::unordered_map<uint32_t, LuGraphicsItem*>& itemMap()
{
    static auto* map = new std::unordered_map<uint32_t, LuGraphicsItem*>();
    return *map;
}

template<typename T> void eraseOne(std::vector<T*>& list, const T* value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

template<typename T> bool containsOne(const std::vector<T*>& list, const T* value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool fuzzyEqualZ(double a, double b)
{
    // The tolerance is relative to the smaller value: 1 and 1 + 1e-13 count as equal, but 0 and
    // 1e-15 do not, because the allowed difference is then 0.
    return std::abs(a - b) <= 1e-12 * std::min(std::abs(a), std::abs(b));
}

} // namespace

// Makes opacity reachable by name for setProperty and property. The static flag turns repeated
// calls into no-ops.
bool LuGraphicsItem::registerProperties()
{
    static bool registered = false;
    if (registered)
        return true;
    registered = true;
    LuPropertyRegistry::forClass(staticClassRecord())
        ->registerProperty(LuString::fromUtf8("opacity"),
                           luPropertyAccessor(&LuGraphicsItem::opacity, &LuGraphicsItem::setOpacity));
    return true;
}

LuGraphicsItem::LuGraphicsItem(LuGraphicsItem* parent, LuGraphicsScene* scene) : m_itemId(s_nextItemId++)
{
    // With a parent, the item joins the parent's scene in here, so the scene argument counts only
    // for a top-level item.
    setParentItem(parent);
    if (scene && !parent)
        scene->addItem(this);
    itemMap()[m_itemId] = this;
}

LuGraphicsItem::~LuGraphicsItem()
{
    // Set first, because setPos ignores a dying item and setParentItem must not register it as a
    // top-level item on its way out.
    setState(Destroying, true);

    // The proxy link is cut in both directions; otherwise items that delegate their focus here
    // would keep a dangling pointer.
    for (LuGraphicsItem* item : m_focusProxyOf)
        item->m_focusProxy = nullptr;
    m_focusProxyOf.clear();
    if (m_focusProxy)
        eraseOne(m_focusProxy->m_focusProxyOf, this);
    m_focusProxy = nullptr;

    // Sent while children, scene and parent are still in place, so listeners can still look at
    // them.
    notifyListeners(LuItemChangeListener::DestroyedMask, LuVariant(), LuVariant());

    // A dying child takes itself off m_children by way of setParentItem(nullptr), so the list
    // shrinks each round; a plain iterator would be invalidated.
    while (!m_children.empty())
        delete m_children.back();

    if (m_scene)
        m_scene->removeItem(this);
    if (m_parent)
        setParentItem(nullptr);

    m_clipRegion.reset();
    m_eventHandler.reset();
    // removeChangeListener also takes this item off the listener's own list, which clearing the
    // vector would not do.
    while (!m_changeListeners.empty())
        removeChangeListener(m_changeListeners.back());
    resetAnchors();
    stopAnimations();

    itemMap().erase(m_itemId);
}

LuGraphicsItem* LuGraphicsItem::itemById(uint32_t id)
{
    auto it = itemMap().find(id);
    return it == itemMap().end() ? nullptr : it->second;
}

// --- Virtual operations -------------------------------------------------------------------

LuRectF LuGraphicsItem::rect() const
{
    return m_rect;
}

LuRectF LuGraphicsItem::boundingRect() const
{
    // An explicit rectangle wins only while it is valid, so setting an invalid one goes back to
    // rect().
    return m_explicitBoundingRect.isValid() ? m_explicitBoundingRect : rect();
}

void LuGraphicsItem::setBoundingRect(const LuRectF& r)
{
    if (r == m_explicitBoundingRect)
        return;
    prepareGeometryChange();
    m_explicitBoundingRect = r;
    update(r);
}

void LuGraphicsItem::paint(LuPainter*)
{
}

LuString LuGraphicsItem::fullName() const
{
    if (!m_parent)
        return m_objectName;
    return m_parent->fullName() + LuString(L'.') + m_objectName;
}

// Hook for the item itself. The calls below ignore what it returns, so an override can react to a
// change but not veto or alter it. itemChanged is the counterpart that informs the scene.
LuVariant LuGraphicsItem::itemChange(int, const LuVariant& value)
{
    return value;
}

void LuGraphicsItem::itemChanged(int change, const LuVariant& newValue, const LuVariant& oldValue)
{
    if (m_scene)
        m_scene->itemChanged(this, static_cast<Change>(change), newValue, oldValue);
}

LuGraphicsItem* LuGraphicsItem::nextInFocusChain()
{
    return this;
}

LuGraphicsItem* LuGraphicsItem::previousInFocusChain()
{
    return this;
}

LuString LuGraphicsItem::toolTip() const
{
    return m_toolTip;
}

LuString LuGraphicsItem::accessibleName() const
{
    return m_accessibleName;
}

LuString LuGraphicsItem::accessibleDescription() const
{
    return m_accessibleDescription;
}

LuString LuGraphicsItem::helpText() const
{
    return m_helpText;
}

// The table that knows the name: the item's own class first, then its bases up to the item
// table; none when only the dynamic map can hold it.
static LuPropertyRegistry* tableFor(const LuGraphicsItem* item, const LuString& name)
{
    const LuClassRecord* base = LuGraphicsItem::staticClassRecord();
    for (const LuClassRecord* record = item->classRecord(); record; record = record->parent) {
        // A derived class may have no table of its own, hence the null test below.
        LuPropertyRegistry* table =
            record == base ? LuPropertyRegistry::forClass(base) : LuPropertyRegistry::existingFor(record);
        if (table && table->hasProperty(name))
            return table;
        // The walk ends at LuGraphicsItem; classes above it are not asked.
        if (record == base)
            break;
    }
    return nullptr;
}

void LuGraphicsItem::setProperty(const LuString& name, const LuVariant& value)
{
    if (LuPropertyRegistry* table = tableFor(this, name)) {
        table->writeProperty(this, name, value);
        return;
    }
    // Names that no table knows are kept per item. Tables are asked first, so a name registered
    // later hides a value stored here.
    m_dynamicProperties[name] = value;
}

LuVariant LuGraphicsItem::property(const LuString& name) const
{
    if (LuPropertyRegistry* table = tableFor(this, name))
        return table->readProperty(this, name);
    auto it = m_dynamicProperties.find(name);
    return it == m_dynamicProperties.end() ? LuVariant() : it->second;
}

bool LuGraphicsItem::hasProperty(const LuString& name) const
{
    return tableFor(this, name) != nullptr || m_dynamicProperties.count(name) != 0;
}

void LuGraphicsItem::ensurePropertiesRegistered()
{
    registerProperties();
}

// --- Tree ---------------------------------------------------------------------------------

void LuGraphicsItem::setParentItem(LuGraphicsItem* newParent)
{
    // Refusing a descendant keeps the tree a tree.
    if (newParent == m_parent || newParent == this || (newParent && isAncestorOf(newParent)))
        return;

    // Must run while the old parent is still set, because the area to repaint is computed through
    // it.
    prepareGeometryChange();
    LuGraphicsItem* oldParent = m_parent;
    // The scene's top-level list holds items without a parent: gaining a first parent takes the
    // item off it, losing the parent puts it back. A dying item is not put back.
    const bool becomesTopLevel = m_scene && !isDestroying() && oldParent && !newParent;
    if (m_scene && !isDestroying() && !oldParent && newParent)
        m_scene->unregisterTopLevelItem(this);
    if (oldParent)
        oldParent->removeChild(this);
    // After the removal, which resets the sibling index: the item lands on top.
    if (becomesTopLevel)
        m_scene->registerTopLevelItem(this);

    m_parent = newParent;
    if (newParent) {
        // The item follows its new parent's scene: it leaves its own if the parent has none and
        // joins the parent's if that is another one.
        if (!newParent->m_scene && m_scene)
            m_scene->removeItem(this);
        if (newParent->m_scene && newParent->m_scene != m_scene)
            newParent->m_scene->addItem(this);
        newParent->addChild(this);
    }
    // Depths are cached per item, so the whole moved subtree has to forget them.
    resetDepth();
    // Relations to the parent are measured in the new one at once.
    if (m_anchors)
        m_anchors->parentChanged();

    itemChanged(ItemParentChange, LuVariant(newParent), LuVariant(oldParent));
    update();
}

// The next insertion index is one above every current sibling, so a later child never
// stacks below an earlier one of equal z, however the list is currently sorted.
int LuGraphicsItem::nextChildIndex() const
{
    int next = 0;
    for (const LuGraphicsItem* child : m_children)
        next = std::max(next, child->m_siblingIndex + 1);
    return next;
}

void LuGraphicsItem::addChild(LuGraphicsItem* child)
{
    child->m_siblingIndex = nextChildIndex();
    m_children.push_back(child);
    itemChange(ItemChildAddedChange, LuVariant(child));
    itemChanged(ItemChildAddedChange, LuVariant(child), LuVariant(static_cast<LuGraphicsItem*>(nullptr)));
    markChildrenBoundsDirty();
    // The child's scene transform now builds on this item's, so the cached one is stale for its
    // whole subtree.
    child->markSceneTransformDirty();
    // Sorting waits until childItems is called, so adding many children costs one sort.
    setState(ChildrenOrderDirty, true);
}

void LuGraphicsItem::removeChild(LuGraphicsItem* child)
{
    // The child is only unlinked, not deleted. The others keep their relative order, so unlike
    // addChild this need not mark the order dirty.
    child->m_siblingIndex = -1;
    eraseOne(m_children, child);
    itemChange(ItemChildRemovedChange, LuVariant(child));
    itemChanged(ItemChildRemovedChange, LuVariant(child), LuVariant(static_cast<LuGraphicsItem*>(nullptr)));
    markChildrenBoundsDirty();
    child->markSceneTransformDirty();
}

const std::vector<LuGraphicsItem*>& LuGraphicsItem::childItems()
{
    sortChildrenIfNeeded();
    return m_children;
}

bool LuGraphicsItem::stacksBelow(const LuGraphicsItem* a, const LuGraphicsItem* b)
{
    // z decides first; z values that are practically equal fall back to the sibling index, where
    // the later child is on top.
    if (!fuzzyEqualZ(a->m_zValue, b->m_zValue))
        return a->m_zValue < b->m_zValue;
    return a->m_siblingIndex < b->m_siblingIndex;
}

void LuGraphicsItem::sortInStackingOrder(std::vector<LuGraphicsItem*>& items)
{
    // The first pass restores insertion order so that the indexes can be renumbered without gaps
    // before the second pass sorts by z. Children with indexes 0, 2, 5 and z 1, 0, 0 get indexes
    // 0, 1, 2 and end up in the order 1, 2, 0. The index therefore still tells insertion order
    // after a z value changes back.
    std::stable_sort(items.begin(), items.end(), [](const LuGraphicsItem* a, const LuGraphicsItem* b) {
        return a->m_siblingIndex < b->m_siblingIndex;
    });
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->m_siblingIndex = int(i);
    std::stable_sort(items.begin(), items.end(), stacksBelow);
}

void LuGraphicsItem::sortChildrenIfNeeded()
{
    if (!hasState(ChildrenOrderDirty))
        return;
    sortInStackingOrder(m_children);
    setState(ChildrenOrderDirty, false);
}

LuGraphicsItem* LuGraphicsItem::topLevelItem()
{
    LuGraphicsItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return item;
}

int LuGraphicsItem::depth() const
{
    // A negative value means unknown. The recursion fills the caches of the ancestors on the way,
    // and a top-level item has depth 0.
    if (m_depthCache < 0)
        m_depthCache = m_parent ? m_parent->depth() + 1 : 0;
    return m_depthCache;
}

void LuGraphicsItem::resetDepth()
{
    m_depthCache = -1;
    for (LuGraphicsItem* child : m_children)
        child->resetDepth();
}

bool LuGraphicsItem::isAncestorOf(const LuGraphicsItem* other) const
{
    if (!other)
        return false;
    // Starts at the parent, so an item does not count as its own ancestor.
    for (const LuGraphicsItem* p = other->m_parent; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

LuGraphicsItem* LuGraphicsItem::commonAncestorItem(LuGraphicsItem* other)
{
    for (LuGraphicsItem* mine = this; other && mine; mine = mine->m_parent) {
        // The separate comparison is needed because isAncestorOf is false for the item itself.
        // Items of different trees and a null other give null.
        if (mine == other || mine->isAncestorOf(other))
            return mine;
    }
    return nullptr;
}

// --- Geometry -----------------------------------------------------------------------------

void LuGraphicsItem::setPos(const LuPointF& p)
{
    if (p == m_pos || isDestroying())
        return;
    prepareGeometryChange();
    // Remembers whether an outer setter, such as setGeometry, is already running; only the
    // outermost one sends the geometry notification.
    bool wasInProgress = hasState(GeometryChangeInProgress);
    setState(GeometryChangeInProgress, true);
    LuRectF oldGeometry = geometry();
    LuPointF oldPos = m_pos;

    m_pos = p;
    // The position is mirrored in the transform, which the mapping functions use, so the two must
    // change together.
    m_transform.setTranslation(p.x, p.y);
    if (m_parent)
        m_parent->markChildrenBoundsDirty();
    markSceneTransformDirty();

    if (!wasInProgress)
        finishGeometryChange(oldGeometry);
    // Unlike the geometry notification, this one goes out for each change of position, nested or
    // not.
    notifyListeners(LuItemChangeListener::PositionMask, LuVariant(p), LuVariant(oldPos));
    itemChanged(ItemPositionChange, LuVariant(p), LuVariant(oldPos));
    update();
}

void LuGraphicsItem::setRect(const LuRectF& r)
{
    if (r == m_rect)
        return;
    prepareGeometryChange();
    bool wasInProgress = hasState(GeometryChangeInProgress);
    setState(GeometryChangeInProgress, true);
    LuRectF oldGeometry = geometry();

    m_rect = r;
    // A new rectangle moves no child, so scene transforms stay valid and only the parent's bounds
    // are stale.
    if (m_parent)
        m_parent->markChildrenBoundsDirty();

    if (!wasInProgress)
        finishGeometryChange(oldGeometry);
    update();
}

void LuGraphicsItem::setGeometry(const LuRectF& g)
{
    // With the flag up, setPos and setRect skip finishGeometryChange, and listeners hear of one
    // change from the full old to the full new geometry. It is sent even if neither value changed.
    bool wasInProgress = hasState(GeometryChangeInProgress);
    setState(GeometryChangeInProgress, true);
    LuRectF oldGeometry = geometry();
    setPos(LuPointF(g.x, g.y));
    // The offset lives in the position alone; the local rectangle starts at (0, 0).
    setRect(LuRectF(0, 0, g.width, g.height));
    if (!wasInProgress)
        finishGeometryChange(oldGeometry);
}

// The one geometry notification of a setter (or of the outermost one while they nest).
void LuGraphicsItem::finishGeometryChange(const LuRectF& oldGeometry)
{
    LuRectF newGeometry = geometry();
    notifyListeners(LuItemChangeListener::GeometryMask, LuVariant(newGeometry), LuVariant(oldGeometry));
    // Cleared after the listeners but before itemChange. A listener that moves the item again
    // triggers no second geometry notification, while a move made from itemChange does.
    setState(GeometryChangeInProgress, false);
    itemChange(ItemGeometryChange, LuVariant(newGeometry));
    itemChanged(ItemGeometryChange, LuVariant(newGeometry), LuVariant(oldGeometry));
}

void LuGraphicsItem::setWidth(double w)
{
    setGeometry(LuRectF(m_pos.x, m_pos.y, w, rect().height));
}

void LuGraphicsItem::setHeight(double h)
{
    setGeometry(LuRectF(m_pos.x, m_pos.y, rect().width, h));
}

void LuGraphicsItem::resize(double w, double h)
{
    setGeometry(LuRectF(m_pos.x, m_pos.y, w, h));
}

const LuTransform& LuGraphicsItem::sceneTransform()
{
    if (hasState(SceneTransformDirty)) {
        // The item's own transform comes first, then the parent's: at (5, 0) inside a top-level
        // parent at (10, 0), the local origin maps to (15, 0). The recursion also cleans the
        // ancestors, which markSceneTransformDirty relies on.
        m_sceneTransformCache = m_transform;
        if (m_parent)
            m_sceneTransformCache *= m_parent->sceneTransform();
        setState(SceneTransformDirty, false);
    }
    return m_sceneTransformCache;
}

LuPoint LuGraphicsItem::mapFromScene(const LuPoint& p)
{
    return mapFromScene(LuPointF(p)).toPoint();
}

LuPointF LuGraphicsItem::mapFromScene(const LuPointF& p)
{
    return sceneTransform().inverted().map(p);
}

LuRectF LuGraphicsItem::childrenBoundingRect()
{
    if (!hasState(ChildrenBoundsDirty))
        return m_childrenBoundsCache;
    m_childrenBoundsCache = LuRectF();
    for (LuGraphicsItem* child : m_children) {
        // Both rectangles are in the child's coordinates and are mapped into this item's
        // afterwards. A childless item at (10, 10) sized 20 by 20 adds (10, 10, 20, 20). Hidden
        // children count too.
        LuRectF own = child->childrenBoundingRect().united(child->rect());
        m_childrenBoundsCache |= child->m_transform.mapRect(own);
    }
    setState(ChildrenBoundsDirty, false);
    return m_childrenBoundsCache;
}

// Stops at an item already dirty: its ancestors were marked when it was.
void LuGraphicsItem::markChildrenBoundsDirty()
{
    for (LuGraphicsItem* item = this; item && !item->hasState(ChildrenBoundsDirty | Destroying);
         item = item->m_parent)
        item->setState(ChildrenBoundsDirty, true);
}

// Skips subtrees already dirty: a clean scene transform needs clean ancestors.
void LuGraphicsItem::markSceneTransformDirty()
{
    if (hasState(SceneTransformDirty | Destroying))
        return;
    setState(SceneTransformDirty, true);
    for (LuGraphicsItem* child : m_children)
        child->markSceneTransformDirty();
}

// --- Appearance and state -----------------------------------------------------------------

void LuGraphicsItem::setState(uint32_t bits, bool on)
{
    m_state = on ? m_state | bits : m_state & ~bits;
}

void LuGraphicsItem::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    setState(Visible, visible);
    notifyListeners(LuItemChangeListener::VisibilityMask, LuVariant(visible), LuVariant(!visible));
    update();
}

bool LuGraphicsItem::isVisibleTo(const LuGraphicsItem* ancestor) const
{
    if (ancestor && !ancestor->isAncestorOf(this))
        return false;
    // The walk tests this item, everything between and the ancestor itself; a null ancestor means
    // the whole chain up to the top.
    for (const LuGraphicsItem* item = this; item; item = item->m_parent) {
        if (!item->isVisible())
            return false;
        if (item == ancestor)
            return true;
    }
    return true;
}

void LuGraphicsItem::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    setState(Enabled, enabled);
    update();
    if (m_eventHandler)
        m_eventHandler->setEnabled(enabled);
}

void LuGraphicsItem::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void LuGraphicsItem::setZValue(double z)
{
    if (z == m_zValue)
        return;
    double old = m_zValue;
    m_zValue = z;
    // The order belongs to the parent's child list, so the parent is marked and sorts on the next
    // childItems call. For a top-level item the scene learns of the change through itemChanged.
    if (m_parent)
        m_parent->setState(ChildrenOrderDirty, true);
    itemChanged(ItemZValueChange, LuVariant(z), LuVariant(old));
    update();
}

void LuGraphicsItem::setFlag(uint32_t bits, bool on)
{
    // The old value tells which bits have just come on: m_itemFlags & ~old contains
    // ItemIsFocusable only on the step from off to on, so setting it again does not call the
    // scene.
    uint32_t old = m_itemFlags;
    m_itemFlags = on ? old | bits : old & ~bits;
    // Items that turn focusable after joining the scene (widgets do) still start the chain.
    if (m_scene && (m_itemFlags & ~old & ItemIsFocusable))
        m_scene->itemBecameFocusable(this);
    itemChanged(ItemFlagsChange, LuVariant(m_itemFlags), LuVariant(old));
}

void LuGraphicsItem::setClipRegion(const LuRegion* region)
{
    // The region is copied, so the caller keeps its own; null removes the clipping.
    m_clipRegion.reset(region ? new LuRegion(*region) : nullptr);
}

// --- Relations ----------------------------------------------------------------------------

void LuGraphicsItem::setEventHandler(LuItemEventHandler* handler)
{
    // The item owns its handler. Without this test, resetting to the handler already held would
    // delete it and keep the dead pointer.
    if (handler == m_eventHandler.get())
        return;
    m_eventHandler.reset(handler);
    if (handler) {
        handler->setItem(this);
        handler->setEnabled(isEnabled());
    }
}

LuAnchors* LuGraphicsItem::anchors()
{
    // Created on first request. setParentItem tests m_anchors directly, so moving an item does not
    // create anchors for it.
    if (!m_anchors)
        m_anchors = std::make_unique<LuAnchors>(this);
    return m_anchors.get();
}

void LuGraphicsItem::resetAnchors()
{
    m_anchors.reset();
}

void LuGraphicsItem::setFocusProxy(LuGraphicsItem* proxy)
{
    if (proxy == m_focusProxy || proxy == this)
        return;
    if (proxy) {
        if (proxy->m_scene != m_scene)
            return;
        // Refuses a loop: if A already delegates to B, making A the proxy of B walks from A to B,
        // finds this item and returns. As no loop can form here, the walk ends.
        for (LuGraphicsItem* p = proxy->m_focusProxy; p; p = p->m_focusProxy) {
            if (p == this)
                return;
        }
    }
    // The back list must match m_focusProxy, since a dying proxy uses it to clear the pointers to
    // itself.
    if (m_focusProxy)
        eraseOne(m_focusProxy->m_focusProxyOf, this);
    m_focusProxy = proxy;
    if (proxy)
        proxy->m_focusProxyOf.push_back(this);
}

bool LuGraphicsItem::hasFocus() const
{
    if (!m_scene || !m_scene->hasFocus())
        return false;
    LuGraphicsItem* focus = m_scene->focusItem();
    // Focus on the direct proxy counts as focus of this item; a proxy of the proxy does not.
    return focus && (focus == this || focus == m_focusProxy);
}

void LuGraphicsItem::addChangeListener(LuItemChangeListener* listener)
{
    if (!listener || containsOne(m_changeListeners, listener))
        return;
    // Runs before the listener is on the list, so a notification sent from inside it does not
    // reach the newcomer yet.
    listener->attached(this);
    m_changeListeners.push_back(listener);
    // The link is kept on both sides, and removeChangeListener undoes both.
    listener->m_items.push_back(this);
}

void LuGraphicsItem::removeChangeListener(LuItemChangeListener* listener)
{
    if (!listener || !containsOne(m_changeListeners, listener))
        return;
    listener->detached(this);
    eraseOne(m_changeListeners, listener);
    eraseOne(listener->m_items, this);
    // Tells a notifyListeners round in progress that its copy of the list may be out of date.
    ++m_listenerRemovals;
}

// Listeners may detach (themselves or others) while being told; each is told only while it
// is still attached. The search for that runs only once some listener has left, so a plain
// notification stays linear in the number of listeners.
void LuGraphicsItem::notifyListeners(int mask, const LuVariant& newValue, const LuVariant& oldValue)
{
    if (m_changeListeners.empty())
        return;
    // Iterating over a copy lets listeners change the list meanwhile. One attached during the
    // round is not in the copy and hears only of the next change.
    std::vector<LuItemChangeListener*> snapshot = m_changeListeners;
    const unsigned removalsBefore = m_listenerRemovals;
    for (LuItemChangeListener* listener : snapshot) {
        if (!(listener->mask() & mask))
            continue;
        if (m_listenerRemovals != removalsBefore && !containsOne(m_changeListeners, listener))
            continue;
        listener->itemChanged(mask, this, newValue, oldValue);
    }
}

// --- Repaint ------------------------------------------------------------------------------

void LuGraphicsItem::enterPendingList()
{
    // Keeps the item on the scene's list once, however many updates arrive. m_scene is used
    // unchecked below, so callers test it first, as update and prepareGeometryChange do.
    if (hasState(UpdatePending))
        return;
    setState(UpdatePending, true);
    m_scene->markItemPending(this);
}

void LuGraphicsItem::update(const LuRectF& r)
{
    if (!m_scene)
        return;
    // A given rectangle goes straight to the scene in scene coordinates. A null one means the
    // whole item, which also puts it on the pending list.
    if (!r.isNull()) {
        m_scene->update(mapRectToScene(r));
        return;
    }
    setState(FullUpdate, true);
    enterPendingList();
    m_scene->update(sceneBoundingRect());
}

void LuGraphicsItem::prepareGeometryChange()
{
    // Must be called before the geometry changes, since it queues the area the item covers now.
    // While the flag is set further calls add nothing, so a run of moves queues the starting area
    // once.
    if (!m_scene || hasState(OldAreaQueued))
        return;
    setState(OldAreaQueued, true);
    enterPendingList();
    m_scene->update(sceneBoundingRect());
}

// --- Animations ---------------------------------------------------------------------------

void LuGraphicsItem::addAnimation(LuAbstractAnimation* animation)
{
    // The list only records which animations to stop; removing one does not delete it.
    if (animation && !containsOne(m_animations, animation))
        m_animations.push_back(animation);
}

void LuGraphicsItem::removeAnimation(LuAbstractAnimation* animation)
{
    eraseOne(m_animations, animation);
}

// Stopping may destroy an animation (its updateState may delete it), which takes it off this
// list; a survivor still attached here is detached. Either way the list shrinks each round.
void LuGraphicsItem::stopAnimations()
{
    while (!m_animations.empty()) {
        // Taken anew from the front each round, because stopping an animation can change the list.
        LuAbstractAnimation* animation = m_animations.front();
        LuWeakRef alive(animation);
        animation->stop();
        if (!alive.get())
            continue;
        if (animation->targetItem() == this)
            animation->setTargetItem(nullptr);
        else
            removeAnimation(animation);
    }
}
