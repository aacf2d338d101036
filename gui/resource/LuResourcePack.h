#pragma once

#include <cstdint>

// A pack of files compiled into the program: three arrays back to back (sizes, name addresses,
// bytes). Entry i starts at data plus the sizes of the entries before it.
struct LuResourcePack {
    int32_t count;
    const char* const* names;
    const unsigned char* data;
    const uint32_t* sizes;
    uint32_t totalSize;
};

// The application's pictures ("res/...") and the framework's theme ("theme/gui/...").
extern const LuResourcePack luAppPack;
extern const LuResourcePack luThemePack;

// Enter a pack into the "dll" mapping, registering that mapping first when it is missing.
bool registerAppPack();
bool registerThemePack();
