#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <string>

// Small helpers over the Windows calls that several workers share.
namespace TavoSystem {

// The running executable's full path, never truncated.
std::wstring modulePath();
// Case-insensitive UTF-16 comparison: units over the shorter length, then the lengths.
bool equalsIgnoreCase(const std::wstring& a, const std::wstring& b);
// Calls visit for every process of a snapshot; stops early when visit returns false.
void forEachProcess(const std::function<bool(const PROCESSENTRY32W&)>& visit);
// Full path of a process's first module, or empty when it cannot be read.
std::wstring firstModulePath(DWORD processId);
// The part of a path up to and including its last backslash.
std::wstring folderOf(const std::wstring& path);

}
