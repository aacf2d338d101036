/*
 * Wraps Win32 queries about modules and processes so that callers get plain strings and never hold
 * a handle. A failure comes back as an empty string, or as no visits when the process snapshot
 * cannot be taken. imagePath asks the opened process first and falls back to firstModulePath both
 * when opening and when querying fails.
 */
#include "app/TavoSystem.h"

#include <tlhelp32.h>

#include <vector>

namespace TavoSystem {

std::wstring modulePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return std::wstring();
        // On success the count leaves out the terminator, so a path of 259 characters fits a
        // buffer of 260, and a return of 260 means it was cut.
        if (n < buffer.size())
            return std::wstring(buffer.data(), n);
        // A full buffer may hold a cut path: read again into a larger one.
        buffer.resize(buffer.size() * 2);
    }
}

bool equalsIgnoreCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return true;
    return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_EQUAL;
}

void forEachProcess(const std::function<bool(const PROCESSENTRY32W&)>& visit)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (!visit(entry))
            break;
    }
    CloseHandle(snapshot);
}

std::wstring imagePath(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process) {
        std::vector<wchar_t> buffer(MAX_PATH);
        for (int attempt = 0; attempt < 4; ++attempt) {
            // The call reads the capacity from size and writes the length there, so it is set anew
            // for each of the four tries: 260, 1040, 4160 and 16640 characters.
            DWORD size = DWORD(buffer.size());
            if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) {
                CloseHandle(process);
                return std::wstring(buffer.data(), size);
            }
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
                break;
            buffer.resize(buffer.size() * 4);
        }
        CloseHandle(process);
    }
    return firstModulePath(processId);
}

std::wstring firstModulePath(DWORD processId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return std::wstring();
    MODULEENTRY32W module = {};
    module.dwSize = sizeof(module);
    std::wstring path;
    if (Module32FirstW(snapshot, &module))
        path = module.szExePath;
    CloseHandle(snapshot);
    return path;
}

std::wstring folderOf(const std::wstring& path)
{
    // "C:\App\x.exe" gives "C:\App\", and a name without a backslash gives an empty string.
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}
