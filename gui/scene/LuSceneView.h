#pragma once

#include "gui/scene/LuRectF.h"

#include <vector>

class LuGraphicsScene;

// What a scene needs of a view that shows it: the batches of changed scene rectangles, and
// being let go when the scene dies. The graphics view implements it.
class LuSceneView {
public:
    virtual ~LuSceneView() = default;
    virtual void updateScene(const std::vector<LuRectF>& rects) = 0;
    // Called with none by a dying scene; the view leaves the scene's list through removeView.
    virtual void setScene(LuGraphicsScene* scene) = 0;
};
