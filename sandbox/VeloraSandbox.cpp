/*
 * Builds a product install for the current user (files, HKCU values, shortcuts), describes in text
 * what exists of it, and starts, stops or waits for programs. The install steps do not call one
 * another; within each, results are combined as "call && ok", so a failed part turns the result
 * false but the remaining parts are still made. m_folder, set once by the constructor, is the base
 * of the paths in the install, tree() and report(). Shortcuts are written and read through COM, so
 * the calling thread must have COM initialised before installShortcuts() or report(). The process
 * functions keep no state and work from a fresh system snapshot on each call.
 */
#include "sandbox/VeloraSandbox.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <utility>

// The three keys are relative to HKEY_CURRENT_USER, the root that both writeKey() and
// describeKey() use.
const wchar_t* const VeloraSandbox::RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const VeloraSandbox::ProductKey = L"Software\\kestrin\\velcast";
const wchar_t* const VeloraSandbox::UninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velora1";

namespace {

// Names with spaces and CJK characters, nested folders, an empty folder, a read-only file and a
// second velcast.exe one folder down.
const wchar_t* const Folders[] = {
    L"data files", L"\u6570\u636e", L"\u6570\u636e\\\u65e5\u5fd7", L"plugins", L"plugins\\a", L"plugins\\a\\b",
    L"plugins\\a\\b\\c", L"empty folder", L"bin",
};
// Each file's parent must be listed in Folders, because writeText() does not create folders. None
// of them goes into "empty folder", which has to stay empty.
const wchar_t* const TextFiles[] = {
    L"readme.txt", L"data files\\notes one.txt", L"data files\\notes two.txt", L"\u6570\u636e\\\u914d\u7f6e.ini",
    L"\u6570\u636e\\\u65e5\u5fd7\\\u4eca\u5929.log", L"plugins\\a\\b\\c\\deep.txt", L"bin\\helper.dat",
};
// Kept out of TextFiles because its attribute has to be cleared before the write and set again
// after it.
const wchar_t* const ReadOnlyFile = L"read only.dat";

// Replaces any existing content. The bytes are written without the terminating null, so an empty
// text gives an empty file.
bool writeText(const std::wstring& file, const char* text)
{
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, text, DWORD(strlen(text)), &written, nullptr);
    CloseHandle(h);
    return ok;
}

// REG_SZ data is sized in bytes and includes the terminating null: "kestrin" has 7 characters, so
// (7 + 1) * 2 = 16 bytes are stored.
bool setString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          DWORD((value.size() + 1) * sizeof(wchar_t)))
        == ERROR_SUCCESS;
}

// Opens the key when it is already there, so values not named in the list survive. A value that
// cannot be set does not keep the later ones from being tried.
bool writeKey(const wchar_t* subKey, const std::vector<std::pair<const wchar_t*, std::wstring>>& values)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (const auto& value : values)
        ok = setString(key, value.first, value.second) && ok;
    RegCloseKey(key);
    return ok;
}

// file is the .lnk to write and folder becomes the working directory of the started program. The
// link object is filled through IShellLinkW but saved through its IPersistFile interface; each
// interface holds its own reference and is released separately.
bool makeShortcut(const std::wstring& file, const std::wstring& target, const std::wstring& folder)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(folder.c_str());
    link->SetDescription(L"Velora");
    IPersistFile* persist = nullptr;
    bool ok = false;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        ok = SUCCEEDED(persist->Save(file.c_str(), TRUE));
        persist->Release();
    }
    link->Release();
    return ok;
}

// Gives an empty string when the link cannot be loaded or has no path to return.
std::wstring shortcutTarget(const std::wstring& file)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return std::wstring();
    std::wstring target;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        persist->Release();
    }
    link->Release();
    return target;
}

// True for files and folders alike; a path whose attributes cannot be read counts as absent.
bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// With a value name, shows that value's data; with null, shows only how many values and sub-keys
// the key holds. A key that cannot be opened is reported as missing.
std::wstring describeKey(const wchar_t* subKey, const wchar_t* valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return L"missing";
    std::wstring text;
    if (valueName) {
        wchar_t data[1024] = {};
        // Holds back one character of the zeroed buffer, 2048 - 2 = 2046 bytes, so the text ends
        // in a null even if the stored data has none.
        DWORD size = sizeof(data) - sizeof(wchar_t);
        if (RegQueryValueExW(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS)
            text = std::wstring(L"value ") + valueName + L" = " + data;
        else
            text = std::wstring(L"key present, value ") + valueName + L" missing";
    } else {
        DWORD subKeys = 0;
        DWORD values = 0;
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr);
        text = L"present, " + std::to_wstring(values) + L" values, " + std::to_wstring(subKeys) + L" sub-keys";
    }
    RegCloseKey(key);
    return text;
}

// Case-insensitive test for a path strictly below the folder. The character after the prefix must
// be a separator: with folder C:\Velora (9 characters), C:\Velora2\a.exe has '2' at index 9 and is
// rejected, while C:\velora\a.exe passes. A folder given with a trailing backslash has already
// matched its separator.
bool underFolder(const std::wstring& path, const std::wstring& folder)
{
    // Also rejects the empty path modulePathOf() returns for an unreadable process, and keeps the
    // index folder.size() below in range.
    if (path.size() <= folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (std::towlower(path[i]) != std::towlower(folder[i]))
            return false;
    }
    return path[folder.size()] == L'\\' || folder.back() == L'\\';
}

// Calls visit once for each process in the snapshot; visit has no way to end the walk early, so
// callers that need only one match still see the rest.
template <typename Visit> void forEachProcess(Visit visit)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        visit(entry);
    CloseHandle(snapshot);
}

} // namespace

VeloraSandbox::VeloraSandbox(std::wstring folder) : m_folder(std::move(folder))
{
    while (!m_folder.empty() && m_folder.back() == L'\\')
        m_folder.pop_back();
}

// Can be repeated over an existing install: folders already there are accepted and files are
// overwritten. Programs running from the folder should be stopped first, as Windows refuses to
// overwrite a running executable.
bool VeloraSandbox::installFiles(const std::wstring& velcastExe, const std::wstring& uninstallExe) const
{
    // SHCreateDirectory also makes missing parent folders, but returns an error code when the
    // folder already exists, hence the second test.
    bool ok = SHCreateDirectory(nullptr, m_folder.c_str()) == ERROR_SUCCESS || exists(m_folder);
    // CreateDirectoryW makes one level only, so Folders must list a parent before its children, as
    // plugins before plugins\a.
    for (const wchar_t* folder : Folders)
        ok = (CreateDirectoryW(path(folder).c_str(), nullptr) || exists(path(folder))) && ok;
    for (const wchar_t* file : TextFiles)
        ok = writeText(path(file), "Velora sandbox file\r\n") && ok;
    // On a repeated install the file is still read-only and CREATE_ALWAYS would be denied. The
    // result is ignored because on a first install there is no file yet.
    SetFileAttributesW(path(ReadOnlyFile).c_str(), FILE_ATTRIBUTE_NORMAL);
    ok = writeText(path(ReadOnlyFile), "read-only\r\n") && ok;
    ok = SetFileAttributesW(path(ReadOnlyFile).c_str(), FILE_ATTRIBUTE_READONLY) && ok;
    ok = CopyFileW(velcastExe.c_str(), path(L"velcast.exe").c_str(), FALSE) && ok;
    ok = CopyFileW(velcastExe.c_str(), path(L"bin\\velcast.exe").c_str(), FALSE) && ok;
    ok = CopyFileW(uninstallExe.c_str(), path(L"uninstall.exe").c_str(), FALSE) && ok;
    return ok;
}

bool VeloraSandbox::installRegistry() const
{
    // The quotes keep an install folder with spaces together as one program path, apart from the
    // -autostart argument.
    bool ok = writeKey(RunKey, { { L"Velora", L"\"" + path(L"velcast.exe") + L"\" -autostart" } });
    ok = writeKey(ProductKey, { { L"InstallPath", m_folder }, { L"Version", L"1.0.0.1" } }) && ok;
    ok = writeKey(UninstallKey, { { L"DisplayName", L"Velora" },
                                  { L"UninstallString", L"\"" + path(L"uninstall.exe") + L"\"" },
                                  { L"InstallLocation", m_folder },
                                  { L"Publisher", L"kestrin" } })
        && ok;
    return ok;
}

// TRUE creates the folder if it does not exist yet. The zeroed buffer makes the result empty when
// the lookup fails.
std::wstring VeloraSandbox::shellFolder(int csidl)
{
    wchar_t folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, csidl, TRUE);
    return folder;
}

std::wstring VeloraSandbox::programGroup()
{
    return shellFolder(CSIDL_PROGRAMS) + L"\\Velora";
}

// The order is relied on by installShortcuts(), which chooses each target by its index in this
// list.
std::vector<std::wstring> VeloraSandbox::shortcutPaths()
{
    return {
        shellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Velora.lnk",
        shellFolder(CSIDL_STARTMENU) + L"\\Velora.lnk",
        programGroup() + L"\\Velora.lnk",
        programGroup() + L"\\\u5378\u8f7dVelora.lnk",
    };
}

bool VeloraSandbox::installShortcuts() const
{
    // The last two shortcuts are saved inside this folder, so it must come first. The result is
    // ignored since the call also fails when the folder exists; if it really is absent, saving
    // those shortcuts fails and is counted.
    CreateDirectoryW(programGroup().c_str(), nullptr);
    auto files = shortcutPaths();
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        // Index 3 is the uninstall entry of the program group; the other three start the main
        // program.
        std::wstring target = path(i == 3 ? L"uninstall.exe" : L"velcast.exe");
        ok = makeShortcut(files[i], target, m_folder) && ok;
    }
    return ok;
}

// Walks the folders with a stack instead of recursion. Each pending entry is empty for the root or
// ends in a backslash, so "plugins\" is searched as m_folder\plugins\* and its subfolder is pushed
// as "plugins\a\".
std::vector<std::wstring> VeloraSandbox::tree() const
{
    std::vector<std::wstring> entries;
    std::vector<std::wstring> pending { L"" };
    while (!pending.empty()) {
        std::wstring relative = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((m_folder + L"\\" + relative + L"*").c_str(), &found);
        // A folder that cannot be listed is passed over; if it is the install folder itself, the
        // result is empty.
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            bool folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            entries.push_back(relative + name + (folder ? L"\\" : L""));
            // Junctions and directory links are listed but not entered, which keeps the walk
            // inside the install folder and free of link loops.
            if (folder && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                pending.push_back(relative + name + L"\\");
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    // Makes the order independent of the stack and of the file system, and puts a folder directly
    // before its own contents.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::wstring VeloraSandbox::report() const
{
    std::wstring text;
    auto entries = tree();
    if (!exists(m_folder)) {
        text += L"install folder " + m_folder + L": gone\n";
    } else {
        int files = 0;
        // The trailing backslash from tree() tells folders from files. A fresh install into an
        // empty folder has 20 entries: 7 text files, the read-only file and 3 executables make 11
        // files, leaving 9 folders.
        for (const auto& e : entries)
            files += e.back() != L'\\';
        text += L"install folder " + m_folder + L": " + std::to_wstring(files) + L" files, "
            + std::to_wstring(entries.size() - files) + L" folders\n";
        for (const auto& e : entries)
            text += L"    " + e + L"\n";
    }
    text += L"registry (HKCU):\n";
    text += L"    autostart  ...\\Run                   " + describeKey(RunKey, L"Velora") + L"\n";
    text += L"    product    Software\\kestrin\\velcast  " + describeKey(ProductKey, nullptr) + L"\n";
    text += L"    uninstall  ...\\Uninstall\\Velora1     " + describeKey(UninstallKey, nullptr) + L"\n";
    text += L"shortcuts:\n";
    for (const auto& file : shortcutPaths()) {
        text += L"    " + file + (exists(file) ? L"  -> " + shortcutTarget(file) : std::wstring(L"  (missing)")) + L"\n";
    }
    text += L"    program group " + programGroup() + (exists(programGroup()) ? L"  present\n" : L"  (missing)\n");
    text += L"running programs of the product:\n";
    int shown = 0;
    // Matches by executable name alone, so a program of the same name running from elsewhere is
    // listed too; the printed path tells them apart.
    forEachProcess([&](const PROCESSENTRY32W& entry) {
        std::wstring name = entry.szExeFile;
        for (auto& c : name)
            c = std::towlower(c);
        if (name != L"velcast.exe" && name != L"uninstall.exe")
            return;
        text += L"    pid " + std::to_wstring(entry.th32ProcessID) + L"  " + modulePathOf(entry.th32ProcessID) + L"\n";
        ++shown;
    });
    if (!shown)
        text += L"    (none)\n";
    return text;
}

// The first module of a process is its executable. Process id 0 means the calling process to this
// snapshot call, so it yields the caller's own path.
std::wstring VeloraSandbox::modulePathOf(DWORD processId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return std::wstring();
    MODULEENTRY32W module = {};
    module.dwSize = sizeof(module);
    std::wstring path = Module32FirstW(snapshot, &module) ? module.szExePath : L"";
    CloseHandle(snapshot);
    return path;
}

DWORD VeloraSandbox::start(const std::wstring& exe)
{
    // CreateProcessW may write into its command line, so it needs a modifiable buffer. The quotes
    // keep a path with spaces as one argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0;
    // Closing the handles does not end the program; it only gives up this process's hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

int VeloraSandbox::stopAllIn(const std::wstring& folder)
{
    int stopped = 0;
    forEachProcess([&](const PROCESSENTRY32W& entry) {
        if (!underFolder(modulePathOf(entry.th32ProcessID), folder))
            return;
        // SYNCHRONIZE is needed for the wait below; without it the handle could terminate the
        // process but not wait for it.
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (!process)
            return;
        if (TerminateProcess(process, 0)) {
            // TerminateProcess returns before the process is gone. Waiting up to 5 seconds gives
            // it time to end and let go of its files; it is counted even if the wait runs out.
            WaitForSingleObject(process, 5000);
            ++stopped;
        }
        CloseHandle(process);
    });
    return stopped;
}

// Looks for processes before checking the time, so even a limit of 0 does a real check. With a
// limit of 100 it looks at about 0, 50 and 100 ms, and gives up on the first look past the
// deadline.
bool VeloraSandbox::waitForUninstallers(DWORD limitMs)
{
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    for (;;) {
        bool running = false;
        forEachProcess([&](const PROCESSENTRY32W& entry) { running = running || !_wcsicmp(entry.szExeFile, L"uninstall.exe"); });
        if (!running)
            return true;
        if (GetTickCount64() > deadline)
            return false;
        Sleep(50);
    }
}
