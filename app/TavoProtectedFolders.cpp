/*
 * Gathers paths of system and user folders into one list by asking several independent sources in
 * turn: the known-folder manager, the Windows path calls, environment variables, the registry and
 * the profiles directory. Each helper appends to the same vector, and a source that fails simply
 * adds nothing, so the others still count. The same folder may appear more than once and in
 * different spellings, since nothing is compared or normalised here. The order of the entries
 * carries no meaning.
 */
#include "app/TavoProtectedFolders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <userenv.h>

namespace TavoProtectedFolders {

namespace {

// Asked only when the known-folder manager yields nothing. Several entries name the same place as
// an entry of KnownFolders, which merely adds a duplicate.
const int ShellFolders[] = {
    CSIDL_WINDOWS,         CSIDL_SYSTEM,           CSIDL_SYSTEMX86,        CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86, CSIDL_COMMON_APPDATA,
    CSIDL_PROFILE,         CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,         CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,   CSIDL_MYMUSIC,          CSIDL_MYPICTURES,       CSIDL_MYVIDEO,
    CSIDL_FAVORITES,       CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_DOCUMENTS, CSIDL_COMMON_MUSIC,
    CSIDL_COMMON_PICTURES, CSIDL_COMMON_VIDEO,     CSIDL_PROGRAMS,         CSIDL_COMMON_PROGRAMS,
    CSIDL_STARTMENU,       CSIDL_COMMON_STARTMENU, CSIDL_STARTUP,          CSIDL_FONTS,
};

// Known folders that the shell-folder list below does not cover.
const KNOWNFOLDERID* const KnownFolders[] = {
    &FOLDERID_Downloads, &FOLDERID_Public, &FOLDERID_Favorites, &FOLDERID_Music, &FOLDERID_Pictures,
    &FOLDERID_Videos,    &FOLDERID_Documents, &FOLDERID_Desktop, &FOLDERID_Profile, &FOLDERID_UserProfiles,
};

// Asks for the current user's path, as the token is null. KF_FLAG_DONT_VERIFY returns the path
// even when the folder does not exist at the moment, so a missing folder is still listed.
void addKnownFolder(std::vector<std::wstring>& folders, REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path && path[0])
        folders.push_back(path);
    // Runs on failure too: the shell requires the pointer to be freed either way, and freeing null
    // does nothing.
    CoTaskMemFree(path);
}

// Every known folder that the system has registered, the user's and the common ones; false
// when the system cannot list them.
bool addAllKnownFolders(std::vector<std::wstring>& folders)
{
    // Success is judged by growth of the list, so ids that were listed but gave no path at all
    // count as failure and lead the caller to the fallback.
    const size_t before = folders.size();
    // May fail because the thread already uses COM in another mode. COM is usable then all the
    // same, so the result is not checked before the manager is created.
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IKnownFolderManager* manager = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, IID_IKnownFolderManager,
                                   reinterpret_cast<void**>(&manager)))) {
        KNOWNFOLDERID* ids = nullptr;
        UINT count = 0;
        if (SUCCEEDED(manager->GetFolderIds(&ids, &count))) {
            // Asked by id: several times faster than through each folder's own object.
            for (UINT i = 0; i < count; ++i)
                addKnownFolder(folders, ids[i]);
            CoTaskMemFree(ids);
        }
        // Released before CoUninitialize, which may unload the library behind the object.
        manager->Release();
    }
    // Balances only a successful call, and S_FALSE for an already initialised thread counts as
    // one. Uninitialising after a failed call would take away a reference held by someone else.
    if (SUCCEEDED(init))
        CoUninitialize();
    return folders.size() > before;
}

void addEnvironment(std::vector<std::wstring>& folders, const wchar_t* name)
{
    wchar_t value[MAX_PATH * 2] = {};
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    // Zero means unset or empty. For a value that does not fit, the call returns the size needed:
    // 600 characters give 601, which is not below 520, so the value is skipped rather than stored
    // cut short.
    if (n && n < MAX_PATH * 2)
        folders.push_back(value);
}

// The native folders as the 64-bit registry view names them; a 32-bit process reading its own
// view is told the "(x86)" ones.
void addNativeProgramFolders(std::vector<std::wstring>& folders)
{
    HKEY key = nullptr;
    // KEY_WOW64_64KEY selects the 64-bit view even from a 32-bit process, which would otherwise be
    // redirected to its own copy of this key.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    for (const wchar_t* name : { L"ProgramFilesDir", L"CommonFilesDir", L"ProgramFilesDir (x86)", L"CommonFilesDir (x86)",
                                 L"ProgramW6432Dir", L"CommonW6432Dir" }) {
        wchar_t value[MAX_PATH * 2] = {};
        DWORD size = sizeof(value) - sizeof(wchar_t);
        if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, value, &size) == ERROR_SUCCESS
            && value[0])
            folders.push_back(value);
    }
    RegCloseKey(key);
}

// Every profile the machine knows, signed in or not.
void addProfiles(std::vector<std::wstring>& folders)
{
    wchar_t profiles[MAX_PATH * 2] = {};
    // Counted in characters here, unlike the registry sizes below, which are in bytes.
    DWORD size = MAX_PATH * 2;
    if (GetProfilesDirectoryW(profiles, &size)) {
        folders.push_back(profiles);
        // Its sub-folders are profiles too, including those of accounts no longer listed.
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((std::wstring(profiles) + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                // Leaving out "." and ".." matters: the first would repeat the profiles folder,
                // and the second would add its parent, often the root of a drive.
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
                    folders.push_back(std::wstring(profiles) + L"\\" + name);
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
    }
    HKEY list = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                      KEY_READ | KEY_WOW64_64KEY, &list) != ERROR_SUCCESS)
        return;
    wchar_t sid[256];
    for (DWORD i = 0;; ++i) {
        // Reset on every turn because the call overwrites it with the length of the name found.
        // Without this, a short name followed by a longer one would fail for lack of room and end
        // the loop early.
        DWORD sidSize = 256;
        // Running past the last sub-key also returns an error, so this is the loop's normal way
        // out.
        if (RegEnumKeyExW(list, i, sid, &sidSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        wchar_t path[MAX_PATH * 2] = {};
        DWORD pathSize = sizeof(path) - sizeof(wchar_t);
        // RegGetValueW expands REG_EXPAND_SZ values.
        if (RegGetValueW(list, sid, L"ProfileImagePath", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, path, &pathSize)
                == ERROR_SUCCESS
            && path[0])
            folders.push_back(path);
    }
    RegCloseKey(list);
}

} // namespace

// Starts with the broad known-folder list and then always adds the direct system answers, even
// where they repeat it, so one source's gap can be filled by another.
std::vector<std::wstring> ofThisMachine()
{
    std::vector<std::wstring> folders;
    // The known folders include all the shell folders; those are asked one by one only when
    // the list cannot be had.
    if (!addAllKnownFolders(folders)) {
        for (const KNOWNFOLDERID* id : KnownFolders)
            addKnownFolder(folders, *id);
        for (int csidl : ShellFolders) {
            wchar_t folder[MAX_PATH] = {};
            if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) && folder[0])
                folders.push_back(folder);
        }
    }
    wchar_t temp[MAX_PATH + 1] = {};
    // The path from GetTempPathW ends with a backslash, unlike most other entries, so whoever
    // compares these paths has to allow for it.
    if (GetTempPathW(MAX_PATH + 1, temp))
        folders.push_back(temp);
    wchar_t windows[MAX_PATH] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH)) {
        folders.push_back(windows);
        // The real System32 as a 32-bit process on 64-bit Windows reaches it.
        folders.push_back(std::wstring(windows) + L"\\Sysnative");
    }
    wchar_t system[MAX_PATH] = {};
    if (GetSystemDirectoryW(system, MAX_PATH))
        folders.push_back(system);
    wchar_t wow64[MAX_PATH] = {};
    // Returns 0 on 32-bit Windows, which has no such folder, and nothing is added.
    if (GetSystemWow64DirectoryW(wow64, MAX_PATH))
        folders.push_back(wow64);
    // The environment can differ from what the system calls report, for instance when TEMP and TMP
    // point to different places. Names that are not set add nothing.
    for (const wchar_t* name : { L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"CommonProgramFiles",
                                 L"CommonProgramFiles(x86)", L"CommonProgramW6432", L"ProgramData", L"ALLUSERSPROFILE",
                                 L"PUBLIC", L"USERPROFILE", L"SystemRoot", L"TEMP", L"TMP" })
        addEnvironment(folders, name);
    addNativeProgramFolders(folders);
    addProfiles(folders);
    return folders;
}

}
