/*
 * Turns differences between two snapshots of a window's items into WinEvents for accessibility
 * clients. The timer set by schedule or scheduleFor is there to run refresh, which builds a new
 * map of looks keyed by item id, compares it with the map from the previous run and then keeps the
 * new one. windowShown starts over with a silent first look before it announces the dialog.
 */
#include "gui/window/LuAccessibleEvents.h"

#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuAccessibleFactory.h"
#include "gui/window/LuAccessibleRequest.h"
#include "gui/window/LuFrameWindow.h"

#include <oleacc.h>

#include <cmath>
#include <vector>

void LuAccessibleEvents::schedule(HWND hwnd)
{
    // The flag is set only when SetTimer succeeds, so after a failure the next call tries again.
    if (m_timerPending || !hwnd)
        return;
    m_timerPending = SetTimer(hwnd, TimerId, USER_TIMER_MINIMUM, nullptr) != 0;
}

void LuAccessibleEvents::scheduleFor(LuGraphicsItem* item)
{
    LuGraphicsScene* scene = item ? item->scene() : nullptr;
    auto* frame = scene ? objectCast<LuFrameWindow>(scene->roleItem(LuGraphicsScene::WindowRole)) : nullptr;
    // A static method has no m_timerPending to check. Setting a timer with the same window and id
    // replaces the running one, so there is still a single timer, with its wait started again.
    if (HWND hwnd = frame ? frame->nativeHandle() : nullptr)
        SetTimer(hwnd, TimerId, USER_TIMER_MINIMUM, nullptr);
}

bool LuAccessibleEvents::mayChange(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
        return true;
    default:
        // What workers post.
        return message >= WM_USER && message < WM_APP;
    }
}

LuAccessibleEvents::Look LuAccessibleEvents::lookAt(LuGraphicsItem* item)
{
    Look look;
    look.visible = item->isVisible();
    look.enabled = item->isEnabled();
    if (auto* text = objectCast<LuGraphicsSimpleTextItem>(item)) {
        look.name = text->text();
    } else if (item->testFlag(LuGraphicsItem::ItemIsWidget)) {
        // The name is read through a temporary accessible object, so the comparison sees the same
        // name that object answers for the item itself.
        if (LuAccessibleInterface::Pointer accessible = accessibleFor(item))
            look.name = accessible->text(LuAccessibleInterface::Name, 0);
    }
    if (auto* bar = objectCast<LuProgressBar>(item)) {
        look.isProgress = true;
        look.progress = bar->value();
    }
    return look;
}

bool LuAccessibleEvents::insideControl(const LuGraphicsItem* item)
{
    // Starts at the parent, so a button or progress bar does not count as inside itself and still
    // gets a look.
    for (const LuGraphicsItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (objectCast<LuPushButton>(p) || objectCast<LuProgressBar>(p))
            return true;
    }
    return false;
}

void LuAccessibleEvents::send(DWORD event, HWND hwnd, const LuGraphicsItem* item)
{
    NotifyWinEvent(event, hwnd, LuAccessibleRequest::objectIdFor(item), CHILDID_SELF);
}

void LuAccessibleEvents::windowShown(HWND hwnd, LuGraphicsScene* scene)
{
    m_looks.clear();
    m_focusId = 0;
    // Passing no window turns reporting off and leaves the timer running, so the current items and
    // focus become the baseline without events.
    refresh(nullptr, scene);
    auto* frame = scene ? objectCast<LuFrameWindow>(scene->roleItem(LuGraphicsScene::WindowRole)) : nullptr;
    if (frame && hwnd)
        send(EVENT_SYSTEM_DIALOGSTART, hwnd, frame);
}

void LuAccessibleEvents::refresh(HWND hwnd, LuGraphicsScene* scene)
{
    if (hwnd)
        KillTimer(hwnd, TimerId);
    m_timerPending = false;
    if (!scene)
        return;
    // Events only for a window a reader can see; the look is taken either way.
    const bool report = hwnd && IsWindowVisible(hwnd);
    std::unordered_map<uint32_t, Look> looks;
    looks.reserve(m_looks.size());
    // Without an earlier look every visible item would seem newly shown, so a first run sends no
    // show events.
    const bool first = m_looks.empty();

    for (LuGraphicsItem* item : scene->items()) {
        // What a control is drawn with is no object a reader meets.
        if (insideControl(item))
            continue;
        Look look = lookAt(item);
        auto before = m_looks.find(item->itemId());
        if (before != m_looks.end()) {
            Look& old = before->second;
            if (report && old.visible != look.visible)
                send(look.visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, hwnd, item);
            if (report && old.enabled != look.enabled)
                send(EVENT_OBJECT_STATECHANGE, hwnd, item);
            if (report && old.name != look.name)
                send(EVENT_OBJECT_NAMECHANGE, hwnd, item);
            if (look.isProgress) {
                auto* bar = static_cast<LuProgressBar*>(item);
                const double step = (bar->maximum() - bar->minimum()) / 100.0;
                // Small steps add up until they make a hundredth; a bar whose range is
                // empty never moves.
                const double moved = std::fabs(look.progress - old.progress);
                // With a range of 0 to 200 the step is 2: going from 50 to 51 keeps 50 as the
                // stored value, and going on to 52 then counts as 2 and sends the event. The 1e-9
                // absorbs rounding when a move is just one step.
                if (moved == 0 || moved + 1e-9 < step)
                    look.progress = old.progress;
                else if (report)
                    send(EVENT_OBJECT_VALUECHANGE, hwnd, item);
            }
        } else if (report && !first && look.visible) {
            send(EVENT_OBJECT_SHOW, hwnd, item);
        }
        looks.emplace(item->itemId(), look);
    }
    m_looks.swap(looks);

    LuGraphicsItem* focus = scene->hasFocus() ? scene->focusItem() : nullptr;
    const uint32_t focusId = focus ? focus->itemId() : 0;
    if (focusId != m_focusId) {
        // Stored even when nothing is sent, so a focus move made while the window was hidden is
        // not reported later.
        m_focusId = focusId;
        if (report && focus)
            send(EVENT_OBJECT_FOCUS, hwnd, focus);
    }
}
