// Start-up: from process start to the first frame of the prompt window on screen, through the
// built uninstall.exe with no options, against a bare program (startup/bare_frame.cpp, none of
// the framework) that starts GDI+, creates a layered 538x342 window and paints one frame with
// text. Both are started, watched and closed the same way, alternately, in the same run.
//   startup_bench.exe [ROUNDS]   (the programs are found from the bench's own place)
// A frame counts as done when the process's window is visible, its update region is empty
// (its WM_PAINT began) and a message sent to it returns (that WM_PAINT, with its layered
// update, has ended). The uninstaller runs from a copy in the scratch folder: its prompt is
// closed unanswered, so it deletes nothing, and a copy could only ever reach its own folder.
#include "BenchClock.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findShown(HWND hwnd, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != search->processId || !IsWindowVisible(hwnd))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// Seconds from CreateProcess to the first frame of the program's window, or a negative value
// when no frame came within the bound. The program is closed afterwards.
double timeFirstFrame(const std::wstring& exe, const std::wstring& arguments, SIZE* windowSize = nullptr)
{
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    const double start = benchSeconds();
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    double seconds = -1;
    HWND shown = nullptr;
    while (benchSeconds() - start < 30) {
        Search search = {pi.dwProcessId, nullptr};
        EnumWindows(findShown, LPARAM(&search));
        if (search.found && !GetUpdateRect(search.found, nullptr, FALSE)) {
            DWORD_PTR ignored = 0;
            if (SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored)) {
                seconds = benchSeconds() - start;
                shown = search.found;
                break;
            }
        }
        if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    if (shown) {
        RECT rc = {};
        GetWindowRect(shown, &rc);
        if (windowSize)
            *windowSize = SIZE{rc.right - rc.left, rc.bottom - rc.top};
        PostMessageW(shown, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return seconds;
}

// A path beside this program's folder ("..\\app\\uninstall.exe"), made absolute.
std::wstring besideBench(const std::wstring& relative)
{
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring path = self;
    path.erase(path.find_last_of(L'\\') + 1);
    wchar_t full[MAX_PATH * 2] = {};
    GetFullPathNameW((path + relative).c_str(), MAX_PATH * 2, full, nullptr);
    return full;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::wstring bareFrame = besideBench(L"startup\\bare_frame.exe");
    // The scratch drive z: of the build's prefix.
    const std::wstring folder = L"z:\\startup-bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring product = folder + L"\\uninstall.exe";
    if (!CopyFileW(besideBench(L"..\\app\\uninstall.exe").c_str(), product.c_str(), FALSE)) {
        std::printf("cannot copy uninstall.exe to %ls\n", product.c_str());
        return 1;
    }
    // One unmeasured run of each: the first start of a program also loads Wine's own files.
    timeFirstFrame(bareFrame, L"");
    timeFirstFrame(product, L"");
    std::vector<double> bare, prompt;
    SIZE bareSize = {}, promptSize = {};
    for (int r = 0; r < rounds; ++r) {
        bare.push_back(timeFirstFrame(bareFrame, L"", &bareSize));
        prompt.push_back(timeFirstFrame(product, L"", &promptSize));
    }
    DeleteFileW(product.c_str());
    RemoveDirectoryW(folder.c_str());
    for (double seconds : bare)
        if (seconds < 0) {
            std::printf("the bare program showed no frame within 30 s\n");
            return 1;
        }
    for (double seconds : prompt)
        if (seconds < 0) {
            std::printf("uninstall.exe showed no prompt frame within 30 s\n");
            return 1;
        }
    const double b = benchMedian(bare), p = benchMedian(prompt);
    std::printf("start to first frame, median of %d: bare %.1f ms (%ldx%ld window), uninstall.exe prompt %.1f ms "
                "(%ldx%ld window)\n",
                rounds, b * 1000, bareSize.cx, bareSize.cy, p * 1000, promptSize.cx, promptSize.cy);
    std::printf("ratio prompt/bare: %.2f (target at most 1.5)\n", p / b);
    return 0;
}
