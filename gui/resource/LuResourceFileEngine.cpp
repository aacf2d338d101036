/*
 * Answers each file operation with a log line and a fixed result, without looking at the path or
 * keeping any state. Opening therefore fails, and callers take the same route as for a file that
 * cannot be opened.
 */
#include "gui/resource/LuResourceFileEngine.h"

#include "base/SetupLog.h"

namespace {

void logNotImplemented() { logPrint(L"LuResourceFileEngine Not implemented"); }

} // namespace

bool LuResourceFileEngine::exists() const
{
    logNotImplemented();
    return false;
}

bool LuResourceFileEngine::atEnd() const
{
    logNotImplemented();
    return false;
}

int64_t LuResourceFileEngine::position() const
{
    logNotImplemented();
    return 0;
}

int64_t LuResourceFileEngine::size() const
{
    logNotImplemented();
    return 0;
}

bool LuResourceFileEngine::open(int)
{
    logNotImplemented();
    return false;
}

bool LuResourceFileEngine::seek(int64_t)
{
    logNotImplemented();
    return false;
}

int64_t LuResourceFileEngine::read(char*, int64_t)
{
    logNotImplemented();
    // Failure is -1 by the engine contract; 0 would read as the end of the data.
    return -1;
}

int64_t LuResourceFileEngine::write(const char*, int64_t)
{
    logNotImplemented();
    return -1;
}

void LuResourceFileEngine::close() { logNotImplemented(); }
