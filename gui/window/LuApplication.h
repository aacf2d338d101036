#pragma once

#include "base/LuString.h"
#include "gui/core/LuObject.h"
#include "gui/core/LuRttiObject.h"

#include <cstdint>
#include <set>

class LuWindow;

// The one application object: brings the framework's process-wide services up and down in a
// fixed order, keeps the host windows that exist, and runs the message loop while any does.
// GDI+ is started by the first window (or by startGraphics) rather than here, so that a run
// without windows never starts it; the application still shuts it down, after the image cache.
class LuApplication : public LuObject, public LuRttiObject {
    LU_DECLARE_CLASS
public:
    LuApplication();
    // Destroys windows still open, then flushes deferred deletions, empties the image cache
    // and shuts GDI+ down.
    ~LuApplication() override;

    static LuApplication* instance();
    // Starts GDI+ if it is not running; anything that draws before the first window calls it.
    static bool startGraphics();

    // The folder of the executable, without its trailing separator.
    const LuString& applicationDirPath() const { return m_applicationDirPath; }
    static LuString dirPathOf(const LuString& path);

    // Called by host windows when their native window was created and after it was destroyed.
    void addWindow(LuWindow* window);
    // Removing the last window posts the quit message.
    void removeWindow(LuWindow* window);
    const std::set<LuWindow*>& windows() const { return m_windows; }

    // Returns 0 at once without a window; otherwise runs the loop until the quit message.
    int run();
    void quit(int exitCode = 0);

private:
    std::set<LuWindow*> m_windows;
    LuString m_applicationDirPath;
    uint8_t m_reserved = 0;
};
