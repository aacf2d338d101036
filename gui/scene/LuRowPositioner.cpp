#include "gui/scene/LuRowPositioner.h"

#include "gui/scene/LuAnchors.h"

#include <algorithm>

LU_DEFINE_CLASS(LuRowPositioner, LuBasePositioner, "GRPR")

LuRowPositioner::LuRowPositioner(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuBasePositioner(parent, scene)
{
    setOrientation(Horizontal);
}

void LuRowPositioner::doPositioning(LuPointF* size)
{
    const bool managesX = orientation() == Horizontal || orientation() == Both;
    double x = 0;
    bool placedAny = false;
    // By index: a child removed meanwhile leaves an empty entry, never a shorter list.
    for (size_t i = 0; i < positionedItems().size(); ++i) {
        const PositionedItem entry = positionedItems()[i];
        if (!entry.item || !entry.isVisible)
            continue;
        if (managesX && entry.item->x() != x) {
            entry.item->setX(x);
            // Whoever listens to the move may have taken the child away.
            if (!positionedItems()[i].item)
                continue;
        }
        size->y = std::max(size->y, entry.item->height());
        x += entry.item->width() + spacing();
        placedAny = true;
    }
    // Nothing placed is no room at all, not minus one spacing.
    size->x = placedAny ? std::max(0.0, x - spacing()) : 0.0;
}

const char* LuRowPositioner::conflictText() const
{
    return "Cannot specify left, right, horizontalCenter, fill or centerIn anchors for items inside Row";
}

int LuRowPositioner::conflictingAnchorLines() const
{
    return LuAnchorLine::Left | LuAnchorLine::Right | LuAnchorLine::HCenter;
}
