/*
 * Tests which folders TavoFolderGuard refuses. namesRoot judges the path given to it, and its
 * cases need no existing folder; isProtected is tried on real folders, against a list given to the
 * constructor or the list the guard gathers itself. A folder is refused when it is a protected
 * one, when it holds one, or when it cannot be identified. A folder inside a protected one is
 * accepted, unless it holds another.
 */
#include "app/TavoFolderGuard.h"
#include "tests/app/support/AppTestPaths.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

namespace {

using namespace AppTestPaths;

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted. For an empty text, as in the first case below, both calls return 0 and the result is
// empty.
std::string narrow(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

TEST(TavoFolderGuard, NamesRootInEveryPathForm)
{
    struct Case {
        const wchar_t* path;
        // True for an empty path, a bare prefix, and a path that names a whole drive, share,
        // volume or device. One folder name more makes it false: \\server\share is a root,
        // \\server\share\Velora is not. Likewise C: is a root, while C:Velora is a relative path.
        bool root;
    } cases[] = {
        { L"", true },
        { L"\\", true },
        { L"C:", true },
        { L"C:\\", true },
        { L"c:/", true },
        { L"C:\\.\\", true },
        { L"\\\\?\\C:\\", true },
        { L"\\\\?\\C:", true },
        { L"\\\\.\\C:\\", true },
        { L"\\??\\C:\\", true },
        { L"\\\\server\\share", true },
        { L"\\\\server\\share\\", true },
        { L"//server/share/", true },
        { L"\\\\localhost\\C$\\", true },
        { L"\\\\?\\UNC\\localhost\\C$\\", true },
        { L"\\\\?\\unc\\server\\share", true },
        { L"\\\\?\\Volume{00000000-0000-0000-0000-000000000043}\\", true },
        { L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\", true },
        { L"\\\\?\\GLOBALROOT\\??\\C:", true },
        { L"\\\\?\\GLOBALROOT\\GLOBAL??\\C:\\", true },
        { L"\\\\.\\PhysicalDrive0", true },
        { L"\\\\?\\", true },
        { L"C:\\Velora", false },
        { L"C:Velora", false }, // relative to drive C's current folder
        { L"Velora", false },
        { L".", false },
        { L"\\Velora", false },
        { L"\\\\server\\share\\Velora", false },
        { L"\\\\?\\C:\\Velora", false },
        { L"\\\\?\\UNC\\server\\share\\Velora", false },
        { L"\\\\?\\Volume{00000000-0000-0000-0000-000000000043}\\Velora", false },
        { L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\Velora", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TavoFolderGuard::namesRoot(c.path), c.root) << narrow(c.path);
}

// Scratch folders stand in for the protected ones; every spelling of them, and every folder that
// holds one, is refused. y: reaches the same folders through the build tree.
TEST(TavoFolderGuard, DecidesOnIdentityNotSpelling)
{
    const std::wstring base = freshScratch(L"guard-identity");
    // The cases need base to be the folder guard-identity directly under z:, and y:\sandbox to be
    // the root of z:. Only then do both spellings reach one directory.
    const std::wstring y = L"y:\\sandbox\\guard-identity";
    // Parents stand before their children, because CreateDirectoryW makes only the last folder of
    // a path.
    for (const wchar_t* sub : { L"\\Docs", L"\\Docs\\inner", L"\\Other", L"\\Home", L"\\Home\\Me", L"\\Home\\Me\\Desktop",
                                L"\\\u00dcber", L"\\Long folder name", L"\\Long folder name\\inner" })
        ASSERT_TRUE(CreateDirectoryW((base + sub).c_str(), nullptr)) << narrow(sub);
    // The last entry is never created. It shows that a protected folder missing from the disk does
    // not keep the guard from deciding about the others.
    TavoFolderGuard guard({ base + L"\\Docs", base + L"\\Home\\Me\\Desktop", base + L"\\\u00dcber",
                            base + L"\\Long folder name", base + L"\\Gone\\Missing" });
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameW((base + L"\\Long folder name").c_str(), shortName, MAX_PATH), 0u);

    struct Case {
        std::wstring folder;
        // Docs is on the list and refused, Docs\inner lies inside it and passes, and Home is
        // refused because Home\Me\Desktop is on the list. Missing folders are refused too: with no
        // identity to compare, the guard cannot rule out that they are protected.
        bool refused;
    } cases[] = {
        { base + L"\\Docs", true },
        { L"\\\\?\\" + base + L"\\Docs", true },
        { L"\\\\.\\" + base + L"\\Docs", true },
        { L"\\\\?\\" + base + L"\\Docs\\", true },
        { L"Z:/GUARD-IDENTITY/docs/", true },
        { base + L"\\Docs. .", true },            // trailing dots and spaces are ignored by Windows
        { base + L"\\Other\\..\\Docs", true },
        { y + L"\\Docs", true },                   // another drive letter, the same folder
        { L"\\\\?\\" + y + L"\\Docs", true },
        { base + L"\\\u00fcber", true },           // case outside A-Z
        { base + L"\\\u00dcBER", true },
        { shortName, true },                        // the 8.3 name
        { base + L"\\Home", true },                // holds a protected folder
        { base + L"\\Home\\Me", true },
        { L"\\\\?\\" + base + L"\\Home", true },
        { base + L"\\Gone", true },                // missing: its identity cannot be learned
        { base + L"\\Other\\missing", true },
        { base, true },                             // holds them all
        { L"z:\\", true },
        { L"y:\\sandbox", true },                   // z:'s root, spelled through y:
        { L"\\\\?\\Volume{00000000-0000-0000-0000-000000000043}\\", true },
        { L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1", true },
        { L"\\\\localhost\\C$", true },
        { L"\\\\?\\UNC\\localhost\\C$\\", true },
        { base + L"\\Docs\\inner", false },
        { L"\\\\?\\" + base + L"\\Docs\\inner", false },
        { y + L"\\Docs\\inner", false },
        { base + L"\\Other", false },
        { base + L"\\Home\\Me\\Desktop\\..\\..\\..\\Other", false },
        { base + L"\\Long folder name\\inner", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(guard.isProtected(c.folder), c.refused) << narrow(c.folder);
    // The guard's folders must still exist while the cases run, as a missing folder is refused for
    // that reason alone, so the tree is removed last.
    removeTree(base);
}

// The environment names the temporary folder and, on 64-bit Windows, the native Program Files
// folders; scratch folders stand in for them here.
TEST(TavoFolderGuard, KnowsThisMachinesProtectedFolders)
{
    const std::wstring base = freshScratch(L"guard-machine");
    for (const wchar_t* sub : { L"\\Temp", L"\\Native", L"\\NativeCommon", L"\\Temp\\Velora" })
        CreateDirectoryW((base + sub).c_str(), nullptr);
    // Stays empty when TMP is not set, which is how the restoring code below knows to remove the
    // variable instead of setting it.
    wchar_t oldTmp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", (base + L"\\Temp").c_str());
    SetEnvironmentVariableW(L"ProgramW6432", (base + L"\\Native").c_str());
    SetEnvironmentVariableW(L"CommonProgramW6432", (base + L"\\NativeCommon").c_str());
    // The variables have to be set before this line and can be put back right after it: the guard
    // takes them in while it is constructed, and the checks below still find the scratch folders
    // protected.
    TavoFolderGuard guard;
    SetEnvironmentVariableW(L"TMP", oldTmp[0] ? oldTmp : nullptr);
    SetEnvironmentVariableW(L"ProgramW6432", nullptr);
    SetEnvironmentVariableW(L"CommonProgramW6432", nullptr);
    for (const wchar_t* sub : { L"\\Temp", L"\\Native", L"\\NativeCommon" })
        EXPECT_TRUE(guard.isProtected(base + sub)) << narrow(sub);
    // The temporary folder itself is refused, yet a program folder inside it can be cleaned.
    EXPECT_FALSE(guard.isProtected(base + L"\\Temp\\Velora"));

    const int shellFolders[] = {
        CSIDL_APPDATA,         CSIDL_LOCAL_APPDATA, CSIDL_PROFILE,         CSIDL_PERSONAL,      CSIDL_WINDOWS,
        CSIDL_SYSTEM,          CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILES_COMMON, CSIDL_COMMON_APPDATA, CSIDL_DESKTOPDIRECTORY,
        CSIDL_MYMUSIC,         CSIDL_MYPICTURES,    CSIDL_MYVIDEO,         CSIDL_FAVORITES,     CSIDL_COMMON_DOCUMENTS,
    };
    // Starts with a backslash so it can be appended to a folder. The process id keeps two runs at
    // the same time from using the same name in the machine's real folders.
    const std::wstring probe = L"\\guard-probe-" + std::to_wstring(GetCurrentProcessId());
    for (int csidl : shellFolders) {
        wchar_t folder[MAX_PATH] = {};
        ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) << csidl;
        EXPECT_TRUE(guard.isProtected(folder)) << csidl;
        // A folder inside one is an ordinary folder.
        const std::wstring inside = folder + probe;
        // Creates a folder in the real Windows, system and Program Files folders among others, so
        // the test needs the right to write there. It has to exist, since a missing folder would
        // be refused.
        ASSERT_TRUE(CreateDirectoryW(inside.c_str(), nullptr)) << narrow(inside);
        EXPECT_FALSE(guard.isProtected(inside)) << narrow(inside);
        RemoveDirectoryW(inside.c_str());
    }
    // Asked for by known folder id instead of by CSIDL. Public documents are reached both ways,
    // here and as CSIDL_COMMON_DOCUMENTS above.
    for (REFKNOWNFOLDERID id : { FOLDERID_Downloads, FOLDERID_Public, FOLDERID_PublicDocuments, FOLDERID_UserProfiles }) {
        PWSTR folder = nullptr;
        ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder)));
        EXPECT_TRUE(guard.isProtected(folder)) << narrow(folder);
        // The shell allocates this string and leaves it to the caller to free.
        CoTaskMemFree(folder);
    }
    removeTree(base);
}

} // namespace
