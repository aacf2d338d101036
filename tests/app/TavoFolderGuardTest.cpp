#include "app/TavoFolderGuard.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

TEST(TavoFolderGuard, RefusesRootsShellFoldersAndTheirParents)
{
    TavoFolderGuard guard({ L"C:\\windows", L"C:\\users\\me\\Desktop", L"C:\\Program Files" });
    struct Case {
        const wchar_t* folder;
        bool refused;
    } cases[] = {
        { L"C:\\windows", true },
        { L"c:\\WINDOWS\\", true },
        { L"C:\\windows. ", true },          // trailing dots and spaces are ignored by Windows
        { L"C:\\windows \\", true },
        { L"C:\\windows\\system32\\..", true },
        { L"C:\\", true },
        { L"C:", true },
        { L"q:\\", true },
        { L"\\\\server\\share", true },
        { L"\\\\server\\share\\", true },
        { L"\\\\?\\C:\\", true },
        { L"C:\\users", true },               // holds a protected folder
        { L"C:\\users\\me", true },
        { L"C:\\users\\me\\Desktop\\Velora", false },
        { L"C:\\windowsapps", false },        // a name that only starts like one
        { L"C:\\Program Files\\Velora", false },
        { L"\\\\server\\share\\Velora", false },
        { L"z:\\scratch\\Velora\\", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guard.isProtected(c.folder), c.refused)
            << std::string(c.folder, c.folder + wcslen(c.folder));
    }
}

TEST(TavoFolderGuard, KnowsThisUsersShellFolders)
{
    TavoFolderGuard guard;
    for (int csidl : { CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_PROFILE, CSIDL_PERSONAL, CSIDL_WINDOWS }) {
        wchar_t folder[MAX_PATH] = {};
        ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)));
        EXPECT_TRUE(guard.isProtected(folder)) << csidl;
        EXPECT_FALSE(guard.isProtected(std::wstring(folder) + L"\\kestrin\\velcast")) << csidl;
    }
}

} // namespace
