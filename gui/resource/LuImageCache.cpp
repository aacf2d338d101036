#include "gui/resource/LuImageCache.h"

#include "gui/resource/LuImageData.h"

#include <atomic>

LuImageCache* LuImageCache::instance()
{
    static std::atomic<LuImageCache*> s_instance{nullptr};
    LuImageCache* current = s_instance.load(std::memory_order_acquire);
    if (current)
        return current;
    auto* fresh = new LuImageCache;
    if (!s_instance.compare_exchange_strong(current, fresh)) {
        delete fresh;
        return current;
    }
    return fresh;
}

LuImageCache::~LuImageCache() { clear(); }

LuImageData* LuImageCache::find(const LuString& key) const
{
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

void LuImageCache::insert(LuImageData* record)
{
    LuImageData*& slot = m_byKey[record->key];
    if (slot == record)
        return;
    ++record->ref;
    if (slot) {
        m_byId.erase(slot->id);
        if (--slot->ref == 0)
            delete slot;
    }
    slot = record;
    m_byId[record->id] = record;
}

void LuImageCache::clear()
{
    // Emptied first: a record's destruction must not find itself in the maps.
    std::map<LuString, LuImageData*> records;
    records.swap(m_byKey);
    m_byId.clear();
    for (auto& entry : records) {
        if (--entry.second->ref == 0)
            delete entry.second;
    }
}
