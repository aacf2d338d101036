#pragma once

#include <string>

#include <windows.h>

// Runs this test program again with only the given (disabled) tests, extra arguments and
// optionally one extra environment variable; returns its exit code, or -1 when it did not run.
inline int runTestsInChild(const std::wstring& filter, const std::wstring& arguments,
                           const wchar_t* variable = nullptr, const wchar_t* value = nullptr)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter="
        + filter + L" " + arguments;
    std::wstring previous;
    if (variable) {
        wchar_t old[512] = {};
        if (GetEnvironmentVariableW(variable, old, 512))
            previous = old;
        SetEnvironmentVariableW(variable, value);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process);
    if (variable)
        SetEnvironmentVariableW(variable, previous.empty() ? nullptr : previous.c_str());
    if (!started)
        return -1;
    DWORD exitCode = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(exitCode);
}
