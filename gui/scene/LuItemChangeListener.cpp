/*
 * Supplies empty default notifications and the detaching that keeps items from calling a dead
 * listener.
 */
#include "gui/scene/LuItemChangeListener.h"

#include "gui/scene/LuGraphicsItem.h"

#include <algorithm>

// A derived class's overrides are gone by now, so detached reaches the empty version here; call
// detachFromAll earlier to receive it.
LuItemChangeListener::~LuItemChangeListener()
{
    detachFromAll();
}

void LuItemChangeListener::itemChanged(int, LuGraphicsItem*, const LuVariant&, const LuVariant&)
{
}

void LuItemChangeListener::attached(LuGraphicsItem*)
{
}

void LuItemChangeListener::detached(LuGraphicsItem*)
{
}

bool LuItemChangeListener::isObserving(const LuGraphicsItem* item) const
{
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

// Ends only because removeChangeListener takes the item out of m_items. Reading the back anew each
// round keeps no iterator across that change.
void LuItemChangeListener::detachFromAll()
{
    while (!m_items.empty())
        m_items.back()->removeChangeListener(this);
}
