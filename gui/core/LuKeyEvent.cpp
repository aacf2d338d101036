/*
 * Picks the item for a key or character event and samples the modifier keys when a key event is
 * constructed. Choosing and permitting are separate steps: keyboardTarget may name an item that
 * takesKeyboard then refuses for lack of focus. Both event kinds share these helpers, as
 * LuCharEvent does not derive from LuKeyEvent.
 */
#include "gui/core/LuKeyEvent.h"

#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuGraphicsItem.h"

#include <windows.h>

LU_DEFINE_CLASS(LuKeyEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuKeyDownEvent, LuKeyEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuKeyUpEvent, LuKeyEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuCharEvent, LuSceneEvent, LU_COUNTER)

namespace {

bool keyHeld(int virtualKey)
{
    // The high bit of GetKeyState means the key is down; the low bit is the toggle state and is
    // masked off.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

LuGraphicsItem* keyboardTarget(LuGraphicsScene* scene, LuGraphicsItem* target)
{
    if (LuGraphicsItem* owner = luSceneRoleItem(scene, LuRoleKeyboardOwner))
        return owner;
    if (target)
        return target;
    return luSceneRoleItem(scene, LuRoleFocusItem);
}

bool takesKeyboard(LuGraphicsItem* item)
{
    if (!item)
        return false;
    // Either sign of focus is enough: the item's own state or the scene's focus role.
    return item->hasFocus() || (item->scene() && luSceneRoleItem(item->scene(), LuRoleFocusItem) == item);
}

} // namespace

LuKeyEvent::LuKeyEvent()
{
    // Each held key is recorded in both encodings: Shift with Control gives modifierBits 0x1 | 0x2
    // = 0x3 and modifiers 0x02000000 | 0x04000000 = 0x06000000.
    if (keyHeld(VK_SHIFT)) {
        modifierBits |= ShiftBit;
        modifiers |= ShiftModifier;
    }
    if (keyHeld(VK_CONTROL)) {
        modifierBits |= ControlBit;
        modifiers |= ControlModifier;
    }
    if (keyHeld(VK_MENU)) {
        modifierBits |= AltBit;
        modifiers |= AltModifier;
    }
}

LuGraphicsItem* LuKeyEvent::findTarget(LuGraphicsScene* scene)
{
    return keyboardTarget(scene, targetItem());
}

bool LuKeyEvent::canDeliverTo(LuGraphicsItem* item)
{
    return takesKeyboard(item);
}

LuGraphicsItem* LuCharEvent::findTarget(LuGraphicsScene* scene)
{
    return keyboardTarget(scene, targetItem());
}

bool LuCharEvent::canDeliverTo(LuGraphicsItem* item)
{
    return takesKeyboard(item);
}
