#pragma once

#include <windows.h>

#include <string>

class TavoPromptListener;

// Posted by the workers (through the controller) to the two windows.
constexpr UINT WM_TAVO_RUNNING = WM_USER + 200;
constexpr UINT WM_TAVO_PROGRESS = WM_USER + 201;
constexpr UINT WM_TAVO_CLOSE_PROMPT = WM_USER + 202;
constexpr UINT WM_TAVO_FINISHED = WM_USER + 203;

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
    virtual void postFinished();
    virtual void setListener(TavoPromptListener* listener) { m_listener = listener; }

    // Posts a heap double that the receiver frees; frees it here when the post fails.
    // False without a window or when the post fails.
    static bool postValue(HWND window, UINT message, double value);

protected:
    // Native handles of the windows; none while a window is not shown.
    virtual HWND promptHandle() const { return nullptr; }
    virtual HWND progressHandle() const { return nullptr; }

private:
    static bool post(HWND window, UINT message);
    // GDI+ and the default font, made ready before the first window.
    static void prepareGraphics();

    TavoPromptListener* m_listener = nullptr;
};
