/*
 * Feeds the compiled-in packs to the library's "dll" mapping, from which url lookups then serve
 * them.
 */
#include "gui/resource/LuResourcePack.h"

#include "gui/resource/LuResourceLib.h"
#include "gui/resource/LuResourceMappingDLL.h"

namespace {

bool registerPack(const LuResourcePack& pack)
{
    LuResourceLib* lib = LuResourceLib::instance();
    const LuString scheme = LuString::fromUtf16(L"dll");
    if (!lib->mapping(scheme))
        lib->registerMapping(scheme, LuResourceMappingDLL::staticClassRecord());
    // The library returns the general mapping type, but registerPack belongs to the DLL class; the
    // cast checks the kind before the call.
    auto* mapping = objectCast<LuResourceMappingDLL>(lib->mapping(scheme));
    if (!mapping)
        return false;
    return mapping->registerPack(pack.count, pack.names, pack.data, pack.sizes);
}

} // namespace

bool registerAppPack() { return registerPack(luAppPack); }

bool registerThemePack() { return registerPack(luThemePack); }
