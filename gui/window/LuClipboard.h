#pragma once

#include "base/LuString.h"

#include <windows.h>

#include <memory>

class LuEventSignalDispatch;

// Plain text to and from the system clipboard, through a hidden window that owns what it
// puts there and sits in the clipboard viewer chain. Mode 0 is the system clipboard; other
// modes have no clipboard and never touch it.
class LuClipboard {
public:
    LuClipboard();
    ~LuClipboard();

    LuClipboard(const LuClipboard&) = delete;
    LuClipboard& operator=(const LuClipboard&) = delete;

    // The process-wide service, made on first use.
    static LuClipboard& instance();

    HWND window() const { return m_window; }
    HWND nextViewer() const { return m_nextViewer; }

    // Unicode text, else plain text from the system code page; empty when the clipboard holds
    // no text or another program holds it open.
    LuString text(int mode = 0);
    // 0 when the text (nothing for an empty one) is on the cleared clipboard, 1 when the
    // clipboard could not be opened or the memory not allocated.
    int setText(const LuString& text, int mode = 0);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    HWND m_nextViewer = nullptr;
    std::unique_ptr<LuEventSignalDispatch> m_dispatch;
};

LuString clipboardText(int mode = 0);
int setClipboardText(const LuString& text, int mode = 0);
