/*
 * Answers accessibility queries for the application as a whole, with its frame windows as numbered
 * children. The answers build on frameWindows(), which collects the list anew on each call, so a
 * child number is a 1-based position that holds only while the set of windows stays the same.
 * activeFrameWindow() picks from that list and supplies the name, the focus state and the first
 * choice for the action.
 */
#include "gui/window/LuAccessibleApplication.h"

#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuUrl.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuAccessibleFactory.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuFrameWindow.h"
#include "gui/window/LuWindow.h"

#include <windows.h>
#include <oleacc.h>

LuAccessibleApplication::LuAccessibleApplication(LuApplication* application) : LuAccessibleInterface(application)
{
}

std::vector<LuFrameWindow*> LuAccessibleApplication::frameWindows() const
{
    std::vector<LuFrameWindow*> frames;
    auto* application = m_object.as<LuApplication>();
    // Once the application object is gone the list is empty, so child counts and lookups need no
    // check of their own.
    if (!application)
        return frames;
    for (LuWindow* window : application->windows()) {
        LuGraphicsView* view = window ? window->view() : nullptr;
        LuGraphicsScene* scene = view ? view->scene() : nullptr;
        if (!window->nativeHandle() || !scene)
            continue;
        auto* frame = objectCast<LuFrameWindow>(scene->roleItem(LuGraphicsScene::WindowRole));
        if (frame && frame->windowType() != 1 && frame->windowType() != 2)
            frames.push_back(frame);
    }
    return frames;
}

LuFrameWindow* LuAccessibleApplication::activeFrameWindow() const
{
    // GetActiveWindow knows only windows of the calling thread. While another program is active it
    // gives null, so the name is empty and the focus state is off.
    HWND active = GetActiveWindow();
    if (!active)
        return nullptr;
    for (LuFrameWindow* frame : frameWindows()) {
        if (frame->nativeHandle() == active)
            return frame;
    }
    return nullptr;
}

int32_t LuAccessibleApplication::childCount() const
{
    return int32_t(frameWindows().size());
}

// Gives -1 for something that is no frame window, 0 for a frame window that is not listed, such as
// a pop-up, and otherwise the position counted from 1.
int32_t LuAccessibleApplication::indexOfChild(const LuAccessibleInterface* other) const
{
    auto* frame = other ? objectCast<LuFrameWindow>(other->object()) : nullptr;
    if (!frame)
        return -1;
    const std::vector<LuFrameWindow*> frames = frameWindows();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == frame)
            return int32_t(i + 1);
    }
    return 0;
}

uint32_t LuAccessibleApplication::relationWith(int32_t childId, const LuAccessibleInterface* other, int32_t otherChildId) const
{
    LuRttiObject* otherObject = other ? other->object() : nullptr;
    if (!otherObject)
        return 0;
    // Within the application itself, id 0 means the application and other ids its children. Two
    // child ids fall through to the item test below.
    if (otherObject == object()) {
        if (childId == 0 && otherChildId == 0)
            return Self;
        if (childId == 0)
            return Ancestor;
        if (otherChildId == 0)
            return Child;
    }
    auto* otherItem = objectCast<LuGraphicsItem>(otherObject);
    if (!otherItem)
        return 0;
    for (LuFrameWindow* frame : frameWindows()) {
        // Any item inside a listed frame window counts as a descendant, however deep it sits.
        if (frame == otherItem || frame->isAncestorOf(otherItem))
            return Ancestor;
    }
    return 0;
}

int32_t LuAccessibleApplication::childIndexAt(int32_t x, int32_t y) const
{
    const std::vector<LuFrameWindow*> frames = frameWindows();
    for (size_t i = 0; i < frames.size(); ++i) {
        // The first match in list order wins, whichever window is on top where two overlap.
        if (frames[i]->geometry().contains(x, y))
            return int32_t(i + 1);
    }
    return -1;
}

// The result is cleared first and the return value follows from whether it was filled, so -1
// always comes with an empty pointer. With three frames, entry 3 gives frames[2], while 0 and 4
// fail. Ancestor has no branch, as the application is the root.
int32_t LuAccessibleApplication::navigate(uint32_t relation, int32_t entry, Pointer* out) const
{
    if (!out)
        return -1;
    out->reset();
    if (!isAlive())
        return -1;
    if (relation == Self) {
        *out = accessibleFor(object());
    } else if (relation == Child) {
        const std::vector<LuFrameWindow*> frames = frameWindows();
        if (entry >= 1 && entry <= int32_t(frames.size()))
            *out = accessibleFor(frames[size_t(entry - 1)]);
    } else if (relation == FocusChild) {
        if (LuFrameWindow* active = activeFrameWindow())
            *out = accessibleFor(active);
    }
    return *out ? 0 : -1;
}

LuString LuAccessibleApplication::text(int32_t kind, int32_t) const
{
    if (kind == Name) {
        LuFrameWindow* active = activeFrameWindow();
        return active ? active->title() : LuString();
    }
    if (kind == Description)
        return LuUrl(LuAssignLib::instance()->resolve(LuString::fromUtf16(L"bin:"))).path();
    return LuString();
}

int32_t LuAccessibleApplication::role(int32_t) const
{
    return ROLE_SYSTEM_APPLICATION;
}

uint32_t LuAccessibleApplication::state(int32_t) const
{
    return activeFrameWindow() ? STATE_SYSTEM_FOCUSED : 0;
}

LuString LuAccessibleApplication::actionString(int32_t action, int32_t kind, int32_t childId) const
{
    // Actions 0 and 1 share the same texts, and only the application itself has them.
    if ((action != 0 && action != 1) || childId != 0)
        return LuString();
    if (kind == Name)
        return LuString::fromUtf16(L"Activate");
    if (kind == Description)
        return LuString::fromUtf16(L"Activates the program's main window");
    return LuString();
}

bool LuAccessibleApplication::performAction(int32_t action, int32_t)
{
    if (action != 0 && action != 1)
        return false;
    LuFrameWindow* target = activeFrameWindow();
    if (!target) {
        // With no active window of its own, the application activates the first one listed.
        const std::vector<LuFrameWindow*> frames = frameWindows();
        if (frames.empty())
            return false;
        target = frames.front();
    }
    SetActiveWindow(target->nativeHandle());
    // True says that a window was found to activate, not that Windows activated it.
    return true;
}
