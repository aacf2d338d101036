/*
 * Maps cursor types to system cursors and gives the rest of the program short calls for changing
 * the cursor. A LuCursor borrows its shape from the shared LuCursorManager and holds a reference
 * for its own lifetime; the free functions act on that same manager.
 */
#include "gui/window/LuCursor.h"

#include "gui/window/LuCursorManager.h"
#include "gui/window/LuCursorShape.h"

LU_DEFINE_CLASS(LuCursor, LuRttiObject, "CUOR")

LuCursor::LuCursor(int type) : m_type(type), m_shape(LuCursorManager::instance().shapeFor(type))
{
    if (m_shape)
        m_shape->retain();
}

LuCursor::~LuCursor()
{
    if (m_shape)
        m_shape->release();
}

int LuCursor::systemCursorId(int type)
{
    switch (type) {
    case Arrow:
        return 32512;
    case UpArrow:
        return 32516;
    case Cross:
        return 32515;
    case Wait:
        return 32514;
    case IBeam:
        return 32513;
    case SizeVertical:
        return 32645;
    case SizeHorizontal:
        return 32644;
    case SizeDiagonalRising:
        return 32643;
    case SizeDiagonalFalling:
        return 32642;
    case SizeAll:
        return 32646;
    case Hand:
        return 32649;
    case Forbidden:
        return 32648;
    case Help:
        return 32651;
    case ArrowBusy:
        return 32650;
    case 24:
    case 25:
        // The manager makes no shape for 0, so setCursor(24) ends up clearing the current shape.
        return 0;
    default:
        // 10 to 12, 17 to 23, above 25 and below 0.
        return 32512;
    }
}

void setCursor(int type)
{
    // The temporary drops its reference on return; the manager has taken its own by then.
    LuCursor cursor(type);
    LuCursorManager::instance().setCurrent(cursor.shape());
}

void pushCursor()
{
    LuCursorManager::instance().push();
}

void popCursor()
{
    LuCursorManager::instance().pop();
}
