#pragma once

#include "gui/resource/LuResourceMapping.h"

// Files on disk, named by path or file:///<path>. File contents are read on every request and
// never kept; bytes added with addData take precedence.
class LuResourceMappingFile : public LuResourceMapping {
    LU_DECLARE_CLASS
public:
    bool contains(const LuUrl& url) const override;
    LuByteArray data(const LuUrl& url) const override;
};
