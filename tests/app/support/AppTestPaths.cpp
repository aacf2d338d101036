/*
 * Locates the built programs relative to the running test executable and gives tests disposable
 * folders, files and processes. The program paths are built on buildRoot(), and freshScratch()
 * relies on removeTree() to clear old content before it creates the folder again. A handle from
 * startProgram() belongs to the caller until terminate() closes it.
 */
#include "tests/app/support/AppTestPaths.h"

#include "sandbox/VeloraSandbox.h"

#include <tlhelp32.h>

namespace AppTestPaths {

namespace {

// Resolves "." and ".." segments textually, so the path need not exist.
std::wstring fullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 4] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    return full;
}

} // namespace

std::wstring buildRoot()
{
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring dir = self;
    // Keeps the trailing separator, so the relative part can be appended directly:
    // y:\b\tests\t.exe becomes y:\b\tests\.
    dir.erase(dir.find_last_of(L"\\/") + 1);
    std::wstring root = dir + BUILD_ROOT_FROM_TESTS + L"\\";
    for (auto& c : root)
        c = c == L'/' ? L'\\' : c;
    return fullPath(root);
}

std::wstring uninstallExe() { return buildRoot() + L"app\\uninstall.exe"; }
std::wstring velcastExe() { return buildRoot() + L"sandbox-bin\\velcast.exe"; }

bool exists(const std::wstring& path)
{
    // True for folders as well as files.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring entry = folder + L"\\" + name;
            // A read-only attribute would make the deletion below fail.
            SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
            // Only real folders are descended into. A folder link is removed as an entry itself,
            // which leaves its target's content alone.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                removeTree(entry);
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveDirectoryW(entry.c_str());
            } else {
                DeleteFileW(entry.c_str());
            }
        } while (FindNextFileW(find, &found));
        // The search handle keeps the folder in use, so it must be closed before the folder itself
        // can go.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring freshScratch(const std::wstring& name)
{
    std::wstring folder = L"z:\\" + name;
    removeTree(folder);
    std::wstring partial;
    // Creates each level in turn, because CreateDirectoryW makes only the last one. For z:\a\b the
    // prefixes are z: (skipped, two characters), z:\a and z:\a\b; running i up to size() covers
    // the last.
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == L'\\') {
            partial = folder.substr(0, i);
            if (partial.size() > 2)
                CreateDirectoryW(partial.c_str(), nullptr);
        }
    }
    return folder;
}

void writeFile(const std::wstring& path, const std::string& text)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(h);
}

HANDLE startProgram(const std::wstring& exe, const std::wstring& params, const std::wstring& currentFolder)
{
    // CreateProcessW may modify the command line, so it needs this writable string. The quotes
    // keep a path with spaces together as the first argument.
    std::wstring commandLine = L"\"" + exe + L"\"" + (params.empty() ? L"" : L" " + params);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

void terminate(HANDLE process)
{
    if (!process)
        return;
    TerminateProcess(process, 0);
    // Termination is asynchronous; waiting up to five seconds lets the process end before the
    // caller goes on.
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
}

bool isRunning(const std::wstring& exeName, const std::wstring& path)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless dwSize is set.
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, exeName.c_str()) != 0)
            continue;
        // Several processes can share a name, so a differing path leaves found false and the
        // search continues.
        found = path.empty() || _wcsicmp(VeloraSandbox::modulePathOf(entry.th32ProcessID).c_str(), path.c_str()) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

}
