#include "app/TavoUninstallControl.h"
#include "base/SetupLog.h"
#include "gui/window/LuApplication.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    logSetFileName(L"velcastUnist.log");
    logPrint(L"\r\n\r\nUninstall start, command line is %s", commandLine);

    // The default font is chosen by the UI bridge with the first window: choosing it needs
    // GDI+, which a run without windows never starts.
    LuApplication application;
    int exitCode = 0;
    {
        TavoUninstallControl control;
        control.uninstall();
        // Returns at once when no window is open; otherwise when the last one has closed.
        exitCode = application.run();
        // The controller goes first: its destruction joins the workers and deletes the windows.
    }
    return exitCode;
}
