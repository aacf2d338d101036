/*
 * Moves plain text between LuString and the Windows clipboard through one hidden window. That
 * window serves as the owner when the clipboard is opened and as a link in the viewer chain, so
 * its procedure has to pass chain messages on to the next viewer. The free functions at the end
 * reach the shared object, which is made on first use. Reading and writing both open the
 * clipboard, do their work and close it again before returning.
 */
#include "gui/window/LuClipboard.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSharedInstance.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<LuClipboard*> s_instance{nullptr};

// Units up to the first zero, never past the block: another program's text may lack one.
template<class Unit>
int boundedLength(const Unit* text, SIZE_T bytes)
{
    // A trailing odd byte is dropped by the division: 7 bytes of wchar_t give a limit of 3 units.
    const SIZE_T limit = bytes / sizeof(Unit);
    SIZE_T n = 0;
    while (n < limit && text[n])
        ++n;
    return int(n);
}

LuString readUnicode(HANDLE data)
{
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text)
        return LuString();
    // The string is built while the block is locked, since the pointer holds only until the
    // unlock. The block belongs to the clipboard and is not freed here.
    const LuString result = LuString::fromUtf16(text, boundedLength(text, GlobalSize(data)));
    GlobalUnlock(data);
    return result;
}

LuString readPlain(HANDLE data)
{
    const auto* text = static_cast<const char*>(GlobalLock(data));
    if (!text)
        return LuString();
    const LuString result = LuString::fromCodePage(CP_ACP, text, boundedLength(text, GlobalSize(data)));
    GlobalUnlock(data);
    return result;
}

} // namespace

LuClipboard::LuClipboard() : m_dispatch(new LuEventSignalDispatch(nullptr))
{
    m_window = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    if (!m_window)
        return;
    // The object pointer is stored before the procedure is replaced, so windowProc finds it from
    // its first message on.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LuClipboard::windowProc));
    m_nextViewer = SetClipboardViewer(m_window);
}

LuClipboard::~LuClipboard()
{
    if (!m_window)
        return;
    ChangeClipboardChain(m_window, m_nextViewer);
    // With the pointer cleared, the messages sent during destruction go to DefWindowProcW instead
    // of a half-destroyed object.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
}

LuClipboard& LuClipboard::instance()
{
    return luSharedInstance(s_instance, [] { return new LuClipboard; });
}

LRESULT CALLBACK LuClipboard::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<LuClipboard*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT LuClipboard::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHANGECBCHAIN:
        // wParam is the window leaving the chain and lParam the one after it. If our neighbour
        // leaves, we link past it; otherwise the message travels on.
        if (reinterpret_cast<HWND>(wParam) == m_nextViewer)
            m_nextViewer = reinterpret_cast<HWND>(lParam);
        else if (m_nextViewer)
            SendMessageW(m_nextViewer, message, wParam, lParam);
        break;
    case WM_DRAWCLIPBOARD:
        if (m_nextViewer)
            SendMessageW(m_nextViewer, message, wParam, lParam);
        break;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LuString LuClipboard::text(int mode)
{
    if (mode != 0 || !OpenClipboard(m_window))
        return LuString();
    LuString result;
    if (HANDLE unicode = GetClipboardData(CF_UNICODETEXT))
        result = readUnicode(unicode);
    else if (HANDLE plain = IsClipboardFormatAvailable(CF_TEXT) ? GetClipboardData(CF_TEXT) : nullptr)
        result = readPlain(plain);
    // The data handle is valid only while the clipboard is open, so the text has been copied out
    // by now.
    CloseClipboard();
    return result;
}

int LuClipboard::setText(const LuString& text, int mode)
{
    if (mode != 0)
        return 0;
    if (!OpenClipboard(m_window))
        return 1;
    EmptyClipboard();
    int result = 0;
    if (!text.isEmpty()) {
        // Two bytes per unit plus a terminator: "abc" takes 8 bytes, of which 6 are copied and
        // unit 3 is set to zero.
        const SIZE_T bytes = SIZE_T(text.length()) * 2 + 2;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* target = memory ? GlobalLock(memory) : nullptr;
        if (target) {
            std::memcpy(target, text.constData(), bytes - 2);
            static_cast<wchar_t*>(target)[text.length()] = 0;
            GlobalUnlock(memory);
            // On success the system owns the block and it must not be freed here; on failure it is
            // still ours.
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            if (memory)
                GlobalFree(memory);
            result = 1;
        }
    }
    CloseClipboard();
    return result;
}

LuString clipboardText(int mode)
{
    // Testing the mode here keeps other modes from creating the hidden window.
    return mode == 0 ? LuClipboard::instance().text(mode) : LuString();
}

int setClipboardText(const LuString& text, int mode)
{
    return mode == 0 ? LuClipboard::instance().setText(text, mode) : 0;
}
