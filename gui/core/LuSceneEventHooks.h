#pragma once

#include "gui/scene/LuPoint.h"
#include "gui/scene/LuTransform.h"

#include <cstdint>
#include <vector>

class LuGraphicsItem;
class LuGraphicsScene;
class LuGraphicsView;

// What the target rules of scene events ask of views, scenes and items. The scene side fills
// these in when it starts; a hook left empty answers none (no scene, no grabber, no items)
// and says so through LuDebug.
struct LuSceneEventHooks {
    LuGraphicsScene* (*sceneOfView)(LuGraphicsView* view) = nullptr;
    LuTransform (*viewToScene)(LuGraphicsView* view) = nullptr;
    LuGraphicsItem* (*mouseGrabber)(LuGraphicsScene* scene) = nullptr;
    LuGraphicsItem* (*roleItem)(LuGraphicsScene* scene, int role) = nullptr;
    // Topmost first.
    std::vector<LuGraphicsItem*> (*itemsAtPoint)(LuGraphicsScene* scene, const LuPoint& scenePos) = nullptr;
    // Bits 1 left, 2 right, 4 middle (the item's accepted-button mask).
    uint32_t (*acceptedButtons)(const LuGraphicsItem* item) = nullptr;
    // Empty: the class registered as "LuWidgetItem" / "LuFrameWindow" decides.
    bool (*isWidget)(const LuGraphicsItem* item) = nullptr;
    bool (*isFrameWindow)(const LuGraphicsItem* item) = nullptr;
};

LuSceneEventHooks& luSceneEventHooks();

// The scene's role slots read by the target rules.
enum LuSceneRole : int {
    LuRoleHoverItem = 0,
    LuRoleFocusItem = 1,
    LuRoleKeyboardOwner = 4,
    LuRoleFrameWindow = 6,
};

// Null-safe readers over the hooks.
LuGraphicsScene* luSceneOfView(LuGraphicsView* view);
LuPoint luMapViewToScene(LuGraphicsView* view, const LuPoint& viewPos);
LuGraphicsItem* luSceneMouseGrabber(LuGraphicsScene* scene);
LuGraphicsItem* luSceneRoleItem(LuGraphicsScene* scene, int role);
std::vector<LuGraphicsItem*> luSceneItemsAt(LuGraphicsScene* scene, const LuPoint& scenePos);
uint32_t luItemAcceptedButtons(const LuGraphicsItem* item);
bool luItemIsWidget(const LuGraphicsItem* item);
bool luItemIsFrameWindow(const LuGraphicsItem* item);
