/*
 * Turns a window's accessibility request into an answer in steps: object id to item, item to
 * interface, interface to COM object, COM object to result value. Each step that yields nothing
 * ends the request unhandled. objectIdFor and itemFor are each other's inverse and must stay so,
 * or an id sent with an event would not lead back to its item.
 */
#include "gui/window/LuAccessibleRequest.h"

#include "gui/scene/LuGraphicsScene.h"
#include "gui/window/LuAccessibleDispatch.h"
#include "gui/window/LuAccessibleFactory.h"

#include <oleacc.h>

namespace {

using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

LresultFromObjectFunction lresultFromObject()
{
    // A failed lookup is remembered too and not tried again. The library is not freed here, which
    // keeps the pointer valid.
    static const LresultFromObjectFunction function = [] {
        HMODULE library = LoadLibraryW(L"oleacc.dll");
        if (!library)
            return LresultFromObjectFunction(nullptr);
        return reinterpret_cast<LresultFromObjectFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "LresultFromObject")));
    }();
    return function;
}

} // namespace

LONG LuAccessibleRequest::objectIdFor(const LuGraphicsItem* item)
{
    if (!item)
        return OBJID_CLIENT;
    LuGraphicsScene* scene = item->scene();
    if (scene && scene->roleItem(LuGraphicsScene::WindowRole) == item)
        return OBJID_CLIENT;
    return LONG(item->itemId());
}

LuGraphicsItem* LuAccessibleRequest::itemFor(LuGraphicsScene* scene, LONG objectId)
{
    if (!scene)
        return nullptr;
    if (objectId == OBJID_CLIENT)
        return scene->roleItem(LuGraphicsScene::WindowRole);
    // The system's own object ids are zero or negative, so just a positive one can name an item.
    if (objectId <= 0)
        return nullptr;
    LuGraphicsItem* item = LuGraphicsItem::itemById(uint32_t(objectId));
    // Only this window's items: ids are process-wide.
    return item && item->scene() == scene ? item : nullptr;
}

LRESULT LuAccessibleRequest::answer(LuGraphicsScene* scene, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = false;
    // The object id is a 32-bit value, whatever the width of the parameter.
    LuGraphicsItem* item = itemFor(scene, LONG(DWORD(lParam)));
    if (!item)
        return 0;
    LresultFromObjectFunction function = lresultFromObject();
    if (!function)
        return 0;
    IDispatch* dispatch = LuAccessibleDispatch::wrap(accessibleFor(item));
    if (!dispatch)
        return 0;
    IAccessible* accessible = nullptr;
    // The query adds a reference of its own, so the first one is released at once, whether or not
    // the query worked.
    dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible));
    dispatch->Release();
    if (!accessible)
        return 0;
    const LRESULT result = function(IID_IAccessible, wParam, accessible);
    accessible->Release();
    // LresultFromObject returns a positive value on success; zero or an error code leaves the
    // request unhandled.
    if (result <= 0)
        return 0;
    *handled = true;
    return result;
}
