// The widget gallery program on the real display: started as its own process, photographed
// into <build>/screenshots/gallery.png, then closed like a user closes a window.
#include "tests/screen/ScreenChannel.h"
#include "tests/screen/Screenshot.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The build folder as the program sees it: the channel's parent.
std::wstring buildFolder()
{
    const std::wstring channel = ScreenChannel::folder();
    const size_t slash = channel.find_last_of(L"\\/");
    return channel.substr(0, slash == std::wstring::npos ? 0 : slash + 1);
}

bool isBlack(uint32_t argb)
{
    return (argb & 0x00FFFFFF) == 0;
}

} // namespace

TEST(GalleryOnScreenTest, TheGalleryWindowShowsItsWidgetsAndClosesWhenAsked)
{
    ScreenChannel channel;
    ASSERT_TRUE(channel.move(1010, 760)) << channel.lastError(); // out of the window's way
    std::wstring program = buildFolder() + L"sandbox-bin\\lu-gallery.exe";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << "cannot start " << std::string(program.begin(), program.end()) << ", error " << GetLastError();
    CloseHandle(process.hThread);

    HWND window = nullptr;
    const bool shown = pumpUntil(
        [&] {
            window = FindWindowW(nullptr, L"Widget gallery");
            return window && IsWindowVisible(window);
        },
        15000);
    if (shown) {
        // Its first paints and the hover fade of nothing at all settle.
        pumpFor(1500);
        std::wstring path;
        EXPECT_TRUE(channel.screenshot(L"gallery", &path)) << channel.lastError();
        Screenshot shot;
        ASSERT_TRUE(shot.load(path));
        RECT rc = {};
        GetWindowRect(window, &rc);
        // Inside the window most pixels are drawn; outside lies the black root.
        int drawn = 0, total = 0;
        for (int y = rc.top + 12; y < rc.bottom - 12 && y < shot.height(); y += 4) {
            for (int x = rc.left + 12; x < rc.right - 12 && x < shot.width(); x += 4) {
                ++total;
                drawn += isBlack(shot.pixel(x, y)) ? 0 : 1;
            }
        }
        EXPECT_GT(total, 0);
        EXPECT_GT(drawn, total * 9 / 10) << drawn << " of " << total;
        EXPECT_TRUE(isBlack(shot.pixel(shot.width() - 2, shot.height() - 2)));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    const DWORD ended = WaitForSingleObject(process.hProcess, 10000);
    if (ended != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(shown) << "the gallery window never appeared";
    EXPECT_EQ(ended, WAIT_OBJECT_0) << "the gallery did not end when its window closed";
    EXPECT_EQ(exitCode, 0u);
}
