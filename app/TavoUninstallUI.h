#pragma once

#include <windows.h>

#include <atomic>

#include <string>

class TavoMainWindow;
class TavoPromptListener;
class TavoPromptWindow;

// Posted by the workers (through the controller) to the two windows.
constexpr UINT WM_TAVO_RUNNING = WM_USER + 200;
constexpr UINT WM_TAVO_PROGRESS = WM_USER + 201;
constexpr UINT WM_TAVO_CLOSE_PROMPT = WM_USER + 202;
// wParam 1: the install folder is still there afterwards.
constexpr UINT WM_TAVO_FINISHED = WM_USER + 203;
// The cleaner's run is over, whether or not it finished.
constexpr UINT WM_TAVO_CLEAN_ENDED = WM_USER + 204;

// The controller's only way to the prompt and progress windows. Every post goes to a native
// handle, so worker threads may call the posting operations.
class TavoUninstallUI {
public:
    TavoUninstallUI() = default;
    virtual ~TavoUninstallUI();
    TavoUninstallUI(const TavoUninstallUI&) = delete;
    TavoUninstallUI& operator=(const TavoUninstallUI&) = delete;

    virtual void showPrompt();
    virtual void notifyRunning(const std::wstring& hint);
    virtual void closePrompt();
    virtual void showProgress();
    virtual void postProgress(const std::wstring& item, int done, int total);
    virtual void postFinished(bool folderLeft = false);
    virtual void postCleanEnded();
    virtual void setListener(TavoPromptListener* listener) { m_listener = listener; }

    // Posts a heap double that the receiver frees (TavoProgressValues); frees it here when
    // the post fails. False without a window or when the post fails.
    static bool postValue(HWND window, UINT message, double value);

    TavoPromptWindow* promptWindow() const { return m_prompt; }
    TavoMainWindow* progressWindow() const { return m_progress; }

protected:
    // Native handles of the windows; none while a window is not shown or after it closed.
    // The worker threads' posts read them: they are kept when a window is shown, on this
    // thread, so no worker walks a window object that the GUI thread may be tearing down.
    virtual HWND promptHandle() const;
    virtual HWND progressHandle() const;

private:
    static bool post(HWND window, UINT message);
    // GDI+ and the default font, made ready before the first window.
    static void prepareGraphics();

    // Owned; made through their class records.
    TavoPromptWindow* m_prompt = nullptr;
    TavoMainWindow* m_progress = nullptr;
    TavoPromptListener* m_listener = nullptr;
    std::atomic<HWND> m_promptWindow{nullptr};
    std::atomic<HWND> m_progressWindow{nullptr};
};
