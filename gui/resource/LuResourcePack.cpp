#include "gui/resource/LuResourcePack.h"

#include "gui/resource/LuResourceLib.h"
#include "gui/resource/LuResourceMappingDLL.h"

bool registerResourcePack(const LuResourcePack& pack)
{
    LuResourceLib* lib = LuResourceLib::instance();
    const LuString scheme = LuString::fromUtf16(L"dll");
    if (!lib->mapping(scheme))
        lib->registerMapping(scheme, LuResourceMappingDLL::staticClassRecord());
    auto* mapping = objectCast<LuResourceMappingDLL>(lib->mapping(scheme));
    if (!mapping)
        return false;
    return mapping->registerPack(pack.count, pack.names, pack.data, pack.sizes);
}

bool registerAppPack() { return registerResourcePack(luAppPack); }

bool registerThemePack() { return registerResourcePack(luThemePack); }
