#include "app/TavoUninstallUI.h"

#include "base/SetupLog.h"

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
