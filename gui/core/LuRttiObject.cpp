/*
 * Implements the root of the class hierarchy: its class record, the end of weak references at
 * destruction, deferred deletion and pool allocation. The record is written out by hand because it
 * has no parent to ask for one.
 */
#include "gui/core/LuRttiObject.h"

#include "base/MemoryPool.h"
#include "gui/core/LuDeferredDeleter.h"
#include "gui/core/LuObjectTracker.h"

const LuClassRecord* LuRttiObject::staticClassRecord()
{
    static const LuClassRecord* s_record = nullptr;
    if (!s_record) {
        s_record = LuClassRecord::create("LuRttiObject", luClassCode("RTTI"), &luCreateObject<LuRttiObject>,
                                         nullptr, uint32_t(sizeof(LuRttiObject)));
    }
    return s_record;
}

static const bool s_luClassRegistered_LuRttiObject =
    luRegisterClass("LuRttiObject", luClassCode("RTTI"), &LuRttiObject::staticClassRecord);

const LuClassRecord* LuRttiObject::classRecord() const
{
    return staticClassRecord();
}

LuRttiObject::~LuRttiObject()
{
    // Uses existing() so that destroying an object never creates the tracker.
    if (LuObjectTracker* tracker = LuObjectTracker::existing())
        tracker->objectDestroyed(this);
}

bool LuRttiObject::inherits(const LuString& className) const
{
    return isKindOf(LuClassRegistry::instance().findByName(className));
}

void LuRttiObject::deleteLater()
{
    LuDeferredDeleter::instance().deleteLater(this);
}

void* LuRttiObject::operator new(size_t size) noexcept
{
    return mp_alloc(size);
}

void LuRttiObject::operator delete(void* block) noexcept
{
    // Through the virtual destructor, block is the start of the whole object even when LuObject is
    // its first base.
    mp_free(block);
}
