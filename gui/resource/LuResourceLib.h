#pragma once

#include "base/LuByteArray.h"
#include "base/LuString.h"
#include "gui/core/LuRttiObject.h"

#include <map>

class LuResourceMapping;
class LuUrl;

// Process-wide lookup of resource bytes by url scheme: "dll" for packed resources, "file" for
// files on disk. Owns its mappings.
class LuResourceLib : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    static LuResourceLib* instance();

    LuResourceLib();
    ~LuResourceLib() override;
    LuResourceLib(const LuResourceLib&) = delete;
    LuResourceLib& operator=(const LuResourceLib&) = delete;

    // False when the scheme is taken or the record is none or no kind of LuResourceMapping.
    bool registerMapping(const LuString& scheme, const LuClassRecord* record);
    LuResourceMapping* mapping(const LuString& scheme) const;
    // The null array when no mapping serves the url's scheme.
    LuByteArray data(const LuUrl& url) const;

private:
    std::map<LuString, LuResourceMapping*> m_mappings;
};
