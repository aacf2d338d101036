#pragma once

#include <windows.h>

#include <string>

// Starts exePath with params as its whole command line; with isWait, waits up to 10 s.
void runExeFile(const std::wstring& exePath, const std::wstring& params, bool isWait, DWORD creationFlags);
