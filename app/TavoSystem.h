#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <string>

// Small helpers over the Windows calls that several workers share.
namespace TavoSystem {

// The running executable's full path, never truncated.
std::wstring modulePath();
// Equal ignoring case the way the file system folds names (ordinal, not locale dependent).
bool equalsIgnoreCase(const std::wstring& a, const std::wstring& b);
// Calls visit for every process of a snapshot; stops early when visit returns false.
void forEachProcess(const std::function<bool(const PROCESSENTRY32W&)>& visit);
// Full path of a process's executable, or empty when it cannot be read. Asks the process with
// limited query rights first: a 32-bit caller cannot snapshot a 64-bit process's modules.
std::wstring imagePath(DWORD processId);
// Full path of a process's first module by module snapshot, or empty.
std::wstring firstModulePath(DWORD processId);
// The part of a path up to and including its last backslash.
std::wstring folderOf(const std::wstring& path);

}
