#pragma once

#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuItemChangeListener.h"
#include "gui/scene/LuPointF.h"

#include <cstdint>
#include <vector>

// An item without contents of its own that lines up its children along one axis in the order
// they were added, with a fixed spacing; invisible children and children of zero width or
// height take no room. It lays them out again whenever a child is added or removed or a
// watched child changes geometry, visibility or dies, and takes the size of its content.
class LuBasePositioner : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    enum Orientation : int32_t {
        NoOrientation = 0,
        Horizontal = 1, // x is managed
        Vertical = 2,   // y is managed
        Both = 3,
    };
    enum PositionerFlag : uint8_t {
        Positioning = 0x2,
        AnchorConflict = 0x4,
        UseImplicitWidth = 0x20,
        UseImplicitHeight = 0x40,
    };
    struct PositionedItem {
        LuGraphicsItem* item = nullptr;
        uint8_t isNew = 1;
        uint8_t isVisible = 1;
    };
    explicit LuBasePositioner(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuBasePositioner() override;

    int32_t orientation() const { return m_orientation; }
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    uint8_t positionerFlags() const { return m_positionerFlags; }
    double implicitWidth() const { return m_implicitWidth; }
    double implicitHeight() const { return m_implicitHeight; }
    void setImplicitWidth(double width);
    void setImplicitHeight(double height);
    // Whether the positioner takes its content's width and height; one sized by its anchors
    // turns that off.
    void setUseImplicitSize(bool width, bool height);
    const std::vector<PositionedItem>& positionedItems() const { return m_positionedItems; }

    LuVariant itemChange(int change, const LuVariant& value) override;

    // Lays out the entries marked visible and adds the extent they need to size.
    virtual void doPositioning(LuPointF* size);
    // Sets AnchorConflict and writes one debug line when a positioned child is anchored along
    // the managed axis; the layout itself never calls it.
    virtual void reportConflictingAnchors();
    virtual void childGeometryChanged(LuGraphicsItem* child, const LuRectF& newGeometry,
                                      const LuRectF& oldGeometry);
    virtual void childVisibilityChanged(LuGraphicsItem* child);
    virtual void childDestroyed(LuGraphicsItem* child);

    void prePositioning();

protected:
    void setOrientation(int32_t orientation) { m_orientation = orientation; }
    // The line the debug stream gets for a conflict; empty in the base.
    virtual const char* conflictText() const;
    // Whether anchors on these lines (or fill or centerIn) fight this positioner's axis.
    virtual int conflictingAnchorLines() const;

private:
    class ChildWatcher : public LuItemChangeListener {
    public:
        explicit ChildWatcher(LuBasePositioner* owner) : LuItemChangeListener(0x1F), m_owner(owner) {}
        void itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue,
                         const LuVariant& oldValue) override;

    private:
        LuBasePositioner* m_owner;
    };

    void setPositionerFlag(uint8_t bit, bool on);
    void dropPositionedItem(LuGraphicsItem* item);

    ChildWatcher m_childWatcher;
    std::vector<PositionedItem> m_positionedItems;
    int32_t m_orientation = NoOrientation;
    double m_spacing = 0.0;
    uint8_t m_positionerFlags = UseImplicitWidth | UseImplicitHeight;
    double m_implicitWidth = 0.0;
    double m_implicitHeight = 0.0;
    // A child added, removed, resized or shown or hidden while the children were being placed.
    bool m_relayoutPending = false;
    // Layout passes under way on the stack, each one started by the one before it.
    int m_passDepth = 0;
};
