/*
 * Launches a program without a shell, logs the attempt and any failure, and can wait a limited
 * time; the caller gets no result back.
 */
#include "app/TavoRunExe.h"

#include "base/SetupLog.h"

#include <vector>

void runExeFile(const std::wstring& exePath, const std::wstring& params, bool isWait, DWORD creationFlags)
{
    // Process creation may write into its command line.
    std::vector<wchar_t> commandLine(4096, L'\0');
    // Copies at most 4095 characters, so the last zero of the buffer always ends the string.
    params.copy(commandLine.data(), commandLine.size() - 1);

    logPrint(L"runExeFile, CreateProcess %s, params is %s, isWait: %d .", exePath.c_str(), params.c_str(),
             isWait ? 1 : 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, creationFlags, nullptr,
                        nullptr, &startup, &process)) {
        logPrint(L"runExeFile,Error in CreateProcess %s, last error is %d.", exePath.c_str(), int(GetLastError()));
        return;
    }
    // A timeout is only logged; the process goes on running.
    if (isWait && WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT)
        logPrint(L"runExeFile, WaitForSingleObject timeout.");
    // Closing the handles does not end the process.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}
