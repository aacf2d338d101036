#pragma once

#include "gui/resource/LuResourceMapping.h"

#include <cstdint>

// Resources packed into the program, named dll:///<entry name>.
class LuResourceMappingDLL : public LuResourceMapping {
    LU_DECLARE_CLASS
public:
    // Enters every non-empty entry of a pack; entry i starts at data plus the sizes before it.
    bool registerPack(int count, const char* const* names, const unsigned char* data,
                      const uint32_t* sizes);
};
