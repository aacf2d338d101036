/*
 * Keeps the scene's items as plain pointers in order of addition and answers queries from a sorted
 * copy, so the stored order never changes. Each query costs a copy and a full sort.
 */
#include "gui/scene/LuGraphicsSceneLinearIndex.h"

#include "gui/scene/LuGraphicsItem.h"

#include <algorithm>

LU_DEFINE_CLASS(LuGraphicsSceneLinearIndex, LuGraphicsSceneIndex, "SLIX")

LuGraphicsSceneLinearIndex::LuGraphicsSceneLinearIndex(LuGraphicsScene* scene) : LuGraphicsSceneIndex(scene) {}

std::vector<LuGraphicsItem*> LuGraphicsSceneLinearIndex::items(Order order)
{
    std::vector<LuGraphicsItem*> sorted = m_items;
    sortGlobally(sorted, order);
    return sorted;
}

// The result may hold items far outside the rectangle; callers must still test each one.
std::vector<LuGraphicsItem*> LuGraphicsSceneLinearIndex::estimateItems(const LuRectF&, Order order)
{
    return items(order);
}

void LuGraphicsSceneLinearIndex::clear()
{
    m_items.clear();
}

void LuGraphicsSceneLinearIndex::addItem(LuGraphicsItem* item)
{
    m_items.push_back(item);
}

// Drops each entry equal to the pointer; an unknown item changes nothing.
void LuGraphicsSceneLinearIndex::removeItem(LuGraphicsItem* item)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

// Only forgets the pointer; the item itself is not destroyed here.
void LuGraphicsSceneLinearIndex::deleteItem(LuGraphicsItem* item)
{
    removeItem(item);
}
