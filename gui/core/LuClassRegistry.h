#pragma once

#include "base/LuString.h"

#include <cstdint>
#include <map>

class LuClassRecord;

// Process-wide lookup of class records by name and by id. A record is in both maps or in
// neither; the first registration of a name or an id wins.
class LuClassRegistry {
public:
    static LuClassRegistry& instance();

    const LuClassRecord* findByName(const LuString& name) const;
    const LuClassRecord* findById(uint32_t id) const;
    bool containsName(const LuString& name) const { return m_byName.count(name) != 0; }
    bool containsId(uint32_t id) const { return m_byId.count(id) != 0; }

    // Does nothing when the name or the id is already taken.
    void registerClass(const LuClassRecord* record, const LuString& name, uint32_t id);

    const std::map<uint32_t, const LuClassRecord*>& recordsById() const { return m_byId; }

private:
    LuClassRegistry() = default;

    std::map<LuString, const LuClassRecord*> m_byName;
    std::map<uint32_t, const LuClassRecord*> m_byId;
};

// The static registration routine behind LU_DEFINE_CLASS: runs before the entry point.
bool luRegisterClass(const char* name, uint32_t code, const LuClassRecord* (*recordGetter)());
