/*
 * Keeps decoded pictures alive between uses by holding one counted reference to each record in the
 * map. Handles count their own references on the same record.
 */
#include "gui/resource/LuImageCache.h"

#include "gui/core/LuSharedInstance.h"
#include "gui/resource/LuImageData.h"

LuImageCache* LuImageCache::instance()
{
    static std::atomic<LuImageCache*> s_instance{nullptr};
    return &luSharedInstance(s_instance, [] { return new LuImageCache; });
}

LuImageCache::~LuImageCache() { clear(); }

// The pointer is lent without touching the count; a caller that keeps it must add its own
// reference.
LuImageData* LuImageCache::find(const LuString& key) const
{
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

void LuImageCache::insert(LuImageData* record)
{
    ++record->ref;
    m_byKey[record->key] = record;
}

void LuImageCache::clear()
{
    // Emptied first: a record's destruction must not find itself in the map.
    std::map<LuString, LuImageData*> records;
    records.swap(m_byKey);
    for (auto& entry : records) {
        // A record still used by a handle survives and is deleted by that handle's release.
        if (--entry.second->ref == 0)
            delete entry.second;
    }
}
