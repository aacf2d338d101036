/*
 * Keeps the hover state, click focus, Tab order, size and painting of a view in step with its
 * events. Each mouse event empties m_underMouse, and updateHover fills it again, compares the new
 * chain of hovered items with m_hoverStack and sends leave events, then enter events, through the
 * view. The handlers for those events copy the top of the stack into the scene's hover role, so
 * the stack has to be changed before each event is sent. Both lists hold plain pointers, which is
 * why a scene listener takes out items that are removed.
 */
#include "gui/scene/LuDefaultViewEventHandler.h"

#include "gui/core/LuEvents.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"

#include <algorithm>

LU_DEFINE_CLASS(LuDefaultViewEventHandler, LuViewEventHandler, "DVEH")

namespace {

bool acceptsHover(const LuGraphicsItem* item)
{
    return item && item->testFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
}

// Null without a view too, so callers need a single test.
LuGraphicsScene* sceneOf(const LuGraphicsView* view)
{
    return view ? view->scene() : nullptr;
}

constexpr int kVirtualKeyTab = 9;
// Set on a scene whose focus stays when a click hits nothing focusable.
constexpr uint32_t kSceneKeepsFocusOnEmptyClick = 0x4;

} // namespace

LuDefaultViewEventHandler::LuDefaultViewEventHandler() : m_watcher(this) {}

LuDefaultViewEventHandler::~LuDefaultViewEventHandler()
{
    // The watcher is a member of this handler, so the scene has to let go of it before it is
    // destroyed.
    if (LuGraphicsScene* scene = m_watcher.scene())
        scene->removeSceneListener(&m_watcher);
}

void LuDefaultViewEventHandler::viewChanged()
{
    LuGraphicsScene* scene = sceneOf(view());
    // When the scene is unchanged, the hover lists stay valid and are kept.
    if (m_watcher.scene() == scene)
        return;
    if (m_watcher.scene())
        m_watcher.scene()->removeSceneListener(&m_watcher);
    // Items of another scene mean nothing here.
    m_underMouse.clear();
    m_hoverStack.clear();
    if (scene)
        scene->addSceneListener(&m_watcher);
}

void LuDefaultViewEventHandler::ItemWatcher::sceneChanged(Code code, LuGraphicsScene*, LuGraphicsItem* item)
{
    // Acting on both codes drops the pointer at the first notice; the second then finds nothing to
    // erase.
    if (code == ItemAboutToBeRemoved || code == ItemRemoved)
        m_owner->forgetItem(item);
}

void LuDefaultViewEventHandler::forgetItem(LuGraphicsItem* item)
{
    m_underMouse.erase(std::remove(m_underMouse.begin(), m_underMouse.end(), item), m_underMouse.end());
    m_hoverStack.erase(std::remove(m_hoverStack.begin(), m_hoverStack.end(), item), m_hoverStack.end());
}

void LuDefaultViewEventHandler::handleEvent(LuEvent* event)
{
    if (!event || event->isAccepted())
        return;
    const LuClassRecord* type = event->eventType();
    if (type->inheritsFrom(LuMouseEvent::staticClassRecord())) {
        // The list serves one mouse event only. The scene's cached lookup is marked stale as well,
        // so that updateHover does not get the items of an earlier position.
        m_underMouse.clear();
        if (LuGraphicsScene* scene = sceneOf(view()))
            scene->setFlag(LuGraphicsScene::ItemsAtPointCacheValid, false);
        if (event->isExactly<LuMouseDownEvent>())
            mouseDownEvent(static_cast<LuMouseDownEvent*>(event));
        else if (event->isExactly<LuMouseUpEvent>())
            mouseUpEvent(static_cast<LuMouseUpEvent*>(event));
        else if (event->isExactly<LuMouseWheelEvent>())
            wheelEvent(static_cast<LuMouseWheelEvent*>(event));
        else if (event->isExactly<LuMouseMoveEvent>())
            mouseMoveEvent(static_cast<LuMouseMoveEvent*>(event));
    } else if (type->inheritsFrom(LuKeyEvent::staticClassRecord())) {
        if (event->isExactly<LuKeyDownEvent>())
            keyDownEvent(static_cast<LuKeyDownEvent*>(event));
        else if (event->isExactly<LuKeyUpEvent>())
            keyUpEvent(static_cast<LuKeyUpEvent*>(event));
    } else if (event->isExactly<LuCharEvent>()) {
        charEvent(static_cast<LuCharEvent*>(event));
    } else if (type->inheritsFrom(LuHoverEvent::staticClassRecord())) {
        if (event->isExactly<LuHoverEnterEvent>())
            hoverEnterEvent(static_cast<LuHoverEnterEvent*>(event));
        else if (event->isExactly<LuHoverGainEvent>())
            hoverGainEvent(static_cast<LuHoverGainEvent*>(event));
        else if (event->isExactly<LuHoverLeaveEvent>())
            hoverLeaveEvent(static_cast<LuHoverLeaveEvent*>(event));
    } else if (event->isExactly<LuResizeEvent>()) {
        resizeEvent(static_cast<LuResizeEvent*>(event));
    } else if (event->isExactly<LuPaintEvent>()) {
        paintEvent(static_cast<LuPaintEvent*>(event));
    } else if (event->isExactly<LuUpdateHoverEvent>()) {
        updateHoverEvent(static_cast<LuUpdateHoverEvent*>(event));
    }
}

// ---- Hover ----

void LuDefaultViewEventHandler::sendHoverEvent(LuGraphicsItem* item, bool enter)
{
    LuGraphicsView* owner = view();
    if (!owner)
        return;
    if (enter) {
        LuHoverEnterEvent event;
        event.setTarget(item);
        owner->sendEvent(&event);
    } else {
        LuHoverLeaveEvent event;
        event.setTarget(item);
        owner->sendEvent(&event);
    }
}

// Pops every entry above keepIndex, innermost first.
void LuDefaultViewEventHandler::popHoverStack(int keepIndex)
{
    // The entry at keepIndex stays: with four entries and keepIndex 1, entries 3 and 2 go. An
    // index of -1 empties the stack.
    while (int(m_hoverStack.size()) > keepIndex + 1) {
        LuGraphicsItem* item = m_hoverStack.back();
        // Removed before the event is sent, so that hoverLeaveEvent finds the next outer item at
        // the top.
        m_hoverStack.pop_back();
        // Items that take no hover events still hold their place in the chain, but leave silently.
        if (acceptsHover(item))
            sendHoverEvent(item, false);
    }
}

void LuDefaultViewEventHandler::updateHover(LuMouseEvent* event)
{
    LuGraphicsView* owner = view();
    LuGraphicsScene* scene = sceneOf(owner);
    // Hover stands still during a grab; the scene handler asks for a refresh once it has ended its
    // own grabs.
    if (!event || !scene || scene->mouseGrabberItem())
        return;
    // A release during a grab returns above with the list still empty, so the later
    // LuUpdateHoverEvent does the lookup here.
    if (m_underMouse.empty()) {
        event->prepareForView(owner);
        m_underMouse = scene->itemsAtPoint(event->scenePos);
    }

    LuGraphicsItem* hover = nullptr;
    for (LuGraphicsItem* item : m_underMouse) {
        if (acceptsHover(item)) {
            hover = item;
            break;
        }
    }
    // When nothing under the cursor takes hover, the parents of the topmost item are tried; a
    // parent need not lie under the cursor itself.
    if (!hover && !m_underMouse.empty()) {
        for (LuGraphicsItem* item = m_underMouse.front()->parentItem(); item && !hover; item = item->parentItem()) {
            if (acceptsHover(item))
                hover = item;
        }
    }

    // The innermost hovered item that stays hovered: common to the old and the new chain.
    LuGraphicsItem* keep = nullptr;
    int keepIndex = -1;
    // Suppose all items accept hover, the stack is window, panel, button, and the mouse moves to a
    // label in the panel. The common ancestor is the panel, so keepIndex is 1, the button gets a
    // leave event and the label an enter event.
    if (hover && !m_hoverStack.empty()) {
        keep = hover->commonAncestorItem(m_hoverStack.back());
        while (keep && !acceptsHover(keep))
            keep = keep->parentItem();
        if (keep && keep->topLevelItem() != hover->topLevelItem())
            keep = nullptr;
        auto it = std::find(m_hoverStack.begin(), m_hoverStack.end(), keep);
        keepIndex = keep && it != m_hoverStack.end() ? int(it - m_hoverStack.begin()) : -1;
        // A common ancestor that is not on the stack cannot be kept: the whole stack is popped and
        // the full chain pushed.
        if (keepIndex < 0)
            keep = nullptr;
    }

    // Leave handlers run inside popHoverStack and may destroy the new item, so it is checked again
    // afterwards.
    LuWeakRef hoverAlive(hover);
    popHoverStack(keepIndex);
    if (!hover || !hoverAlive.get())
        return;

    std::vector<LuGraphicsItem*> chain;
    // Collected from the innermost item outwards, stopping short of keep. The loop below runs
    // backwards, which keeps the stack outermost first.
    for (LuGraphicsItem* item = hover; item && item != keep; item = item->parentItem())
        chain.push_back(item);
    std::vector<LuWeakRef> alive(chain.begin(), chain.end());
    for (size_t i = chain.size(); i-- > 0;) {
        // An enter handler may have removed a later item of the chain, or sent an event whose
        // own hover update pushed it already.
        if (!alive[i].get() || chain[i]->scene() != scene
            || std::find(m_hoverStack.begin(), m_hoverStack.end(), chain[i]) != m_hoverStack.end())
            continue;
        // Pushed before its event, because hoverEnterEvent takes the hover role from the top of
        // the stack.
        m_hoverStack.push_back(chain[i]);
        if (acceptsHover(chain[i]))
            sendHoverEvent(chain[i], true);
    }
}

void LuDefaultViewEventHandler::hoverEnterEvent(LuHoverEnterEvent*)
{
    if (LuGraphicsScene* scene = sceneOf(view()))
        scene->setRoleItem(LuGraphicsScene::HoverItemRole, m_hoverStack.empty() ? nullptr : m_hoverStack.back());
}

void LuDefaultViewEventHandler::hoverLeaveEvent(LuHoverLeaveEvent*)
{
    // The item that was left is already off the stack, so the role passes to the next outer item,
    // or to null when none remains.
    if (LuGraphicsScene* scene = sceneOf(view()))
        scene->setRoleItem(LuGraphicsScene::HoverItemRole, m_hoverStack.empty() ? nullptr : m_hoverStack.back());
}

void LuDefaultViewEventHandler::hoverGainEvent(LuHoverGainEvent*) {}

void LuDefaultViewEventHandler::updateHoverEvent(LuUpdateHoverEvent* event)
{
    if (event->mouseEvent)
        updateHover(event->mouseEvent);
    event->accept();
}

// ---- Mouse ----

void LuDefaultViewEventHandler::mouseDownEvent(LuMouseDownEvent* event)
{
    // Has to run first: it fills the list that focusOnClick searches.
    updateHover(event);
    focusOnClick();
}

void LuDefaultViewEventHandler::mouseUpEvent(LuMouseUpEvent* event)
{
    updateHover(event);
}

void LuDefaultViewEventHandler::mouseMoveEvent(LuMouseMoveEvent* event)
{
    updateHover(event);
}

void LuDefaultViewEventHandler::wheelEvent(LuMouseWheelEvent*) {}

void LuDefaultViewEventHandler::focusOnClick()
{
    LuGraphicsScene* scene = sceneOf(view());
    // Under a grab updateHover leaves the list empty, and without this test the click would look
    // like one on empty space and clear the focus.
    if (!scene || scene->mouseGrabberItem())
        return;
    for (LuGraphicsItem* item : std::vector<LuGraphicsItem*>(m_underMouse)) {
        // An item that fails one of these tests is passed over, and the search goes on with the
        // item beneath it.
        if (item->testFlag(LuGraphicsItem::ItemIsFocusable) && item->isEnabled()
            && (item->focusPolicy() & LuGraphicsItem::ClickFocus)) {
            if (scene->focusItem() != item)
                scene->setFocusItem(item, LuGraphicsScene::MouseFocusReason);
            return;
        }
        // Items further down are not tried, yet the focus is still cleared below unless the scene
        // keeps it.
        if (item->testFlag(LuGraphicsItem::ItemStopsClickFocusPropagation))
            break;
    }
    if (!scene->testFlag(kSceneKeepsFocusOnEmptyClick))
        scene->setFocusItem(nullptr, LuGraphicsScene::MouseFocusReason);
}

// ---- Keys ----

void LuDefaultViewEventHandler::keyDownEvent(LuKeyDownEvent* event)
{
    LuGraphicsScene* scene = sceneOf(view());
    if (!scene || scene->roleItem(LuGraphicsScene::KeyboardOwnerRole))
        return;
    // A disabled focus item blocks Tab, whereas having no focus item does not.
    if (LuGraphicsItem* focus = scene->focusItem()) {
        if (!focus->isEnabled())
            return;
    }
    if (event->virtualKey != kVirtualKeyTab || event->controlHeld() || event->altHeld())
        return;
    // Shift reverses the direction. If the scene reports no move, the key stays unaccepted.
    if (scene->focusNextPrevChild(!event->shiftHeld()))
        event->accept();
}

void LuDefaultViewEventHandler::keyUpEvent(LuKeyUpEvent*) {}
void LuDefaultViewEventHandler::charEvent(LuCharEvent*) {}

// ---- Window ----

void LuDefaultViewEventHandler::resizeEvent(LuResizeEvent* event)
{
    LuGraphicsView* owner = view();
    if (!owner)
        return;
    const LuRectF client(0, 0, event->clientSize.x, event->clientSize.y);
    // Both rectangles get the same values: a client area of 800 by 600 gives 0, 0, 800, 600 for
    // each.
    owner->setViewportRect(client);
    owner->setSourceRect(client);
    // Unlike a change of scene, a resize sends leave events to the hovered items; the next hover
    // update builds the stack anew.
    popHoverStack(-1);
    if (LuGraphicsScene* scene = owner->scene())
        scene->clearFocus();
}

void LuDefaultViewEventHandler::paintEvent(LuPaintEvent* event)
{
    if (LuGraphicsView* owner = view())
        owner->drawViewPort(event->painter, event->dirtyRect);
    // Accepted even when there is no view to draw.
    event->accept();
}
