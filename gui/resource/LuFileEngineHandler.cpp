/*
 * Picks the engine that will serve a path. createEngine walks the handler list from back to front
 * and returns the first engine offered, which then belongs to the caller.
 */
#include "gui/resource/LuFileEngineHandler.h"

#include "base/SetupLog.h"
#include "gui/resource/LuNativeFileEngine.h"
#include "gui/resource/LuResourceFileEngine.h"

namespace {

class NativeHandler : public LuFileEngineHandler {
public:
    LuFileEngine* create(const LuString& path) const override { return new LuNativeFileEngine(path); }
};

class ResourceHandler : public LuFileEngineHandler {
public:
    LuFileEngine* create(const LuString& path) const override
    {
        // The length is tested first so that at(0) is not asked of an empty path.
        if (path.length() > 0 && path.at(0) == L':')
            return new LuResourceFileEngine(path);
        return nullptr;
    }
};

const NativeHandler s_nativeHandler;
const ResourceHandler s_resourceHandler;

} // namespace

std::vector<const LuFileEngineHandler*>& LuFileEngineHandler::handlers()
{
    // Filled on first use, so a file opened during static initialisation finds both.
    static std::vector<const LuFileEngineHandler*> s_handlers{&s_nativeHandler, &s_resourceHandler};
    return s_handlers;
}

LuFileEngine* LuFileEngineHandler::createEngine(const LuString& path)
{
    const auto& list = handlers();
    // Going backwards lets the resource handler claim ":" paths before the native handler, which
    // accepts every path and would end the search.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (LuFileEngine* engine = (*it)->create(path))
            return engine;
    }
    logPrint(L"%s %s", L"no file engine for file ", path.constData());
    return nullptr;
}
