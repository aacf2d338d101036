/*
 * Lets event code query scenes, views and items through installed function pointers instead of
 * calling those classes directly. Most wrappers check their argument, then the hook, and fall back
 * to a neutral answer: none, an empty list, 0 or the unchanged position. The two type tests fall
 * back to class records instead.
 */
#include "gui/core/LuSceneEventHooks.h"

#include "base/LuDebug.h"
#include "base/LuString.h"
#include "gui/core/LuClassRegistry.h"
#include "gui/scene/LuGraphicsItem.h"

namespace {
// The widget classes live above this layer, so their records are found by name, once: every
// class is registered before the entry point.
const LuClassRecord* registeredRecord(const char* className)
{
    return LuClassRegistry::instance().findByName(LuString::fromUtf8(className));
}

// The scene and view install every hook at start-up; one missing is a build that left them out.
template<class Hook>
bool hookSet(Hook hook, const char* name)
{
    if (!hook)
        LuDebug() << "LuSceneEventHooks: no" << name << "hook installed";
    return hook != nullptr;
}
}

LuSceneEventHooks& luSceneEventHooks()
{
    // Returned by reference, so installers fill in the same instance that the wrappers read.
    static LuSceneEventHooks hooks;
    return hooks;
}

LuGraphicsScene* luSceneOfView(LuGraphicsView* view)
{
    auto hook = luSceneEventHooks().sceneOfView;
    // The view is tested first, so a null view gives none without logging a missing hook.
    return view && hookSet(hook, "sceneOfView") ? hook(view) : nullptr;
}

LuPoint luMapViewToScene(LuGraphicsView* view, const LuPoint& viewPos)
{
    auto hook = luSceneEventHooks().viewToScene;
    // Without a view or hook, the view position is used as the scene position.
    return view && hookSet(hook, "viewToScene") ? hook(view).map(viewPos) : viewPos;
}

LuGraphicsItem* luSceneMouseGrabber(LuGraphicsScene* scene)
{
    auto hook = luSceneEventHooks().mouseGrabber;
    return scene && hookSet(hook, "mouseGrabber") ? hook(scene) : nullptr;
}

LuGraphicsItem* luSceneRoleItem(LuGraphicsScene* scene, int role)
{
    auto hook = luSceneEventHooks().roleItem;
    return scene && hookSet(hook, "roleItem") ? hook(scene, role) : nullptr;
}

std::vector<LuGraphicsItem*> luSceneItemsAt(LuGraphicsScene* scene, const LuPoint& scenePos)
{
    auto hook = luSceneEventHooks().itemsAtPoint;
    return scene && hookSet(hook, "itemsAtPoint") ? hook(scene, scenePos) : std::vector<LuGraphicsItem*>();
}

uint32_t luItemAcceptedButtons(const LuGraphicsItem* item)
{
    auto hook = luSceneEventHooks().acceptedButtons;
    // 0 is an empty mask, which contains no button.
    return item && hookSet(hook, "acceptedButtons") ? hook(item) : 0;
}

bool luItemIsWidget(const LuGraphicsItem* item)
{
    if (!item)
        return false;
    auto hook = luSceneEventHooks().isWidget;
    // Looked up on the first call with an item, even if the hook is set, and the result is kept.
    // That call must therefore come after LuWidgetItem is registered.
    static const LuClassRecord* widgetRecord = registeredRecord("LuWidgetItem");
    return hook ? hook(item) : item->isKindOf(widgetRecord);
}

bool luItemIsFrameWindow(const LuGraphicsItem* item)
{
    if (!item)
        return false;
    auto hook = luSceneEventHooks().isFrameWindow;
    static const LuClassRecord* frameWindowRecord = registeredRecord("LuFrameWindow");
    // A missing hook is not logged here, because the class record can answer instead.
    return hook ? hook(item) : item->isKindOf(frameWindowRecord);
}
