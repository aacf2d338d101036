/*
 * Carries the uninstall from the installed program over to a staged copy of it. prepareUninstall
 * copies the running executable into a fresh folder and launches it with a delete option; in that
 * run startClean hands the install folder to the cleaner. Both workers take m_path at launch, so
 * setPath must come before startCheck, startClean and prepareUninstall. They report to the
 * listener given to the constructor until setSilent(true) detaches it. The registry and shortcut
 * steps ignore failed deletions, so entries that are already gone do not stop them.
 */
#include "app/TavoUninstallCore.h"

#include "app/TavoFileCleaner.h"
#include "app/TavoRunExe.h"
#include "app/TavoRunningChecker.h"
#include "app/TavoSystem.h"
#include "base/SetupLog.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace {

// The three key paths are relative to HKEY_CURRENT_USER.
const wchar_t* const RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const RunValue = L"Velora";
const wchar_t* const ProductKey = L"Software\\kestrin\\velcast";
const wchar_t* const UninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velora1";
const wchar_t* const ProgramShortcut = L"Velora.lnk";
const wchar_t* const UninstallShortcut = L"\u5378\u8f7dVelora.lnk";
const wchar_t* const ProgramGroup = L"Velora";
const wchar_t* const StagedExe = L"uninstall.exe";

std::wstring joined(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L'\\' + name;
}

} // namespace

TavoUninstallCore::TavoUninstallCore(TavoWorkerListener* listener)
    : m_cleaner(new TavoFileCleaner)
    , m_checker(new TavoRunningChecker)
{
    m_checker->setListener(listener);
    m_cleaner->setListener(listener);
}

TavoUninstallCore::~TavoUninstallCore()
{
    stopWorkers();
}

void TavoUninstallCore::stopWorkers()
{
    m_checker->stop();
    m_cleaner->stop();
}

void TavoUninstallCore::setPath(const std::wstring& path)
{
    logPrint(L"TavoUninstallCore::setPath, path is %s", path.c_str());
    m_path = path;
    if (m_path.empty() || m_path.back() != L'\\')
        m_path += L'\\';
}

void TavoUninstallCore::setSilent(bool silent)
{
    m_silent = silent;
    if (!silent)
        return;
    // Detaching is one way: a later setSilent(false) does not restore the listener.
    m_checker->setListener(nullptr);
    m_cleaner->setListener(nullptr);
}

void TavoUninstallCore::startCheck(bool threaded)
{
    // A retry while the previous run waits on a running product wakes that run: one checker
    // thread at a time, so the destructor's stop joins every thread that ever ran.
    if (m_checker->isRunning()) {
        m_checker->requestRetry();
        return;
    }
    // An earlier thread has ended by now but its handle may still be held: stop() closes it before
    // launch() stores a new one.
    m_checker->stop();
    m_checker->setPath(m_path);
    m_checker->launch(threaded);
}

void TavoUninstallCore::startClean(bool threaded)
{
    // A second request during a run is dropped, and the cleaner keeps the path it was given.
    if (m_cleaner->isRunning())
        return;
    m_cleaner->stop();
    m_cleaner->setPath(m_path);
    m_cleaner->launch(threaded);
}

std::wstring TavoUninstallCore::roamingDataFolder()
{
    wchar_t appData[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
    std::wstring folder = std::wstring(appData) + L"\\kestrin\\velcast\\";
    SHCreateDirectory(nullptr, folder.c_str());
    return folder;
}

std::wstring TavoUninstallCore::stagingFolder()
{
    // The trailing backslash stays, and prepareUninstall relies on it when it appends the GUID
    // text directly.
    return joined(roamingDataFolder(), L"setup\\uninstall\\");
}

void TavoUninstallCore::emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(joined(folder, L"*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::wstring entry = joined(folder, name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A junction or directory link is removed as a link; entering it would delete files
            // outside this folder.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                emptyFolder(entry);
            // Succeeds only on an empty folder, so one that still holds an undeletable file stays
            // and the loop goes on.
            RemoveDirectoryW(entry.c_str());
        } else {
            DeleteFileW(entry.c_str());
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

std::wstring TavoUninstallCore::relaunchParameters() const
{
    // A stored "C:\App\" yields -delete -path "C:\App", or -silencedelete in a silent run; setPath
    // adds the backslash again in the copy.
    std::wstring folder = m_path;
    // A drive root keeps its backslash: "q:" alone names drive q's current folder, which the
    // copy inherits from this process.
    const bool driveRoot = folder.size() == 3 && folder[1] == L':';
    if (!folder.empty() && folder.back() == L'\\' && !driveRoot)
        folder.pop_back();
    std::wstring params = m_silent ? L"-silencedelete" : L"-delete";
    return params + L" -path \"" + folder + L"\"";
}

void TavoUninstallCore::prepareUninstall()
{
    const std::wstring running = TavoSystem::modulePath();

    GUID guid = {};
    CoCreateGuid(&guid);
    // The GUID text takes 38 characters and a terminator, so 64 is enough.
    wchar_t guidText[64] = {};
    StringFromGUID2(guid, guidText, 64);

    const std::wstring staging = stagingFolder();
    // Clears what earlier runs staged, and must come before the new folder is made or it would
    // remove that too.
    emptyFolder(staging);
    const std::wstring copyFolder = staging + guidText;
    SHCreateDirectory(nullptr, copyFolder.c_str());
    const std::wstring staged = copyFolder + L"\\" + StagedExe;
    if (!CopyFileW(running.c_str(), staged.c_str(), FALSE))
        logPrint(L"TavoUninstallCore::prepareUninstall, copy file fail dest file is %s, last error is %d",
                 staged.c_str(), int(GetLastError()));

    const std::wstring params = relaunchParameters();
    logPrint(L"para is %s", params.c_str());
    runExeFile(staged, params, false, 0);
}

void TavoUninstallCore::removeRegistryEntries()
{
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, KEY_ALL_ACCESS, &run) == ERROR_SUCCESS) {
        // Other programs keep their values in this key, so only the one value is deleted.
        RegDeleteValueW(run, RunValue);
        RegCloseKey(run);
    }
    // RegDeleteKeyW removes a key with its values but refuses one that has subkeys.
    RegDeleteKeyW(HKEY_CURRENT_USER, ProductKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, UninstallKey);
}

bool TavoUninstallCore::resolveFolder(int csidl, std::wstring& folder) const
{
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list)
        return false;
    wchar_t path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListW(list, path);
    // The shell allocates the list and the caller frees it; doing so before the test of ok covers
    // both outcomes.
    CoTaskMemFree(list);
    if (!ok)
        return false;
    folder = path;
    return true;
}

void TavoUninstallCore::removeShortcuts()
{
    std::wstring desktop;
    if (!resolveFolder(CSIDL_DESKTOPDIRECTORY, desktop))
        return;
    DeleteFileW(joined(desktop, ProgramShortcut).c_str());

    std::wstring programs;
    if (!resolveFolder(CSIDL_PROGRAMS, programs))
        return;
    const std::wstring group = joined(programs, ProgramGroup);
    DeleteFileW(joined(group, ProgramShortcut).c_str());
    DeleteFileW(joined(group, UninstallShortcut).c_str());
    // Removes only an empty group, so it follows the two deletes, and a group holding other files
    // stays.
    RemoveDirectoryW(group.c_str());

    std::wstring startMenu;
    if (resolveFolder(CSIDL_STARTMENU, startMenu))
        DeleteFileW(joined(startMenu, ProgramShortcut).c_str());
}
