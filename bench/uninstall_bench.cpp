// Deletion speed of the uninstaller against a bare FindFirstFileW/DeleteFileW/RemoveDirectoryW
// loop, on identical generated trees that uninstall_bench.sh makes; it passes the native
// rm -rf time on, so that one table holds all three.
//   uninstall_bench.exe ROOT UNINSTALLER ROUNDS FILES RM_SECONDS
// ROOT holds loop-N, uninstall-N, inproc-N and logged-N (N = 1..ROUNDS), each a tree of FILES files. Both Wine
// contenders run as programs started the same way, so both pay one process start:
//   uninstall_bench.exe -loop TREE   deletes TREE with the bare loop (-looplog: and logs each file)
#include <windows.h>
#include <shellapi.h>

#include "base/SetupLog.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

bool s_logEachFile = false;

void bareDelete(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L".."))
            continue;
        std::wstring entry = folder + L"\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            bareDelete(entry);
            RemoveDirectoryW(entry.c_str());
        } else if (DeleteFileW(entry.c_str()) && s_logEachFile) {
            logPrint(L"delete file %s success", entry.c_str());
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

double timeProgram(const std::wstring& exe, const std::wstring& params)
{
    std::wstring commandLine = L"\"" + exe + L"\" " + params;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    double start = benchSeconds();
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    double elapsed = benchSeconds() - start;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

double timeInProcess(const std::wstring& tree)
{
    double start = benchSeconds();
    bareDelete(tree);
    RemoveDirectoryW(tree.c_str());
    return benchSeconds() - start;
}

std::wstring selfPath()
{
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    return self;
}

bool gone(const std::wstring& tree)
{
    return GetFileAttributesW(tree.c_str()) == INVALID_FILE_ATTRIBUTES;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 3 && (!wcscmp(argv[1], L"-loop") || !wcscmp(argv[1], L"-looplog"))) {
        s_logEachFile = !wcscmp(argv[1], L"-looplog");
        if (s_logEachFile)
            logSetFileName(L"uninstall_bench.log");
        // Grouped like the uninstaller's per-file lines.
        SetupLog::Batch batch(SetupLog::global());
        bareDelete(argv[2]);
        RemoveDirectoryW(argv[2]);
        return 0;
    }
    if (argc < 6) {
        std::printf("uninstall_bench: run through bench/uninstall_bench.sh, which makes its trees\n");
        return 0;
    }
    const std::wstring root = argv[1];
    const std::wstring exe = argv[2];
    const int rounds = _wtoi(argv[3]);
    const double files = _wtof(argv[4]);
    const double rmSeconds = _wtof(argv[5]);

    // Best of the rounds: these machines are shared and drift from run to run.
    double loop = 1e9;
    double uninstall = 1e9;
    double inProcess = 1e9;
    double logged = 1e9;
    for (int r = 1; r <= rounds; ++r) {
        std::wstring n = std::to_wstring(r);
        double u = timeProgram(exe, L"-silencedelete -path \"" + root + L"\\uninstall-" + n + L"\"");
        double l = timeProgram(selfPath(), L"-loop \"" + root + L"\\loop-" + n + L"\"");
        double p = timeInProcess(root + L"\\inproc-" + n);
        double g = timeProgram(selfPath(), L"-looplog \"" + root + L"\\logged-" + n + L"\"");
        logged = g > 0 && g < logged ? g : logged;
        if (u < 0 || l < 0 || !gone(root + L"\\inproc-" + n) || !gone(root + L"\\uninstall-" + n) || !gone(root + L"\\loop-" + n)) {
            std::printf("round %d: a tree was not deleted completely\n", r);
            return 1;
        }
        std::printf("round %d: uninstall.exe %.3f s, bare loop program %.3f s, bare loop in process %.3f s\n", r, u, l, p);
        inProcess = p < inProcess ? p : inProcess;
        uninstall = u < uninstall ? u : uninstall;
        loop = l < loop ? l : loop;
    }
    std::printf("\n%-34s %10s %12s %8s\n", "contender (best of rounds)", "seconds", "files/s", "ratio");
    std::printf("%-34s %10.3f %12.0f %8.2f\n", "uninstall.exe -silencedelete", uninstall, files / uninstall, uninstall / loop);
    std::printf("%-34s %10.3f %12.0f %8.2f\n", "bare loop program (no log)", loop, files / loop, 1.0);
    std::printf("%-34s %10.3f %12.0f %8.2f\n", "bare loop program + log line/file", logged, files / logged, logged / loop);
    std::printf("%-34s %10.3f %12.0f %8.2f\n", "bare loop, no process start", inProcess, files / inProcess, inProcess / loop);
    if (rmSeconds > 0)
        std::printf("%-34s %10.3f %12.0f %8.2f\n", "rm -rf (native)", rmSeconds, files / rmSeconds, rmSeconds / loop);
    std::printf("\nuninstall.exe / bare loop = %.3f (target at most 1.15; both include one process start)\n",
                uninstall / loop);
    return 0;
}
