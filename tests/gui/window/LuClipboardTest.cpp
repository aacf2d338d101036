/*
 * Checks LuClipboard against the real system clipboard from both sides: text it writes is read
 * back with raw Win32 calls, and blocks placed by raw calls are read through it. The two put
 * helpers play another program and empty the clipboard before they put their block. The fixture
 * holds a ClipboardTestLock for the length of each test. The last test leaves the contents aside
 * and drives the viewer chain with messages sent straight to the clipboard's window.
 */
#include "gui/window/LuClipboard.h"

#include "tests/support/ClipboardTestLock.h"

#include <windows.h>

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Built from pointer and length, so a zero inside the text survives the conversion and shows up in
// a comparison.
std::wstring wide(const LuString& s)
{
    return std::wstring(s.constData(), size_t(s.length()));
}

// Puts one block of a format on the clipboard, as another program would.
bool putRaw(UINT format, const void* bytes, size_t size)
{
    if (!OpenClipboard(nullptr))
        return false;
    // Without this a text block from an earlier test would still be there and could be read in
    // place of the new one.
    EmptyClipboard();
    // The block is unlocked before it is handed over; after a successful SetClipboardData the
    // system owns it, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (target) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(memory);
    }
    // A failed allocation or lock leaves target null, which skips SetClipboardData; the clipboard
    // is still closed before false is returned.
    const bool put = target && SetClipboardData(format, memory);
    CloseClipboard();
    return put;
}

bool putBitmapOnly()
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    const bool put = bitmap && SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
    return put;
}

// The lock lives as long as the fixture, so it spans SetUp and the test body. A fatal failure in
// SetUp makes GoogleTest skip the body.
class LuClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lock.isHeld()); }
    ClipboardTestLock lock;
};

TEST_F(LuClipboardTest, TextGoesThroughTheSystemClipboardAsUnicode)
{
    LuClipboard clipboard;
    ASSERT_NE(clipboard.window(), nullptr);
    // ASCII, two Chinese characters and a surrogate pair: a trip through a code page or a cut pair
    // would change the text.
    const LuString sample = LuString::fromUtf16(L"Velora \x5378\x8F7D \xD83D\xDE00");
    EXPECT_EQ(clipboard.setText(sample), 0);
    EXPECT_EQ(GetClipboardOwner(), clipboard.window());
    EXPECT_EQ(wide(clipboard.text()), wide(sample));

    // Read back with raw calls, so that a mistake shared by setText and text cannot cancel itself
    // out.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(data))), wide(sample));
    GlobalUnlock(data);
    CloseClipboard();
}

TEST_F(LuClipboardTest, OnlyAnImageReadsAsNoTextAndLeavesTheClipboardClosed)
{
    LuClipboard clipboard;
    ASSERT_TRUE(putBitmapOnly());
    EXPECT_TRUE(clipboard.text().isEmpty());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << "reading takes nothing away";
}

TEST_F(LuClipboardTest, WritingAnEmptyStringEmptiesTheClipboard)
{
    LuClipboard clipboard;
    ASSERT_EQ(clipboard.setText(LuString::fromUtf16(L"something")), 0);
    EXPECT_EQ(clipboard.setText(LuString()), 0);
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_TRUE(clipboard.text().isEmpty());
}

TEST_F(LuClipboardTest, PlainTextIsReadFromTheSystemCodePage)
{
    LuClipboard clipboard;
    const char plain[] = "plain text";
    // The size counts the terminating zero, 11 bytes in all. Windows also offers CF_TEXT as
    // CF_UNICODETEXT, so this fixes the result, not which format is read.
    ASSERT_TRUE(putRaw(CF_TEXT, plain, sizeof plain));
    EXPECT_EQ(wide(clipboard.text()), L"plain text");
}

// Another program's block may lack the terminating zero: the read stops at the block's end.
TEST_F(LuClipboardTest, TextWithoutATerminatingZeroIsReadUpToTheEndOfItsBlock)
{
    LuClipboard clipboard;
    std::vector<wchar_t> units(64, L'x');
    ASSERT_TRUE(putRaw(CF_UNICODETEXT, units.data(), units.size() * sizeof(wchar_t)));
    const std::wstring read = wide(clipboard.text());
    EXPECT_GE(read.size(), 1u);
    // A global block may be larger than asked for, so up to 8 units past the 64 are accepted.
    EXPECT_LE(read.size(), units.size() + 8);
    EXPECT_EQ(read.find_first_not_of(L'x'), std::wstring::npos);
}

TEST_F(LuClipboardTest, AnEmbeddedZeroEndsTheText)
{
    LuClipboard clipboard;
    const wchar_t units[] = L"ab\0cd";
    // All six units go into the block, a b 0 c d 0, so the text after the first zero is really
    // there to be left out.
    ASSERT_TRUE(putRaw(CF_UNICODETEXT, units, sizeof units));
    EXPECT_EQ(wide(clipboard.text()), L"ab");
}

TEST_F(LuClipboardTest, OtherModesNeverTouchTheClipboard)
{
    LuClipboard clipboard;
    ASSERT_EQ(clipboard.setText(LuString::fromUtf16(L"mode 0")), 0);
    EXPECT_TRUE(clipboard.text(1).isEmpty());
    // The write in mode 1 answers 0, as a success does, yet the clipboard keeps the text of mode
    // 0.
    EXPECT_EQ(clipboard.setText(LuString::fromUtf16(L"mode 1"), 1), 0);
    EXPECT_EQ(wide(clipboard.text()), L"mode 0");
    EXPECT_TRUE(clipboardText(2).isEmpty());
    EXPECT_EQ(wide(clipboardText(0)), L"mode 0");
}

// A window that records the chain messages it is sent.
class ChainWindow {
public:
    ChainWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ChainWindow::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LuClipboardTestChain";
        // The second ChainWindow of a test registers the same name again; that fails, and the
        // class from the first one serves both.
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
        // Set after creation, so messages sent during CreateWindowExW find no object in proc and
        // go unrecorded.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ChainWindow() { DestroyWindow(window); }

    static LRESULT CALLBACK proc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ChainWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (self && (message == WM_CHANGECBCHAIN || message == WM_DRAWCLIPBOARD))
            self->seen.push_back({message, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam)});
        return DefWindowProcW(w, message, wParam, lParam);
    }

    // For WM_CHANGECBCHAIN, first is the viewer being removed and second the one that follows it.
    struct Message {
        UINT id;
        HWND first;
        HWND second;
    };
    HWND window = nullptr;
    std::vector<Message> seen;
};

TEST_F(LuClipboardTest, TheViewerChainReplacesARemovedNextViewerAndPassesOtherRemovalsOn)
{
    ChainWindow next;
    ChainWindow successor;
    // Joins before the clipboard is made, so that the clipboard finds this window as its next
    // viewer.
    const HWND before = SetClipboardViewer(next.window);
    {
        LuClipboard clipboard;
        ASSERT_EQ(clipboard.nextViewer(), next.window);
        // Joining the chain can itself send messages; the counts below start from zero.
        next.seen.clear();

        const HWND elsewhere = successor.window;
        SendMessageW(clipboard.window(), WM_CHANGECBCHAIN, WPARAM(HWND(0x1234)), LPARAM(elsewhere));
        ASSERT_EQ(next.seen.size(), 1u) << "a removal further down goes on unchanged";
        EXPECT_EQ(next.seen[0].first, HWND(0x1234));
        EXPECT_EQ(next.seen[0].second, elsewhere);
        EXPECT_EQ(clipboard.nextViewer(), next.window);

        SendMessageW(clipboard.window(), WM_DRAWCLIPBOARD, 0, 0);
        ASSERT_EQ(next.seen.size(), 2u);
        EXPECT_EQ(next.seen[1].id, UINT(WM_DRAWCLIPBOARD));

        // Now the removed window is the stored next viewer: the link moves to the successor and
        // the message is not passed to the old one.
        SendMessageW(clipboard.window(), WM_CHANGECBCHAIN, WPARAM(next.window), LPARAM(successor.window));
        EXPECT_EQ(clipboard.nextViewer(), successor.window);
        EXPECT_EQ(next.seen.size(), 2u) << "the removed viewer hears nothing more";
        SendMessageW(clipboard.window(), WM_DRAWCLIPBOARD, 0, 0);
        EXPECT_EQ(successor.seen.size(), 1u);
    }
    ChangeClipboardChain(next.window, before);
}

} // namespace
