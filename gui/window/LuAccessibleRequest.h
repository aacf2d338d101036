#pragma once

#include <windows.h>

class LuGraphicsItem;
class LuGraphicsScene;

// Answers a host window's accessibility object request: the client object (the scene's frame
// window) and, for the events screen readers are sent, each item under its own object id.
class LuAccessibleRequest {
public:
    // The object id under which events name the item: the client id for the scene's frame
    // window, the item's id for any other item.
    static LONG objectIdFor(const LuGraphicsItem* item);
    // The item of this scene that the object id names, or none.
    static LuGraphicsItem* itemFor(LuGraphicsScene* scene, LONG objectId);

    // The request's answer through the platform's LresultFromObject (looked up once per
    // process); handled stays false when there is nothing to answer or the lookup failed.
    static LRESULT answer(LuGraphicsScene* scene, WPARAM wParam, LPARAM lParam, bool* handled);
};
