#include "gui/core/LuClassRecord.h"

#include "gui/core/LuClassRegistry.h"

#include <new>

namespace {
// Ids of code-less classes: pre-incremented, so the first such record gets 1. Four-letter
// codes start at 0x20202020, far above any count of classes.
uint32_t s_lastCounterId = 0;
}

LuClassRecord* LuClassRecord::create(const char* name, uint32_t code, LuFactory factory,
                                     const LuClassRecord* parent, uint32_t instanceSize)
{
    LuClassRecord* record = new (std::nothrow) LuClassRecord;
    if (!record)
        return nullptr;
    record->name = LuString::fromUtf8(name);
    record->classId = code ? code : ++s_lastCounterId;
    record->factory = factory;
    record->parent = parent;
    record->instanceSize = instanceSize;

    LuClassRegistry& registry = LuClassRegistry::instance();
    if (!registry.containsId(record->classId))
        registry.registerClass(record, record->name, record->classId);
    return record;
}
