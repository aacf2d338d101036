#pragma once

#include "base/LuString.h"

#include <vector>

class LuFileEngine;

// Offers file engines for paths. Handlers are asked newest first; the first engine offered is
// used. The native handler (every path) and then the resource handler (paths beginning with
// ":") are always there.
class LuFileEngineHandler {
public:
    LuFileEngineHandler() = default;
    virtual ~LuFileEngineHandler() = default;
    LuFileEngineHandler(const LuFileEngineHandler&) = delete;
    LuFileEngineHandler& operator=(const LuFileEngineHandler&) = delete;

    // A new engine for the path, or none.
    virtual LuFileEngine* create(const LuString& path) const = 0;

    // A new engine from the newest handler that offers one; none (and a log line) otherwise.
    static LuFileEngine* createEngine(const LuString& path);

private:
    static std::vector<const LuFileEngineHandler*>& handlers();
};
