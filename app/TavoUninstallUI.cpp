#include "app/TavoUninstallUI.h"

#include "base/SetupLog.h"
#include "gui/scene/LuFont.h"
#include "gui/window/LuApplication.h"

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

void TavoUninstallUI::prepareGraphics()
{
    // Only windows draw. A running GDI+ slows a silent run's deletion measurably under Wine, so
    // it starts with the first window, and the application shuts it down. The font is chosen
    // once even where something else has started GDI+ already.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    LuApplication::startGraphics();
    chooseDefaultFont();
}

TavoUninstallUI::~TavoUninstallUI() = default;

bool TavoUninstallUI::post(HWND window, UINT message)
{
    return window && PostMessageW(window, message, 0, 0);
}

bool TavoUninstallUI::postValue(HWND window, UINT message, double value)
{
    // A null handle would post to the calling thread's queue instead.
    if (!window)
        return false;
    double* heapValue = new double(value);
    if (PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(heapValue)))
        return true;
    delete heapValue;
    return false;
}

void TavoUninstallUI::showPrompt()
{
    prepareGraphics();
    logPrint(L"TavoUninstallUI::showPrompt, no prompt window in this build.");
}

void TavoUninstallUI::notifyRunning(const std::wstring&)
{
    post(promptHandle(), WM_TAVO_RUNNING);
}

void TavoUninstallUI::closePrompt()
{
    post(promptHandle(), WM_TAVO_CLOSE_PROMPT);
}

void TavoUninstallUI::showProgress()
{
    prepareGraphics();
    logPrint(L"TavoUninstallUI::showProgress, no progress window in this build.");
}

void TavoUninstallUI::postProgress(const std::wstring&, int done, int total)
{
    postValue(progressHandle(), WM_TAVO_PROGRESS, double(done) / double(total));
}

void TavoUninstallUI::postFinished()
{
    post(progressHandle(), WM_TAVO_FINISHED);
}
