// The interactive uninstall through the built uninstall.exe on a real display: the test clicks
// with the X pointer, reads the windows from screenshots and their native geometry, and checks
// the log, files, registry entries and shortcuts. Run by tests/screen/screen-test.sh.
#include "sandbox/VeloraSandbox.h"
#include "tests/accessible-client/AccessibleClientRun.h"
#include "tests/accessible-client/Utf8.h"
#include "tests/app/support/AppTestPaths.h"
#include "tests/app/support/LogMark.h"
#include "tests/screen/ScreenChannel.h"
#include "tests/screen/Screenshot.h"

#include "gui/window/LuApplication.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

using namespace AppTestPaths;

namespace {

const wchar_t* const kPromptTitle = L"SORVEL \u5378\u8f7d";
const wchar_t* const kProgressTitle = L"Sorvel \u5378\u8f7d";

bool keyExists(const wchar_t* key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

bool valueExists(const wchar_t* key, const wchar_t* name)
{
    return RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void removeProductTraces()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, VeloraSandbox::RunKey, L"Velora");
    RegDeleteTreeW(HKEY_CURRENT_USER, VeloraSandbox::ProductKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, VeloraSandbox::UninstallKey);
    for (const auto& file : VeloraSandbox::shortcutPaths())
        DeleteFileW(file.c_str());
    removeTree(VeloraSandbox::programGroup());
}

// A visible top-level window with this title, or none.
HWND visibleWindow(const wchar_t* title)
{
    HWND hwnd = FindWindowW(nullptr, title);
    return hwnd && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

RECT rectOf(HWND hwnd)
{
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// The uninstall.exe that runs from below the folder (the staged copy), opened to wait on.
HANDLE openUninstallerBelow(const std::wstring& folder)
{
    HANDLE found = nullptr;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {sizeof(entry)};
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok && !found; ok = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, L"uninstall.exe") != 0)
            continue;
        std::wstring path = VeloraSandbox::modulePathOf(entry.th32ProcessID);
        if (_wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0)
            found = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                                entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

std::wstring stagingFolder()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE);
    return std::wstring(folder) + L"\\kestrin\\velcast\\setup\\uninstall";
}

DWORD exitCodeAfter(HANDLE process, DWORD limitMs)
{
    if (!pumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, int(limitMs)))
        return DWORD(-2);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process, &code);
    return code;
}

class UninstallScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        removeProductTraces();
    }
    void TearDown() override
    {
        for (HANDLE p : m_started)
            terminate(p);
        VeloraSandbox::waitForUninstallers(20000);
        removeProductTraces();
        CoUninitialize();
    }

    std::wstring installAll(const std::wstring& name)
    {
        const std::wstring folder = freshScratch(name);
        VeloraSandbox product(folder);
        EXPECT_TRUE(product.installFiles(velcastExe(), uninstallExe()));
        EXPECT_TRUE(product.installRegistry());
        EXPECT_TRUE(product.installShortcuts());
        return folder;
    }

    HANDLE start(const std::wstring& exe, const std::wstring& params)
    {
        HANDLE p = startProgram(exe, params);
        EXPECT_NE(p, nullptr);
        if (p)
            m_started.push_back(p);
        return p;
    }

    // Waits for the window and its first frames.
    HWND waitForWindow(const wchar_t* title, int width, int height)
    {
        HWND hwnd = nullptr;
        pumpUntil([&] {
            hwnd = visibleWindow(title);
            if (!hwnd)
                return false;
            RECT rc = rectOf(hwnd);
            return rc.right - rc.left == width && rc.bottom - rc.top == height;
        }, 20000);
        pumpFor(400);
        return hwnd;
    }

    void click(HWND hwnd, int x, int y)
    {
        // A window that a background process started is not active under X without a window
        // manager, and its first click only activates it.
        SetForegroundWindow(hwnd);
        pumpFor(100);
        RECT rc = rectOf(hwnd);
        // Into the window first, so that the button sees the pointer arrive.
        ASSERT_TRUE(channel.move(rc.left + x - 6, rc.top + y - 6)) << channel.lastError();
        pumpFor(100);
        ASSERT_TRUE(channel.move(rc.left + x, rc.top + y)) << channel.lastError();
        pumpFor(150);
        ASSERT_TRUE(channel.press()) << channel.lastError();
        pumpFor(80);
        ASSERT_TRUE(channel.release()) << channel.lastError();
        pumpFor(150);
    }

    // Brings the window to the front and waits until it is the active one, so that the first key
    // is not spent on activating it. Without a window manager the X keyboard focus stays with the
    // window under the pointer, so the pointer rests on the window's middle, clear of its buttons.
    void activate(HWND hwnd)
    {
        SetForegroundWindow(hwnd);
        EXPECT_TRUE(pumpUntil([&] { return GetForegroundWindow() == hwnd; }, 3000)) << "the window is active";
        const RECT rc = rectOf(hwnd);
        ASSERT_TRUE(channel.move((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)) << channel.lastError();
        pumpFor(150);
    }

    void pressKey(const std::wstring& keys)
    {
        ASSERT_TRUE(channel.key(keys)) << channel.lastError();
        pumpFor(150);
    }

    Screenshot shot(const std::wstring& name)
    {
        // The pointer stays off the windows, so that no hover picture changes what is compared.
        channel.move(2, 2);
        pumpFor(300);
        std::wstring path;
        Screenshot image;
        EXPECT_TRUE(channel.screenshot(name, &path)) << channel.lastError();
        EXPECT_TRUE(image.load(path));
        return image;
    }

    // Pixels that differ between two shots inside a window-relative area.
    static int differing(const Screenshot& a, const Screenshot& b, const RECT& window, int x, int y, int w, int h)
    {
        int count = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int px = window.left + x + i;
                const int py = window.top + y + j;
                if (px < 0 || py < 0 || px >= a.width() || py >= a.height() || px >= b.width() || py >= b.height())
                    continue;
                if (a.pixel(px, py) != b.pixel(px, py))
                    ++count;
            }
        return count;
    }

    static void expectCentred(const RECT& rc)
    {
        RECT work = {};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_NEAR(rc.left, work.left + (work.right - work.left - (rc.right - rc.left)) / 2, 1);
        EXPECT_NEAR(rc.top, work.top + (work.bottom - work.top - (rc.bottom - rc.top)) / 2, 1);
    }

    void expectProductInPlace(const std::wstring& folder)
    {
        EXPECT_TRUE(exists(folder + L"\\velcast.exe"));
        EXPECT_TRUE(valueExists(VeloraSandbox::RunKey, L"Velora"));
        EXPECT_TRUE(keyExists(VeloraSandbox::ProductKey));
        EXPECT_TRUE(keyExists(VeloraSandbox::UninstallKey));
        for (const auto& file : VeloraSandbox::shortcutPaths())
            EXPECT_TRUE(exists(file));
    }

    void expectProductGone(const std::wstring& folder)
    {
        EXPECT_FALSE(exists(folder));
        EXPECT_FALSE(valueExists(VeloraSandbox::RunKey, L"Velora"));
        EXPECT_FALSE(keyExists(VeloraSandbox::ProductKey));
        EXPECT_FALSE(keyExists(VeloraSandbox::UninstallKey));
        for (const auto& file : VeloraSandbox::shortcutPaths())
            EXPECT_FALSE(exists(file));
    }

    ScreenChannel channel;
    std::vector<HANDLE> m_started;
};

// Window positions (scene coordinates, the 8-pixel shadow included) of the prompt's buttons.
constexpr int kOkX = 78 + 45, kOkY = 158 + 15;
constexpr int kCancelX = 188 + 45, kCancelY = kOkY;
constexpr int kPromptCloseX = 324 + 8, kPromptCloseY = 26;
// The progress window's sure button and status text.
constexpr int kSureX = 218 + 45, kSureY = 260 + 15;

TEST_F(UninstallScreen, CancelOrCloseEndsTheRunAndDeletesNothing)
{
    struct Case {
        const wchar_t* shot;
        int x, y;
    } cases[] = {{L"prompt-cancel", kCancelX, kCancelY}, {L"prompt-close", kPromptCloseX, kPromptCloseY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shot, c.shot + wcslen(c.shot)));
        const std::wstring folder = installAll(L"scr-cancel\\Velora");
        HANDLE process = start(folder + L"\\uninstall.exe", L"");
        HWND prompt = waitForWindow(kPromptTitle, 356, 216);
        ASSERT_NE(prompt, nullptr);
        expectCentred(rectOf(prompt));
        shot(c.shot);
        click(prompt, c.x, c.y);
        EXPECT_EQ(exitCodeAfter(process, 10000), 0u);
        expectProductInPlace(folder);
        removeProductTraces();
    }
    removeTree(L"z:\\scr-cancel");
}

TEST_F(UninstallScreen, ConfirmRetryProgressAndFinish)
{
    const std::wstring folder = installAll(L"scr-main\\Velora");
    // The sandbox product has a read-only file, which the cleaner leaves (the case below).
    SetFileAttributesW((folder + L"\\read only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    // Enough files for the working window to last a few seconds.
    CreateDirectoryW((folder + L"\\data").c_str(), nullptr);
    for (int i = 0; i < 3000; ++i)
        writeFile(folder + L"\\data\\" + std::to_wstring(i) + L".dat", "x");
    HANDLE product = start(folder + L"\\velcast.exe", L"");
    ASSERT_TRUE(waitFor([&] { return isRunning(L"velcast.exe", folder + L"\\velcast.exe"); }, 10000));
    LogMark log;
    HANDLE first = start(folder + L"\\uninstall.exe", L"");
    HWND prompt = waitForWindow(kPromptTitle, 356, 216);
    ASSERT_NE(prompt, nullptr);
    const RECT confirmRect = rectOf(prompt);
    const Screenshot confirm = shot(L"main-1-confirm");
    click(prompt, kOkX, kOkY);

    // The running page: shown again, 356 x 216 after its resize, with Retry on the OK button.
    ASSERT_TRUE(pumpUntil([&] { return log.has(L"TavoUninstallControl::uninstall, run model is 0."); }, 5000));
    pumpUntil([&] { return !IsWindowVisible(prompt); }, 3000);
    prompt = waitForWindow(kPromptTitle, 356, 216);
    ASSERT_NE(prompt, nullptr);
    const RECT runningRect = rectOf(prompt);
    EXPECT_EQ(runningRect.right - runningRect.left, 356);
    EXPECT_EQ(runningRect.bottom - runningRect.top, 216);
    const Screenshot running = shot(L"main-2-running");
    EXPECT_GT(differing(confirm, running, runningRect, 78, 158, 90, 30), 20) << "the button reads Retry";
    EXPECT_GT(differing(confirm, running, runningRect, 40, 60, 280, 80), 100) << "the running text";
    EXPECT_EQ(confirmRect.left, runningRect.left);

    // Retry while it still runs shows the running page again.
    click(prompt, kOkX, kOkY);
    pumpFor(500);
    prompt = waitForWindow(kPromptTitle, 356, 216);
    ASSERT_NE(prompt, nullptr);

    terminate(product);
    m_started.erase(std::find(m_started.begin(), m_started.end(), product));
    click(prompt, kOkX, kOkY);
    EXPECT_EQ(exitCodeAfter(first, 15000), 0u) << "the prompt closes and its process ends";

    HWND progress = waitForWindow(kProgressTitle, 538, 342);
    ASSERT_NE(progress, nullptr);
    const RECT progressRect = rectOf(progress);
    EXPECT_EQ(progressRect.right - progressRect.left, 538);
    EXPECT_EQ(progressRect.bottom - progressRect.top, 342);
    expectCentred(progressRect);
    EXPECT_TRUE(log.has(L"-delete -path \"" + folder + L"\""));
    HANDLE staged = openUninstallerBelow(stagingFolder());
    ASSERT_NE(staged, nullptr);
    m_started.push_back(staged);
    const Screenshot working = shot(L"main-3-progress");

    ASSERT_TRUE(pumpUntil([&] { return log.has(L"Clean finish, stop timer."); }, 60000));
    pumpFor(300);
    const Screenshot finished = shot(L"main-4-finished");
    EXPECT_GT(differing(working, finished, progressRect, kSureX - 40, kSureY - 10, 80, 20), 200) << "the sure button";
    EXPECT_GT(differing(working, finished, progressRect, 178, 213, 200, 24), 30) << "the status text";
    EXPECT_FALSE(log.has(L"\u90e8\u5206"));
    click(progress, kSureX, kSureY);
    EXPECT_EQ(exitCodeAfter(staged, 10000), 0u);

    expectProductGone(folder);
    removeTree(L"z:\\scr-main");
}

// A user without a mouse: Escape on the prompt cancels; Tab to OK and Enter uninstall, and Enter
// closes the finished progress window. Tab goes close, Cancel, OK, so a Tab too few would leave
// Enter on Cancel and nothing would be removed.
TEST_F(UninstallScreen, KeysAloneCancelOrUninstall)
{
    {
        SCOPED_TRACE("escape");
        const std::wstring folder = installAll(L"scr-keys-escape\\Velora");
        HANDLE process = start(folder + L"\\uninstall.exe", L"");
        HWND prompt = waitForWindow(kPromptTitle, 356, 216);
        ASSERT_NE(prompt, nullptr);
        activate(prompt);
        pressKey(L"Escape");
        EXPECT_EQ(exitCodeAfter(process, 10000), 0u);
        expectProductInPlace(folder);
        removeProductTraces();
        removeTree(L"z:\\scr-keys-escape");
    }

    SCOPED_TRACE("tab and enter");
    const std::wstring folder = installAll(L"scr-keys\\Velora");
    SetFileAttributesW((folder + L"\\read only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    LogMark log;
    HANDLE first = start(folder + L"\\uninstall.exe", L"");
    HWND prompt = waitForWindow(kPromptTitle, 356, 216);
    ASSERT_NE(prompt, nullptr);
    const RECT promptRect = rectOf(prompt);
    const Screenshot before = shot(L"keys-1-prompt");
    activate(prompt);
    for (int i = 0; i < 3; ++i)
        pressKey(L"Tab");
    const Screenshot focused = shot(L"keys-2-ok-focused");
    EXPECT_GT(differing(before, focused, promptRect, kOkX - 45, kOkY - 15, 90, 30), 20) << "OK shows the focus";
    activate(prompt);
    pressKey(L"Return");
    EXPECT_EQ(exitCodeAfter(first, 15000), 0u) << "the prompt closes and its process ends";

    HWND progress = waitForWindow(kProgressTitle, 538, 342);
    ASSERT_NE(progress, nullptr);
    HANDLE staged = openUninstallerBelow(stagingFolder());
    ASSERT_NE(staged, nullptr);
    m_started.push_back(staged);
    ASSERT_TRUE(pumpUntil([&] { return log.has(L"Clean finish, stop timer."); }, 60000));
    pumpFor(300);
    shot(L"keys-3-finished");
    activate(progress);
    pressKey(L"Return");
    EXPECT_EQ(exitCodeAfter(staged, 10000), 0u) << "Enter closes the finished window";

    expectProductGone(folder);
    removeTree(L"z:\\scr-keys");
}

// Whether the report holds these parts in this order.
::testing::AssertionResult inOrder(const std::string& report, const std::vector<std::string>& parts)
{
    size_t at = 0;
    for (const std::string& part : parts) {
        const size_t found = report.find(part, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: " << part << "\n--- report:\n" << report;
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A screen reader in its own process follows what the keys do on the real display, and its
// default action on "确定" goes on exactly as a click does.
TEST_F(UninstallScreen, AScreenReaderHearsTheKeysAndPressesOk)
{
    {
        SCOPED_TRACE("keys heard");
        const std::wstring folder = installAll(L"scr-reader-keys\\Velora");
        HANDLE process = start(folder + L"\\uninstall.exe", L"");
        HWND prompt = waitForWindow(kPromptTitle, 356, 216);
        ASSERT_NE(prompt, nullptr);
        AccessibleClientRun reader;
        AccessibleClientRun::Options options;
        options.title = kPromptTitle;
        ASSERT_TRUE(reader.start(options));
        ASSERT_TRUE(reader.waitUntilReady());
        activate(prompt);
        // Close, Cancel, OK, back to Cancel; Space then presses the focused Cancel, once the
        // reader has read the four objects (a loaded machine may keep it behind the keys).
        for (const wchar_t* keys : {L"Tab", L"Tab", L"Tab", L"shift+Tab"})
            pressKey(keys);
        EXPECT_TRUE(pumpUntil([&] { return occurrences(reader.reportSoFar(), "\nFOCUS ") >= 4; }, 15000))
            << reader.reportSoFar();
        pressKey(L"space");
        EXPECT_EQ(exitCodeAfter(process, 10000), 0u);
        expectProductInPlace(folder);
        const std::string report = reader.finish(L"accessible-screen-prompt-keys.txt");
        EXPECT_TRUE(inOrder(report, {"tree (AccessibleObjectFromWindow ok)\n", toUtf8(L"SORVEL \u5378\u8f7d | 10 | "),
                                     toUtf8(L"  \u5173\u95ed | 43 | 0x100000 | "),
                                     toUtf8(L"  \u53d6\u6d88 | 43 | 0x100000 | \u53d6\u6d88 | "),
                                     toUtf8(L"  \u786e\u5b9a | 43 | 0x100000 | \u786e\u5b9a | "), "events\n"}));
        // Each object is read when its event is heard, maybe after the next key: names only.
        EXPECT_TRUE(inOrder(report, {"events\n", "FOCUS ", toUtf8(L": \u5173\u95ed | 43 | "), "FOCUS ",
                                     toUtf8(L": \u53d6\u6d88 | 43 | "), "FOCUS ", toUtf8(L": \u786e\u5b9a | 43 | "),
                                     "FOCUS ", toUtf8(L": \u53d6\u6d88 | 43 | ")}));
        EXPECT_EQ(report.find("NoNameWidget"), std::string::npos) << report;
        removeProductTraces();
        removeTree(L"z:\\scr-reader-keys");
    }

    SCOPED_TRACE("default action");
    const std::wstring folder = installAll(L"scr-reader\\Velora");
    SetFileAttributesW((folder + L"\\read only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    // Enough files for the progress window to be read while it works.
    CreateDirectoryW((folder + L"\\data").c_str(), nullptr);
    for (int i = 0; i < 3000; ++i)
        writeFile(folder + L"\\data\\" + std::to_wstring(i) + L".dat", "x");
    LogMark log;
    HANDLE first = start(folder + L"\\uninstall.exe", L"");
    ASSERT_NE(waitForWindow(kPromptTitle, 356, 216), nullptr);
    {
        AccessibleClientRun reader;
        AccessibleClientRun::Options options;
        options.title = kPromptTitle;
        options.pressOk = true;
        ASSERT_TRUE(reader.start(options));
        EXPECT_TRUE(reader.waitUntilReady());
        EXPECT_EQ(exitCodeAfter(first, 15000), 0u) << "the prompt closes and its process ends";
        const std::string report = reader.finish(L"accessible-screen-prompt-ok.txt");
        EXPECT_NE(report.find("accDoDefaultAction on OK: S_OK\n"), std::string::npos) << report;
    }

    HWND progress = waitForWindow(kProgressTitle, 538, 342);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(log.has(L"-delete -path \"" + folder + L"\""));
    HANDLE staged = openUninstallerBelow(stagingFolder());
    ASSERT_NE(staged, nullptr);
    m_started.push_back(staged);
    AccessibleClientRun reader;
    AccessibleClientRun::Options options;
    options.window = progress;
    options.timeoutMs = 90000;
    ASSERT_TRUE(reader.start(options));
    EXPECT_TRUE(reader.waitUntilReady());
    const bool readWhileWorking = !log.has(L"Clean finish, stop timer.");
    ASSERT_TRUE(pumpUntil([&] { return log.has(L"Clean finish, stop timer."); }, 60000));
    // The finish read before the window goes.
    EXPECT_TRUE(pumpUntil([&] {
        const std::string soFar = reader.reportSoFar();
        return AccessibleClientRun::heard(soFar, "NAMECHANGE ", toUtf8(L": \u5df2\u6210\u529f\u5378\u8f7dVelora"))
            && AccessibleClientRun::heard(soFar, "SHOW ", toUtf8(L": \u786e\u5b9a"));
    }, 15000)) << reader.reportSoFar();
    activate(progress);
    pressKey(L"Escape");
    EXPECT_EQ(exitCodeAfter(staged, 10000), 0u) << "Escape closes the finished window";
    const std::string report = reader.finish(L"accessible-screen-progress.txt");
    EXPECT_TRUE(inOrder(report, {"tree (AccessibleObjectFromWindow ok)\n", toUtf8(L"Sorvel \u5378\u8f7d | 10 | "),
                                 toUtf8(L"\u5173\u95ed | 43 | "), "events\n"}));
    EXPECT_TRUE(readWhileWorking) << "the reader walked the window while the cleaner worked";
    EXPECT_TRUE(inOrder(report, {toUtf8(L"\u6b63\u5728\u5378\u8f7dVelora | 41 | "), "events\n"}));
    // The finish heard: the new status text, and the sure button shown.
    EXPECT_TRUE(inOrder(report, {"events\n", toUtf8(L": \u5df2\u6210\u529f\u5378\u8f7dVelora | 41 |")}));
    EXPECT_TRUE(AccessibleClientRun::heard(report, "SHOW ", toUtf8(L": \u786e\u5b9a | 43 | 0x100000 |"))) << report;
    EXPECT_EQ(report.find("NoNameWidget"), std::string::npos) << report;

    expectProductGone(folder);
    removeTree(L"z:\\scr-reader");
}

// The two runs that must not end as a success: a file the cleaner cannot delete, and a drive
// root the cleaner refuses. Both windows end closable, with different status texts.
TEST_F(UninstallScreen, ARunThatCannotDeleteEverythingSaysSo)
{
    // A success first, as the reference picture of the finished window.
    const std::wstring plain = installAll(L"scr-sound\\plain");
    SetFileAttributesW((plain + L"\\read only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    LogMark plainLog;
    HANDLE plainRun = start(uninstallExe(), L"-delete -path \"" + plain + L"\"");
    HWND window = waitForWindow(kProgressTitle, 538, 342);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return plainLog.has(L"Clean finish, stop timer."); }, 60000));
    const RECT rect = rectOf(window);
    const Screenshot success = shot(L"sound-1-success");
    click(window, kSureX, kSureY);
    EXPECT_EQ(exitCodeAfter(plainRun, 10000), 0u);
    shot(L"sound-1b-after-click");

    // A read-only file stays, and with it the folder.
    const std::wstring kept = installAll(L"scr-sound\\kept");
    writeFile(kept + L"\\locked.dat", "x");
    SetFileAttributesW((kept + L"\\locked.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    LogMark keptLog;
    HANDLE keptRun = start(uninstallExe(), L"-delete -path \"" + kept + L"\"");
    window = waitForWindow(kProgressTitle, 538, 342);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return keptLog.has(L"Clean finish, stop timer."); }, 60000));
    const Screenshot partly = shot(L"sound-2-files-left");
    EXPECT_TRUE(keptLog.has(L"delete file " + kept + L"\\locked.dat fail"));
    EXPECT_GT(differing(success, partly, rect, 100, 205, 330, 30), 50) << "another status text";
    EXPECT_EQ(differing(success, partly, rect, kSureX - 45, kSureY - 15, 90, 30), 0) << "the same sure button";
    click(window, kSureX, kSureY);
    EXPECT_EQ(exitCodeAfter(keptRun, 10000), 0u);
    EXPECT_TRUE(exists(kept + L"\\locked.dat"));
    SetFileAttributesW((kept + L"\\locked.dat").c_str(), FILE_ATTRIBUTE_NORMAL);

    // q: poses as a drive root: refused, and the window still ends closable.
    ASSERT_NE(GetFileAttributesW(L"q:\\"), INVALID_FILE_ATTRIBUTES);
    writeFile(L"q:\\keep.txt", "x");
    RegSetKeyValueW(HKEY_CURRENT_USER, VeloraSandbox::ProductKey, L"InstallPath", REG_SZ, L"x", 4);
    LogMark rootLog;
    HANDLE rootRun = start(uninstallExe(), L"-delete -path q:\\");
    window = waitForWindow(kProgressTitle, 538, 342);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return rootLog.has(L"clean ended without finishing"); }, 30000))
        << "the window learns that the cleaner ended";
    pumpFor(300);
    const Screenshot notCompleted = shot(L"sound-3-not-completed");
    EXPECT_TRUE(rootLog.has(L"refusing protected folder"));
    EXPECT_FALSE(rootLog.has(L"Clean finish, stop timer."));
    EXPECT_GT(differing(success, notCompleted, rect, 100, 205, 330, 30), 50);
    EXPECT_GT(differing(partly, notCompleted, rect, 100, 205, 330, 30), 50);
    // The button is there, in whichever of its pictures (focus shows the hover picture).
    int buttonPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            buttonPixels += (notCompleted.pixel(rect.left + kSureX - 45 + x, rect.top + kSureY - 15 + y) & 0xFF) > 0xC0
                && (notCompleted.pixel(rect.left + kSureX - 45 + x, rect.top + kSureY - 15 + y) & 0xFF0000) < 0x900000;
    EXPECT_GT(buttonPixels, 1000) << "the blue sure button";
    click(window, kSureX, kSureY);
    EXPECT_EQ(exitCodeAfter(rootRun, 10000), 0u);
    EXPECT_TRUE(exists(L"q:\\keep.txt"));
    EXPECT_TRUE(keyExists(VeloraSandbox::ProductKey)) << "registry entries stay";
    DeleteFileW(L"q:\\keep.txt");
    removeTree(L"z:\\scr-sound");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (ScreenChannel::folder().empty()) {
        std::fprintf(stderr, "app screen tests: run through tests/screen/screen-test.sh (needs Xvfb)\n");
        return 1;
    }
    LuApplication application;
    LuApplication::startGraphics(); // the screenshots are read with GDI+
    return RUN_ALL_TESTS();
}
