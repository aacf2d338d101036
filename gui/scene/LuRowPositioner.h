#pragma once

#include "gui/scene/LuBasePositioner.h"

// Places its children left to right; they must not be anchored horizontally.
class LuRowPositioner : public LuBasePositioner {
    LU_DECLARE_CLASS
public:
    explicit LuRowPositioner(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);

    void doPositioning(LuPointF* size) override;

protected:
    const char* conflictText() const override;
    int conflictingAnchorLines() const override;
};
