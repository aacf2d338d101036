#pragma once

#include "base/LuString.h"

#include <map>

class LuImageData;

// Process-wide decoded pictures by url text. The cache holds one reference to each record, so
// a picture stays decoded until clear.
class LuImageCache {
public:
    static LuImageCache* instance();

    LuImageCache() = default;
    ~LuImageCache();
    LuImageCache(const LuImageCache&) = delete;
    LuImageCache& operator=(const LuImageCache&) = delete;

    LuImageData* find(const LuString& key) const;
    // Takes a reference to a record whose key is not cached yet.
    void insert(LuImageData* record);
    bool contains(const LuString& key) const { return m_byKey.count(key) != 0; }
    int count() const { return int(m_byKey.size()); }
    // Releases every record; handles that still exist keep theirs.
    void clear();

private:
    // Nothing looks pictures up by id, so the records are filed by key only.
    std::map<LuString, LuImageData*> m_byKey;
};
