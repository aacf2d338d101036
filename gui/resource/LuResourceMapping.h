#pragma once

#include "base/LuByteArray.h"
#include "base/LuString.h"
#include "gui/core/LuRttiObject.h"

#include <map>

class LuUrl;

// Serves the resources of one url scheme; the base keeps a table of bytes by url text.
class LuResourceMapping : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    virtual bool contains(const LuUrl& url) const;
    // The null array when there is no such resource.
    virtual LuByteArray data(const LuUrl& url) const;
    // Stores or replaces the bytes under the url's text.
    virtual bool addData(const LuUrl& url, const LuByteArray& bytes);

    int entryCount() const { return int(m_table.size()); }

protected:
    bool tableContains(const LuString& key) const { return m_table.count(key) != 0; }
    LuByteArray tableData(const LuString& key) const;

private:
    std::map<LuString, LuByteArray> m_table;
};
