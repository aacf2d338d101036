#pragma once

#include <cstdint>
#include <vector>

class LuGraphicsItem;
class LuVariant;

// Observer of item changes. Items call itemChanged for every change whose mask bit is in
// mask(): 1 geometry, 4 visibility, 16 destroyed, 32 position. Attach and detach with
// LuGraphicsItem::addChangeListener and removeChangeListener; the item keeps both lists in
// step. A listener detaches from everything it observes before it is destroyed.
class LuItemChangeListener {
public:
    enum Mask : int {
        GeometryMask = 1,
        VisibilityMask = 4,
        DestroyedMask = 16,
        PositionMask = 32,
    };

    explicit LuItemChangeListener(int mask = 0) : m_mask(mask) {}
    virtual ~LuItemChangeListener();

    LuItemChangeListener(const LuItemChangeListener&) = delete;
    LuItemChangeListener& operator=(const LuItemChangeListener&) = delete;

    virtual void itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue,
                             const LuVariant& oldValue);
    virtual void attached(LuGraphicsItem* item);
    virtual void detached(LuGraphicsItem* item);

    int mask() const { return m_mask; }
    const std::vector<LuGraphicsItem*>& observedItems() const { return m_items; }
    bool isObserving(const LuGraphicsItem* item) const;

    // Removes this listener from every item it observes (each gets detached called).
    void detachFromAll();

private:
    friend class LuGraphicsItem;

    int m_mask = 0;
    std::vector<LuGraphicsItem*> m_items;
};
