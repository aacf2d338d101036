/*
 * Stores bytes under the url's full text and finds them by the same text. Derived mappings can use
 * the table as it is or override the lookups.
 */
#include "gui/resource/LuResourceMapping.h"

#include "gui/resource/LuUrl.h"

LU_DEFINE_CLASS(LuResourceMapping, LuRttiObject, "RMNG")

bool LuResourceMapping::contains(const LuUrl& url) const { return tableContains(url.toString()); }

LuByteArray LuResourceMapping::data(const LuUrl& url) const { return tableData(url.toString()); }

bool LuResourceMapping::addData(const LuUrl& url, const LuByteArray& bytes)
{
    // Assignment replaces bytes entered earlier under the same text.
    m_table[url.toString()] = bytes;
    return true;
}

LuByteArray LuResourceMapping::tableData(const LuString& key) const
{
    const auto it = m_table.find(key);
    return it == m_table.end() ? LuByteArray() : it->second;
}
