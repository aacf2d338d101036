/*
 * Holds the process-wide maps from class name and class id to record, and the routine that fills
 * them. A record can enter through LuClassRecord::create or through luRegisterClass, which first
 * looks for the name and calls the getter only when it is absent. Lookups of an unknown name or id
 * return null.
 */
#include "gui/core/LuClassRegistry.h"

#include "gui/core/LuClassRecord.h"
#include "gui/core/LuSharedInstance.h"

LuClassRegistry& LuClassRegistry::instance()
{
    static std::atomic<LuClassRegistry*> s_instance { nullptr };
    return luSharedInstance(s_instance, [] { return new LuClassRegistry; });
}

const LuClassRecord* LuClassRegistry::findByName(const LuString& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const LuClassRecord* LuClassRegistry::findById(uint32_t id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void LuClassRegistry::registerClass(const LuClassRecord* record, const LuString& name, uint32_t id)
{
    // Both tests come before both inserts, so a clash on either key leaves the two maps unchanged
    // and in step.
    if (!record || containsName(name) || containsId(id))
        return;
    m_byName.emplace(name, record);
    m_byId.emplace(id, record);
}

bool luRegisterClass(const char* name, uint32_t code, const LuClassRecord* (*recordGetter)())
{
    LuClassRegistry& registry = LuClassRegistry::instance();
    LuString className = LuString::fromUtf8(name);
    if (registry.containsName(className))
        return true;
    const LuClassRecord* record = recordGetter();
    // Finds the name already taken when the record registered itself; a record whose id was
    // taken by another class stays out of both maps.
    registry.registerClass(record, className, code);
    return true;
}
