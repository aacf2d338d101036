// The start-up benchmark's bare program: GDI+, one layered 538x342 window, one frame with
// text, then messages until it is closed. None of the framework, on purpose.
#include <windows.h>
// Lean Windows headers leave out what GDI+ needs.
#include <objidl.h>
#include <gdiplus.h>

namespace {

constexpr int kWidth = 538, kHeight = 342;

// The bare program: one layered window, one frame, then messages until it is closed.
LRESULT CALLBACK bareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint empties the update region, so from here on a watcher sees nothing left to
        // paint. A message sent from another process still waits until this handler returns, after
        // the layered update.
        BeginPaint(hwnd, &ps);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kWidth;
        // The negative height makes the bitmap top-down, so its first row is the top of the
        // window.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, dib);
        {
            // The inner block destroys the GDI+ objects before the bitmap is handed to the window
            // and the memory DC is deleted. A Graphics that outlived its DC would be left on a
            // dead handle.
            Gdiplus::Graphics graphics(memory);
            // Alpha 255 over the whole area makes the frame opaque; with ULW_ALPHA, pixels left at
            // alpha 0 would show the desktop through.
            Gdiplus::SolidBrush background(Gdiplus::Color(255, 255, 255, 255));
            graphics.FillRectangle(&background, 0, 0, kWidth, kHeight);
            Gdiplus::FontFamily family(L"Microsoft YaHei");
            Gdiplus::Font font(&family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
            Gdiplus::SolidBrush ink(Gdiplus::Color(255, 51, 51, 51));
            graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            graphics.DrawString(L"\u6b63\u5728\u5378\u8f7d Velora", -1, &font, Gdiplus::PointF(40, 200), &ink);
        }
        RECT rc;
        // The layered update takes a position as well as a size, so passing the current corner
        // keeps the window where it is.
        GetWindowRect(hwnd, &rc);
        POINT position = {rc.left, rc.top}, source = {0, 0};
        SIZE size = {kWidth, kHeight};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(hwnd, screen, &position, &size, memory, &source, 0, &blend, ULW_ALPHA);
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
        SelectObject(memory, old);
        DeleteObject(dib);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    // WM_CLOSE ends up here too: the default handling destroys the window, which brings WM_DESTROY
    // and ends the message loop.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = bareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BareFrame";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centred in the work area: for one of 1920 x 1040 at (0, 0), the corner is (691, 349).
    HWND hwnd = CreateWindowExW(WS_EX_LAYERED, wc.lpszClassName, L"bare frame", WS_POPUP,
                                work.left + (work.right - work.left - kWidth) / 2,
                                work.top + (work.bottom - work.top - kHeight) / 2, kWidth, kHeight, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG msg;
    // Zero means WM_QUIT and -1 an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

