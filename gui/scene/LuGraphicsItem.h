#pragma once

#include "base/LuString.h"
#include "base/LuVariant.h"
#include "gui/core/LuItemEventHandler.h"
#include "gui/core/LuRttiObject.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRectF.h"
#include "gui/scene/LuTransform.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class LuAbstractAnimation;
class LuAnchors;
class LuClassRecord;
class LuGraphicsScene;
class LuItemChangeListener;
class LuPainter;
class LuRegion;

// Node of the retained scene graph. Owns its children (destroying an item destroys them, last
// child first), belongs to at most one scene, which it tells about changed areas, and reports
// its own changes through itemChange/itemChanged and to its change listeners.
class LuGraphicsItem : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum ItemFlag : uint32_t {
        ItemIsMovable = 0x1,
        ItemIsFocusable = 0x4,
        ItemClipsToShape = 0x8,
        ItemClipsChildrenToShape = 0x10,
        ItemHasNoContents = 0x400,
        ItemAcceptsHoverEvents = 0x10000,
        ItemStopsClickFocusPropagation = 0x20000,
        ItemStopsEventPropagation = 0x100000,
        ItemContainsChildrenInShape = 0x200000,
        ItemIsWidget = 0x400000,
    };

    enum StateBit : uint32_t {
        UpdatePending = 0x4000,
        OldAreaQueued = 0x8000,
        FullUpdate = 0x10000,
        Destroying = 0x20000,
        Visible = 0x40000,
        Enabled = 0x80000,
        ChildrenBoundsDirty = 0x200000,
        SceneTransformDirty = 0x400000,
        ChildrenOrderDirty = 0x1000000,
        GeometryChangeInProgress = 0x2000000,
        // What the scene resets after each repaint.
        UpdateStateBits = UpdatePending | OldAreaQueued | FullUpdate,
    };

    enum Change : int {
        ItemPositionChange = 0,
        ItemParentChange = 4,
        ItemChildAddedChange = 5,
        ItemChildRemovedChange = 6,
        ItemFlagsChange = 11,
        ItemZValueChange = 12,
        ItemGeometryChange = 14,
    };

    enum FocusPolicyBit : uint8_t {
        TabFocus = 0x1,
        ClickFocus = 0x2,
    };

    explicit LuGraphicsItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuGraphicsItem() override;

    LuGraphicsItem(const LuGraphicsItem&) = delete;
    LuGraphicsItem& operator=(const LuGraphicsItem&) = delete;

    // Virtual operations, in slot order after classRecord and the destructor.
    virtual LuRectF rect() const;
    virtual LuRectF boundingRect() const;
    virtual void setBoundingRect(const LuRectF& r);
    virtual void paint(LuPainter* painter);
    virtual LuString fullName() const;
    virtual LuVariant itemChange(int change, const LuVariant& value);
    virtual void itemChanged(int change, const LuVariant& newValue, const LuVariant& oldValue);
    virtual LuGraphicsItem* nextInFocusChain();
    virtual LuGraphicsItem* previousInFocusChain();
    virtual LuString toolTip() const;
    virtual LuString accessibleName() const;
    virtual LuString accessibleDescription() const;
    virtual LuString helpText() const;
    virtual void setProperty(const LuString& name, const LuVariant& value);
    virtual LuVariant property(const LuString& name) const;
    virtual bool hasProperty(const LuString& name) const;
    virtual void ensurePropertiesRegistered();

    // Identity.
    uint32_t itemId() const { return m_itemId; }
    static LuGraphicsItem* itemById(uint32_t id);

    // Tree.
    LuGraphicsItem* parentItem() const { return m_parent; }
    void setParentItem(LuGraphicsItem* newParent);
    // Children bottom to top (sorted first when the order is dirty).
    const std::vector<LuGraphicsItem*>& childItems();
    LuGraphicsScene* scene() const { return m_scene; }
    LuGraphicsItem* topLevelItem();
    int depth() const;
    bool isAncestorOf(const LuGraphicsItem* other) const;
    LuGraphicsItem* commonAncestorItem(LuGraphicsItem* other);

    // Geometry, in the parent's coordinates unless named otherwise.
    LuPointF pos() const { return m_pos; }
    void setPos(const LuPointF& p);
    void setPos(double x, double y) { setPos(LuPointF(x, y)); }
    void setX(double x) { setPos(LuPointF(x, m_pos.y)); }
    void setY(double y) { setPos(LuPointF(m_pos.x, y)); }
    double x() const { return m_pos.x; }
    double y() const { return m_pos.y; }
    void setRect(const LuRectF& r);
    LuRectF geometry() const { return rect().translated(m_pos); }
    void setGeometry(const LuRectF& g);
    void setWidth(double w);
    void setHeight(double h);
    void resize(double w, double h);
    void resize(const LuPointF& size) { resize(size.x, size.y); }
    void setSize(const LuPointF& size) { resize(size.x, size.y); }
    double width() const { return rect().width; }
    double height() const { return rect().height; }
    double baselineOffset() const { return m_baselineOffset; }
    void setBaselineOffset(double offset) { m_baselineOffset = offset; }

    const LuTransform& transform() const { return m_transform; }
    const LuTransform& sceneTransform();
    LuPointF mapToParent(const LuPointF& p) const { return m_transform.map(p); }
    LuRectF mapRectToParent(const LuRectF& r) const { return m_transform.mapRect(r); }
    LuPointF mapToScene(const LuPointF& p) { return sceneTransform().map(p); }
    LuRectF mapRectToScene(const LuRectF& r) { return sceneTransform().mapRect(r); }
    LuPoint mapFromScene(const LuPoint& p);
    LuPointF mapFromScene(const LuPointF& p);
    LuRectF sceneBoundingRect() { return mapRectToScene(rect()); }
    LuRectF childrenBoundingRect();

    // Appearance and state.
    bool isVisible() const { return hasState(Visible); }
    void setVisible(bool visible);
    bool isVisibleTo(const LuGraphicsItem* ancestor) const;
    bool isEnabled() const { return hasState(Enabled); }
    void setEnabled(bool enabled);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    double zValue() const { return m_zValue; }
    void setZValue(double z);
    uint32_t flags() const { return m_itemFlags; }
    void setFlag(uint32_t bits, bool on = true);
    bool testFlag(uint32_t bits) const { return (m_itemFlags & bits) != 0; }
    uint8_t focusPolicy() const { return m_focusPolicy; }
    void setFocusPolicy(uint8_t policy) { m_focusPolicy = policy; }

    const LuString& objectName() const { return m_objectName; }
    void setObjectName(const LuString& name) { m_objectName = name; }
    void setAccessibleName(const LuString& name) { m_accessibleName = name; }
    void setToolTip(const LuString& text) { m_toolTip = text; }

    LuRegion* clipRegion() const { return m_clipRegion.get(); }
    // Keeps a clone of region; none removes the clip region.
    void setClipRegion(const LuRegion* region);

    // Relations.
    // The item's event handler, owned: setting another deletes the previous one, and the
    // item deletes its handler when it dies. The handler follows the item's enabled state.
    LuItemEventHandler* eventHandler() const { return m_eventHandler.get(); }
    void setEventHandler(LuItemEventHandler* handler);
    // Mouse buttons (1 left, 2 right, 4 middle) whose presses and releases may reach the
    // item; none by default.
    uint32_t acceptedMouseButtons() const { return m_acceptedMouseButtons; }
    void setAcceptedMouseButtons(uint32_t buttons) { m_acceptedMouseButtons = buttons; }
    LuAnchors* anchors();
    void resetAnchors();
    LuGraphicsItem* focusProxy() const { return m_focusProxy; }
    void setFocusProxy(LuGraphicsItem* proxy);
    bool hasFocus() const;
    void addChangeListener(LuItemChangeListener* listener);
    void removeChangeListener(LuItemChangeListener* listener);
    const std::vector<LuItemChangeListener*>& changeListeners() const { return m_changeListeners; }

    // A null rectangle means the whole item.
    void update(const LuRectF& r = LuRectF());
    void prepareGeometryChange();

    // Animations whose target is this item; the animation keeps this list up to date.
    const std::vector<LuAbstractAnimation*>& animations() const { return m_animations; }
    void addAnimation(LuAbstractAnimation* animation);
    void removeAnimation(LuAbstractAnimation* animation);
    void stopAnimations();

    const std::map<LuString, LuVariant>& dynamicProperties() const { return m_dynamicProperties; }

    // Stacking: a below b among siblings (z first, then insertion index). z values compare
    // equal within a relative 1e-12.
    static bool stacksBelow(const LuGraphicsItem* a, const LuGraphicsItem* b);
    static void sortInStackingOrder(std::vector<LuGraphicsItem*>& items);

    // Internal state, kept in step by the scene (top-level order, pending updates, membership).
    uint32_t state() const { return m_state; }
    bool hasState(uint32_t bits) const { return (m_state & bits) != 0; }
    void setState(uint32_t bits, bool on);
    bool isDestroying() const { return hasState(Destroying); }
    int siblingIndex() const { return m_siblingIndex; }
    void setSiblingIndex(int index) { m_siblingIndex = index; }
    // Only the scene sets this, from addItem and removeItem.
    void setScene(LuGraphicsScene* scene) { m_scene = scene; }
    void sortChildrenIfNeeded();

    // Registers "opacity" on the item property table; runs once per process.
    static bool registerProperties();

private:
    void addChild(LuGraphicsItem* child);
    void removeChild(LuGraphicsItem* child);
    void markChildrenBoundsDirty();
    void markSceneTransformDirty();
    void resetDepth();
    void notifyListeners(int mask, const LuVariant& newValue, const LuVariant& oldValue);
    void finishGeometryChange(const LuRectF& oldGeometry);
    void enterPendingList();
    int nextChildIndex() const;

    uint32_t m_itemFlags = 0;
    uint32_t m_state = Visible | Enabled | ChildrenBoundsDirty | SceneTransformDirty;
    uint32_t m_itemId = 0;
    LuRectF m_rect;
    LuRectF m_childrenBoundsCache;
    LuRectF m_explicitBoundingRect;
    std::unique_ptr<LuRegion> m_clipRegion;
    LuPointF m_pos;
    LuTransform m_transform;
    LuTransform m_sceneTransformCache;
    mutable int m_depthCache = -1;
    int m_siblingIndex = -1;
    double m_zValue = 0.0;
    LuString m_objectName;
    std::unique_ptr<LuItemEventHandler> m_eventHandler;
    uint32_t m_acceptedMouseButtons = 0;
    std::vector<LuItemChangeListener*> m_changeListeners;
    unsigned m_listenerRemovals = 0; // lets a notification skip the liveness search when none left
    std::unique_ptr<LuAnchors> m_anchors;
    uint8_t m_focusPolicy = 0;
    LuGraphicsItem* m_focusProxy = nullptr;
    std::vector<LuGraphicsItem*> m_focusProxyOf;
    double m_opacity = 1.0;
    double m_baselineOffset = 0.0;
    LuString m_toolTip;
    LuString m_accessibleName;
    LuString m_accessibleDescription;
    LuString m_helpText;
    std::vector<LuAbstractAnimation*> m_animations;
    LuGraphicsScene* m_scene = nullptr;
    LuGraphicsItem* m_parent = nullptr;
    std::vector<LuGraphicsItem*> m_children;
    std::map<LuString, LuVariant> m_dynamicProperties;
};

// Every translation unit that sees items makes sure "opacity" is registered before main.
static const bool s_luGraphicsItemPropertiesRegistered = LuGraphicsItem::registerProperties();
