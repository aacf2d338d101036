/*
 * Keeps an ownership tree of objects and a process-wide table of raw pointers to clear when their
 * object dies. Parent pointer and child list change together, so each link can be followed from
 * both ends. Destruction clears the watchers first, then deletes the children, then leaves the
 * parent, so code run by a dying child already finds watched pointers to this object empty.
 */
#include "gui/core/LuObject.h"

#include <algorithm>
#include <unordered_map>

namespace {
using WatcherTable = std::unordered_map<const LuObject*, std::vector<LuObject**>>;

// Lives until process exit: objects may die in static destructors.
WatcherTable& watcherTable()
{
    static WatcherTable* table = new WatcherTable;
    return *table;
}
}

LuObject::LuObject(LuObject* parent)
{
    setParent(parent);
}

LuObject::~LuObject()
{
    WatcherTable& table = watcherTable();
    auto watched = table.find(this);
    if (watched != table.end()) {
        for (LuObject** slot : watched->second) {
            if (slot)
                *slot = nullptr;
        }
        table.erase(watched);
    }

    // Each child leaves the list before it dies; a child that deletes a sibling takes that
    // sibling off the list too, so nothing is deleted twice.
    while (!m_children.empty()) {
        LuObject* child = m_children.front();
        m_children.erase(m_children.begin());
        // With no parent set, the child's own detachFromParent returns at once instead of
        // searching this list.
        child->m_parent = nullptr;
        delete child;
    }

    detachFromParent();
}

void LuObject::setParent(LuObject* newParent)
{
    // Setting the current parent again keeps the object's place among its siblings, and thus the
    // deletion order.
    if (newParent == this || newParent == m_parent)
        return;
    detachFromParent();
    m_parent = newParent;
    if (newParent)
        newParent->m_children.push_back(this);
}

void LuObject::detachFromParent()
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self != siblings.end())
        siblings.erase(self);
    m_parent = nullptr;
}

// The destructor writes through slot, so a slot that goes away earlier must be removed first.
void LuObject::addWatcher(LuObject** slot)
{
    if (!slot)
        return;
    std::vector<LuObject**>& slots = watcherTable()[this];
    auto empty = std::find(slots.begin(), slots.end(), nullptr);
    if (empty != slots.end())
        *empty = slot;
    else
        slots.push_back(slot);
}

void LuObject::removeWatcher(LuObject** slot)
{
    WatcherTable& table = watcherTable();
    auto watched = table.find(this);
    if (watched == table.end())
        return;
    // Clears every match, so one call undoes repeated additions of the same slot.
    for (LuObject**& entry : watched->second) {
        if (entry == slot)
            entry = nullptr;
    }
}
