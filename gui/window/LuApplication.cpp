/*
 * Sets up and tears down what the whole process shares, and runs the message loop in between.
 * Windows enter and leave one set, and when a removal leaves it empty the quit message is posted
 * that ends run. The constructor does not start GDI+; startGraphics does, and the destructor shuts
 * it down.
 */
#include "gui/window/LuApplication.h"

#include "gui/core/LuDeferredDeleter.h"
#include "gui/core/LuObjectTracker.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuImageCache.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuAccessibleFactory.h"
#include "gui/window/LuMessageLoop.h"
#include "gui/window/LuPlatformModule.h"
#include "gui/window/LuWindow.h"

#include <windows.h>

LU_DEFINE_ABSTRACT_CLASS(LuApplication, LuRttiObject, "APPN")

namespace {
LuApplication* s_instance = nullptr;
}

LuApplication::LuApplication()
{
    // Set before the rest, so that code called from here can already reach the application through
    // instance.
    s_instance = this;

    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    m_applicationDirPath = dirPathOf(LuString::fromUtf16(path, int(length)));

    LuPlatformModule::instance().init(GetModuleHandleW(nullptr));
    LuAssignLib* aliases = LuAssignLib::instance();
    if (!aliases->isInitialised())
        aliases->initDefaults();
    LuObjectTracker::instance();
    LuDeferredDeleter::instance();
    registerAccessibleFactory(LuPushButton::staticClassRecord(), &luPushButtonAccessibleFactory);
    registerAccessibleFactory(LuProgressBar::staticClassRecord(), &luProgressBarAccessibleFactory);
    registerAccessibleFactory(LuGraphicsSimpleTextItem::staticClassRecord(), &luTextItemAccessibleFactory);
}

LuApplication::~LuApplication()
{
    LuPlatformModule::instance().term();

    while (!m_windows.empty()) {
        // The set is read afresh on each pass, with no iterator kept, as destroying a window may
        // take it out through removeWindow.
        LuWindow* window = *m_windows.begin();
        window->destroy();
        // A window that could not be destroyed from here must not keep the loop going.
        m_windows.erase(window);
    }

    // Objects awaiting deletion may still hold pictures, so they go before the image cache and
    // GDI+.
    LuDeferredDeleter::instance().flushAll();
    // Cached pictures are GDI+ images: they go before GDI+ does.
    LuImageCache::instance()->clear();
    LuGdiplus::shutdown();
    LuAssignLib::instance()->clear();

    s_instance = nullptr;
}

LuApplication* LuApplication::instance()
{
    return s_instance;
}

bool LuApplication::startGraphics()
{
    return LuGdiplus::startup();
}

// Cuts at the last separator of either kind and drops it: C:\app\run.exe gives C:\app. A path
// without one comes back whole.
LuString LuApplication::dirPathOf(const LuString& path)
{
    const int slash = path.lastIndexOf(L'/');
    const int backslash = path.lastIndexOf(L'\\');
    const int cut = slash > backslash ? slash : backslash;
    return cut < 0 ? path : path.left(cut);
}

void LuApplication::addWindow(LuWindow* window)
{
    if (window)
        m_windows.insert(window);
}

void LuApplication::removeWindow(LuWindow* window)
{
    m_windows.erase(window);
    if (m_windows.empty())
        PostQuitMessage(0);
}

int LuApplication::run()
{
    // With no window left to remove, nothing here would post the quit message and the loop could
    // wait for ever.
    if (m_windows.empty())
        return 0;
    LuMessageLoop loop;
    LuPlatformModule& module = LuPlatformModule::instance();
    const bool entered = module.addMessageLoop(&loop);
    const int exitCode = loop.run();
    // The loop lives on this stack frame, so a registration that was accepted must end before the
    // return.
    if (entered)
        module.removeMessageLoop();
    return exitCode;
}

void LuApplication::quit(int exitCode)
{
    PostQuitMessage(exitCode);
}
