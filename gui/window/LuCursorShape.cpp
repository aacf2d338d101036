/*
 * Deletes a shape, and its native cursor, with the last reference.
 */
#include "gui/window/LuCursorShape.h"

LuCursorShape::~LuCursorShape()
{
    if (m_handle)
        DestroyCursor(m_handle);
}

void LuCursorShape::release()
{
    if (--m_refCount <= 0)
        delete this;
}
