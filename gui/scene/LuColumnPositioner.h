#pragma once

#include "gui/scene/LuBasePositioner.h"

// Stacks its children top to bottom; they must not be anchored vertically.
class LuColumnPositioner : public LuBasePositioner {
    LU_DECLARE_CLASS
public:
    explicit LuColumnPositioner(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);

    void doPositioning(LuPointF* size) override;

protected:
    const char* conflictText() const override;
    int conflictingAnchorLines() const override;
};
