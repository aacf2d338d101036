#pragma once

#include "base/LuString.h"
#include "base/LuVariant.h"
#include "gui/core/LuPropertyAccessor.h"

#include <map>
#include <memory>

class LuClassRecord;
class LuRttiObject;

// Named properties of one class (the item table holds "opacity"), made on first use.
class LuPropertyRegistry {
public:
    // The table of that class, created when first asked for.
    static LuPropertyRegistry* forClass(const LuClassRecord* record);
    // The table if one was created, else none.
    static LuPropertyRegistry* existingFor(const LuClassRecord* record);

    // A later registration of the same name replaces the accessor.
    bool registerProperty(const LuString& name, std::unique_ptr<LuPropertyAccessor> accessor);
    bool hasProperty(const LuString& name) const { return m_accessors.count(name) != 0; }
    // An invalid variant for an unknown name.
    LuVariant readProperty(const LuRttiObject* object, const LuString& name) const;
    // False, and nothing written, for an unknown name.
    bool writeProperty(LuRttiObject* object, const LuString& name, const LuVariant& value) const;

private:
    std::map<LuString, std::unique_ptr<LuPropertyAccessor>> m_accessors;
};
