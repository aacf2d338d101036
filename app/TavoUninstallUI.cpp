/*
 * Creates the prompt and progress windows and turns worker reports into messages posted to them.
 * Each window is made once, and its native handle is stored in an atomic after show(); the posts
 * reach the window through that handle alone. A post made before that, or after the window has
 * closed, finds no live handle and is dropped. setListener has to precede showPrompt, since the
 * prompt receives the listener only there.
 */
#include "app/TavoUninstallUI.h"

#include "app/TavoMainWindow.h"
#include "app/TavoProgressValues.h"
#include "app/TavoPromptWindow.h"
#include "gui/scene/LuFont.h"
#include "gui/window/LuApplication.h"

namespace {

void chooseDefaultFont()
{
    LuFont font(LuString::fromUtf16(L"Microsoft YaHei"));
    font.setStyle(LuFont::defaultFont().style());
    font.setPointSize(LuFont::defaultFont().pointSize());
    // Without the family installed, the default family and size stay as they were.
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
    // Needs GDI+ running, so it follows startGraphics().
    chooseDefaultFont();
}

TavoUninstallUI::~TavoUninstallUI()
{
    delete m_progress;
    m_progress = nullptr;
    delete m_prompt;
    m_prompt = nullptr;
    // Values whose messages died with a closed window.
    TavoProgressValues::instance().clear();
}

namespace {

HWND liveWindow(HWND window)
{
    return window && IsWindow(window) ? window : nullptr;
}

} // namespace

HWND TavoUninstallUI::promptHandle() const
{
    return liveWindow(m_promptWindow.load());
}

HWND TavoUninstallUI::progressHandle() const
{
    return liveWindow(m_progressWindow.load());
}

bool TavoUninstallUI::post(HWND window, UINT message)
{
    return window && PostMessageW(window, message, 0, 0);
}

bool TavoUninstallUI::postValue(HWND window, UINT message, double value)
{
    return TavoProgressValues::instance().post(window, message, value);
}

void TavoUninstallUI::showPrompt()
{
    if (m_prompt)
        return;
    prepareGraphics();
    m_prompt = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
    if (!m_prompt)
        return;
    m_prompt->setListener(m_listener);
    m_prompt->show(SW_SHOWNORMAL);
    m_promptWindow = m_prompt->nativeHandle();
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
    if (m_progress)
        return;
    prepareGraphics();
    m_progress = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
    if (!m_progress)
        return;
    m_progress->show(SW_SHOWNORMAL);
    // The controller starts the cleaner after showProgress returns, so the first progress post can
    // already find the handle.
    m_progressWindow = m_progress->nativeHandle();
}

void TavoUninstallUI::postProgress(const std::wstring&, int done, int total)
{
    // Sent as a fraction: 3 of 12 items gives 0.25.
    postValue(progressHandle(), WM_TAVO_PROGRESS, double(done) / double(total));
}

void TavoUninstallUI::postFinished(bool folderLeft)
{
    HWND window = progressHandle();
    // post() sends zero in both parameters, so the flag in wParam needs its own call.
    if (window)
        PostMessageW(window, WM_TAVO_FINISHED, folderLeft ? 1 : 0, 0);
}

void TavoUninstallUI::postCleanEnded()
{
    post(progressHandle(), WM_TAVO_CLEAN_ENDED);
}
