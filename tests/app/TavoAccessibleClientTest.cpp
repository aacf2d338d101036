#include "TavoWindowTestSupport.h"

#include "app/TavoMainWindow.h"
#include "app/TavoPromptWindow.h"
#include "app/TavoUninstallUI.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"

#include <cstdio>
#include <functional>
#include <string>

// The uninstaller's windows read and operated from another process: the framework's
// accessibility client (window_tests.exe in client mode) walks the window, presses its
// "确定" through accDoDefaultAction and reports the events of what the test changes next.
namespace {

std::wstring clientProgram()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    path = path.substr(0, path.find_last_of(L"\\/"));
    path = path.substr(0, path.find_last_of(L"\\/"));
    return path + L"\\gui\\window\\window_tests.exe";
}

std::wstring eventName(DWORD pid, const wchar_t* what)
{
    return L"Local\\LuAccessibleClient-" + std::to_wstring(pid) + L"-" + what;
}

bool pumpUntilSignalled(HANDLE handle, DWORD bound)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < bound) {
        if (MsgWaitForMultipleObjects(1, &handle, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0)
            return true;
        drainWindowMessages();
    }
    return false;
}

std::string utf8(const wchar_t* s)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, s, -1, &out[0], n, nullptr, nullptr);
    return out;
}

// Runs the client against the window; change() runs once the client has walked it.
std::string runClient(HWND hwnd, const std::function<void()>& change, const wchar_t* keptAs)
{
    const DWORD pid = GetCurrentProcessId();
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName(pid, L"ready").c_str());
    HANDLE changed = CreateEventW(nullptr, TRUE, FALSE, eventName(pid, L"changed").c_str());
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring out = std::wstring(temp) + L"tavo-accessible-client-" + std::to_wstring(pid) + L".txt";
    DeleteFileW(out.c_str());
    wchar_t handleText[32];
    swprintf(handleText, 32, L"%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_WINDOW", handleText);
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_PARENT", std::to_wstring(pid).c_str());
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_OUT", out.c_str());
    std::wstring commandLine = L"\"" + clientProgram()
        + L"\" --gtest_filter=LuAccessibleClientProcess.DISABLED_Client --gtest_also_run_disabled_tests";
    STARTUPINFOW startup = { sizeof(startup) };
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_WINDOW", nullptr);
    std::string report;
    if (started) {
        if (pumpUntilSignalled(ready, 20000)) {
            change();
            drainWindowMessages();
            Sleep(50);
            drainWindowMessages();
            SetEvent(changed);
        }
        if (!pumpUntilSignalled(process.hProcess, 20000))
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (FILE* file = _wfopen(out.c_str(), L"rb")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
                report.append(buffer, n);
            std::fclose(file);
        }
        DeleteFileW(out.c_str());
    }
    CloseHandle(ready);
    CloseHandle(changed);
    CreateDirectoryW(L"y:\\screenshots", nullptr);
    if (FILE* kept = _wfopen((std::wstring(L"y:\\screenshots\\") + keptAs).c_str(), L"wb")) {
        std::fwrite(report.data(), 1, report.size(), kept);
        std::fclose(kept);
    }
    return report;
}

class TavoAccessibleClientTest : public TavoWindowTest {
protected:
    void SetUp() override
    {
        TavoWindowTest::SetUp();
        if (GetFileAttributesW(clientProgram().c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "the client program window_tests.exe is not built";
    }
};

TEST_F(TavoAccessibleClientTest, PromptReadOkPressedAndRunningPageHeard)
{
    auto* prompt = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
    ASSERT_NE(prompt, nullptr);
    showWindow(prompt);
    HWND hwnd = prompt->nativeHandle();
    const std::string report = runClient(
        hwnd, [&] { PostMessageW(hwnd, WM_TAVO_RUNNING, 0, 0); }, L"accessible-client-prompt.txt");

    const std::string expected[] = {
        "tree (AccessibleObjectFromWindow ok)\n",
        utf8(L"SORVEL \u5378\u8f7d | 10 | 0x140000 | "),
        utf8(L"  \u5173\u95ed | 43 | 0x100000 | "),
        utf8(L"  \u53d6\u6d88 | 43 | 0x100000 | \u53d6\u6d88 | "),
        utf8(L"  \u786e\u5b9a | 43 | 0x100000 | \u786e\u5b9a | "),
        utf8(L"\u786e\u5b9a\u5378\u8f7dVelora\u5417\uff1f | 41 | "),
        "accDoDefaultAction on OK: S_OK\n",
        // OK hid the prompt; the running page comes up as a new dialog.
        "DIALOGSTART -4: " + utf8(L"SORVEL \u5378\u8f7d | 10 | 0x140000 |"),
    };
    for (const std::string& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- report:\n" << report;
    EXPECT_EQ(report.find("NoNameWidget"), std::string::npos) << report;
    delete prompt;
}

TEST_F(TavoAccessibleClientTest, ProgressWindowReadAndItsFinishHeard)
{
    auto* window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
    ASSERT_NE(window, nullptr);
    showWindow(window);
    HWND hwnd = window->nativeHandle();
    const std::string report = runClient(
        hwnd, [&] { PostMessageW(hwnd, WM_TAVO_FINISHED, 0, 0); }, L"accessible-client-progress.txt");

    const std::string expected[] = {
        "tree (AccessibleObjectFromWindow ok)\n",
        utf8(L"\u6b63\u5728\u5378\u8f7dVelora | 41 | 0x0 | "),
        utf8(L"\u5173\u95ed | 43 | 0x100001 | "),
        // The sure button is hidden while the cleaner works.
        "accDoDefaultAction on OK: not found\n",
        "NAMECHANGE " + std::to_string(window->statusText()->itemId()) + ": " + utf8(L"\u5df2\u6210\u529f\u5378\u8f7dVelora | 41 |"),
        "SHOW " + std::to_string(window->sureButton()->itemId()) + ": " + utf8(L"\u786e\u5b9a | 43 | 0x100000 |"),
        "STATECHANGE " + std::to_string(window->closeButton()->itemId()) + ": " + utf8(L"\u5173\u95ed | 43 | 0x100000 |"),
        "HIDE " + std::to_string(window->progressBar()->itemId()) + ": ",
    };
    for (const std::string& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- report:\n" << report;
    EXPECT_EQ(report.find("NoNameWidget"), std::string::npos) << report;
    delete window;
}

} // namespace
