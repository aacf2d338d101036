#pragma once

#include "gui/scene/LuItemChangeListener.h"
#include "gui/widgets/LuWidgetItem.h"

class LuScrollBar;

// A framed container that shows its content clipped to itself, adds a vertical and a
// horizontal scroll bar while the content is taller or wider than the area, and moves the
// content when a bar moves.
class LuScrollArea : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    explicit LuScrollArea(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuScrollArea() override;

    LuGraphicsItem* contentItem() const { return m_content; }
    // Makes item the area's child and content; its anchor margins are the room kept around
    // it. The previous content stays a child of the area. None removes the content.
    void setContentItem(LuGraphicsItem* item);
    // Made when first needed; none before.
    LuScrollBar* horizontalBar() const { return m_horizontalBar; }
    LuScrollBar* verticalBar() const { return m_verticalBar; }

    // Moves the content to the fraction f of the way along that orientation.
    void scrollContentTo(double f, int32_t orientation);
    // Shows or hides the bars as the content needs them.
    void updateBars();

    LuVariant itemChange(int change, const LuVariant& value) override;

private:
    class GeometryWatcher : public LuItemChangeListener {
    public:
        explicit GeometryWatcher(LuScrollArea* area) : LuItemChangeListener(GeometryMask | DestroyedMask), m_area(area) {}
        void itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue,
                         const LuVariant& oldValue) override;

    private:
        LuScrollArea* m_area;
    };

    LuScrollBar* ensureBar(int32_t orientation);
    double contentExtent(int32_t orientation) const;
    void forgetContent();

    LuGraphicsItem* m_content = nullptr;
    LuScrollBar* m_horizontalBar = nullptr;
    LuScrollBar* m_verticalBar = nullptr;
    GeometryWatcher m_watcher;
    bool m_updating = false;
};
