/*
 * Keeps one table of named accessors per class record and reads or writes properties through it. A
 * lookup covers just the exact record given: a property registered for a parent class is not found
 * in a derived class's table.
 */
#include "gui/core/LuPropertyRegistry.h"

#include <utility>

namespace {
using Tables = std::map<const LuClassRecord*, std::unique_ptr<LuPropertyRegistry>>;

// Lives until process exit, like the class records the tables belong to.
Tables& tables()
{
    static Tables* all = new Tables;
    return *all;
}
}

LuPropertyRegistry* LuPropertyRegistry::forClass(const LuClassRecord* record)
{
    // The map entry starts out empty and is filled here; the table has its own allocation, so its
    // address survives later insertions.
    std::unique_ptr<LuPropertyRegistry>& table = tables()[record];
    if (!table)
        table = std::make_unique<LuPropertyRegistry>();
    return table.get();
}

LuPropertyRegistry* LuPropertyRegistry::existingFor(const LuClassRecord* record)
{
    auto it = tables().find(record);
    return it == tables().end() ? nullptr : it->second.get();
}

bool LuPropertyRegistry::registerProperty(const LuString& name, std::unique_ptr<LuPropertyAccessor> accessor)
{
    m_accessors[name] = std::move(accessor);
    return true;
}

LuVariant LuPropertyRegistry::readProperty(const LuRttiObject* object, const LuString& name) const
{
    auto it = m_accessors.find(name);
    if (it == m_accessors.end() || !it->second || !object)
        return LuVariant();
    // The accessor casts without a check, so object must be of the class the accessor was made
    // for.
    return it->second->read(object);
}

bool LuPropertyRegistry::writeProperty(LuRttiObject* object, const LuString& name, const LuVariant& value) const
{
    auto it = m_accessors.find(name);
    if (it == m_accessors.end() || !it->second || !object)
        return false;
    it->second->write(object, value);
    return true;
}
