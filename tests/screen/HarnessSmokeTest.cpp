// The harness itself, without the framework: a plain layered window made here must see the
// pointer and button that xdotool moves, and show its pixels in the screenshot. When this fails,
// the display set-up is broken, not the framework.
#include "tests/screen/ScreenChannel.h"
#include "tests/screen/ScreenCompare.h"
#include "tests/screen/Screenshot.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

// The window procedure appends mouse moves and left-button messages to one global list, and the
// test pumps messages until the expected one turns up there. One pixel function both fills the
// layered window's bitmap and serves as the expectation for the screenshot. The list is emptied
// before the pointer move and again before the press, so what is read afterwards belongs to that
// step.
struct SeenMessage {
    UINT message;
    int x, y;
};
std::vector<SeenMessage> g_seen;

LRESULT CALLBACK smokeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The words are unsigned; the cast to short keeps the sign, so 0xFFFF becomes -1 and not
        // 65535.
        g_seen.push_back({message, short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// 160 x 80: the left half opaque red, the right half half-transparent blue (premultiplied).
const int Width = 160, Height = 80, Left = 300, Top = 200;

// Columns 0 to 79 are red, 80 to 159 blue. Premultiplied, full blue 255 at alpha 128 is stored as
// 255 * 128 / 255 = 128, hence 0x80 in both bytes.
uint32_t smokePixel(int x, int) { return x < Width / 2 ? 0xFFC82828u : 0x80000080u; }

bool showLayered(HWND hwnd)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width;
    // A negative height makes the bitmap top-down, so y * Width + x addresses the pixel at (x, y).
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            static_cast<uint32_t*>(bits)[y * Width + x] = smokePixel(x, y);
    HGDIOBJ old = SelectObject(memory, dib);
    POINT position = {Left, Top}, source = {0, 0};
    SIZE size = {Width, Height};
    // The constant alpha of 255 leaves the per-pixel alpha as the only transparency.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool ok = UpdateLayeredWindow(hwnd, screen, &position, &size, memory, &source, 0, &blend,
                                        ULW_ALPHA);
    // A bitmap still selected into a device context can't be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

} // namespace

TEST(HarnessSmoke, PlainLayeredWindowSeesXdotoolAndShowsInTheScreenshot)
{
    ScreenChannel channel;
    ASSERT_TRUE(channel.move(5, 5)) << channel.lastError();

    WNDCLASSW wc = {};
    wc.lpfnWndProc = smokeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ScreenSmokeWindow";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, wc.lpszClassName, L"smoke",
                                WS_POPUP, Left, Top, Width, Height, nullptr, nullptr, wc.hInstance,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(showLayered(hwnd));
    // Wine answers GetCursorInfo from the foreground thread's input (Windows: the system's
    // cursor), so the window is activated like the framework's windows are.
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    pumpFor(300);

    std::wstring path;
    ASSERT_TRUE(channel.screenshot(L"harness-smoke", &path)) << channel.lastError();
    Screenshot shot;
    ASSERT_TRUE(shot.load(path));
    const ScreenCompare compare = compareWithScreen(shot, {Left, Top, Width, Height}, smokePixel);
    EXPECT_EQ(compare.mismatches, 0) << compare.firstMismatch;

    g_seen.clear();
    // Screen point (420, 230). The popup has no border, so its client origin is (300, 200) and the
    // message must carry (120, 30).
    ASSERT_TRUE(channel.move(Left + 120, Top + 30)) << channel.lastError();
    ASSERT_TRUE(pumpUntil([] { return !g_seen.empty(); }, 3000)) << "no WM_MOUSEMOVE";
    EXPECT_EQ(g_seen.back().message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(g_seen.back().x, 120);
    EXPECT_EQ(g_seen.back().y, 30);

    CURSORINFO cursor = {};
    cursor.cbSize = sizeof cursor;
    ASSERT_TRUE(GetCursorInfo(&cursor));
    // Handles can be compared because LoadCursorW returns the same shared handle for a system
    // cursor.
    EXPECT_EQ(cursor.hCursor, LoadCursorW(nullptr, IDC_HAND));

    g_seen.clear();
    ASSERT_TRUE(channel.press()) << channel.lastError();
    ASSERT_TRUE(channel.release()) << channel.lastError();
    ASSERT_TRUE(pumpUntil([] {
        for (const SeenMessage& m : g_seen)
            if (m.message == WM_LBUTTONUP)
                return true;
        return false;
    }, 3000)) << "no WM_LBUTTONUP";
    std::vector<UINT> buttons;
    // Moves may arrive between the button messages, so they are left out before the order is
    // checked.
    for (const SeenMessage& m : g_seen)
        if (m.message != WM_MOUSEMOVE)
            buttons.push_back(m.message);
    EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

    // The window goes first, since a class can't be unregistered while a window of it exists.
    DestroyWindow(hwnd);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}
