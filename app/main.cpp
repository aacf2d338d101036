#include "app/TavoUninstallControl.h"
#include "base/SetupLog.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGdiplus.h"

#include <windows.h>

namespace {

void chooseDefaultFont()
{
    LuFont font(LuString::fromUtf16(L"Microsoft YaHei"));
    font.setStyle(LuFont::defaultFont().style());
    font.setPointSize(LuFont::defaultFont().pointSize());
    if (!font.familyExists())
        return;
    LuFont::setDefaultFamily(font.family());
    LuFont::setDefaultPointSize(12);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    logSetFileName(L"velcastUnist.log");
    logPrint(L"\r\n\r\nUninstall start, command line is %s", commandLine);

    // Until the windows arrive no window is ever open, so the message loop would return at once.
    LuGdiplus::startup();
    chooseDefaultFont();
    int exitCode = 0;
    {
        TavoUninstallControl control;
        control.uninstall();
    }
    LuGdiplus::shutdown();
    return exitCode;
}
