#include "gui/scene/LuColumnPositioner.h"

#include "gui/scene/LuAnchors.h"

#include <algorithm>

LU_DEFINE_CLASS(LuColumnPositioner, LuBasePositioner, "GCPR")

LuColumnPositioner::LuColumnPositioner(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuBasePositioner(parent, scene)
{
    setOrientation(Vertical);
}

void LuColumnPositioner::doPositioning(LuPointF* size)
{
    const bool managesY = orientation() == Vertical || orientation() == Both;
    double y = 0;
    bool placedAny = false;
    // By index: a child removed meanwhile leaves an empty entry, never a shorter list.
    for (size_t i = 0; i < positionedItems().size(); ++i) {
        const PositionedItem entry = positionedItems()[i];
        if (!entry.item || !entry.isVisible)
            continue;
        if (managesY && entry.item->y() != y) {
            entry.item->setY(y);
            // Whoever listens to the move may have taken the child away.
            if (!positionedItems()[i].item)
                continue;
        }
        size->x = std::max(size->x, entry.item->width());
        y += entry.item->height() + spacing();
        placedAny = true;
    }
    // Nothing placed is no room at all, not minus one spacing.
    size->y = placedAny ? std::max(0.0, y - spacing()) : 0.0;
}

const char* LuColumnPositioner::conflictText() const
{
    return "Cannot specify top, bottom, verticalCenter, fill or centerIn anchors for items inside Column";
}

int LuColumnPositioner::conflictingAnchorLines() const
{
    return LuAnchorLine::Top | LuAnchorLine::Bottom | LuAnchorLine::VCenter | LuAnchorLine::Baseline;
}
