/*
 * Lists a frame window's accessible children by joining three layers into one list, whose order
 * sets the child numbers the base class uses.
 */
#include "gui/window/LuAccessibleFrameWindow.h"

#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/window/LuFrameWindow.h"

LuAccessibleFrameWindow::LuAccessibleFrameWindow(LuFrameWindow* frame, int32_t role, const LuString& name)
    : LuAccessibleWidget(frame, role, name)
{
}

std::vector<LuGraphicsItem*> LuAccessibleFrameWindow::accessibleChildren() const
{
    std::vector<LuGraphicsItem*> list;
    auto* frame = m_object.as<LuFrameWindow>();
    // The weak reference yields null once the window is gone, and a client then sees no children.
    if (!frame)
        return list;
    appendVisibleChildren(frame->background(), &list);
    appendVisibleChildren(frame, &list);
    appendVisibleChildren(frame->popupLayer(), &list);
    return list;
}
