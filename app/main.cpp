#include "app/TavoUninstallControl.h"
#include "base/SetupLog.h"
#include "gui/scene/LuGdiplus.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    logSetFileName(L"velcastUnist.log");
    logPrint(L"\r\n\r\nUninstall start, command line is %s", commandLine);

    // No window is ever open until the windows arrive, so the message loop would return 0 at
    // once: every model has finished when uninstall() and the controller's destruction return
    // (the destruction joins a running worker).
    int exitCode = 0;
    {
        TavoUninstallControl control;
        control.uninstall();
    }
    // Started by the UI bridge before it shows a window.
    if (LuGdiplus::isRunning())
        LuGdiplus::shutdown();
    return exitCode;
}
