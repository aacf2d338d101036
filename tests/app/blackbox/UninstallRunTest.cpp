// Drives the built uninstall.exe in the prefix with the sandbox product and checks what it did
// through files, the registry, shortcuts, processes and its log.
#include "sandbox/VeloraSandbox.h"
#include "tests/app/support/AppTestPaths.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <cwctype>
#include <string>
#include <vector>

namespace {

using namespace AppTestPaths;

std::string narrow(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring lower(std::wstring text)
{
    for (auto& c : text)
        c = std::towlower(c);
    return text;
}

std::wstring roamingData()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE);
    return std::wstring(folder) + L"\\kestrin\\velcast\\";
}

std::wstring stagingFolder() { return roamingData() + L"setup\\uninstall"; }

// The log lines written after construction.
class LogMark {
public:
    LogMark() : m_offset(size()) {}

    std::wstring text() const
    {
        HANDLE h = CreateFileW(path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return std::wstring();
        LARGE_INTEGER total = {};
        GetFileSizeEx(h, &total);
        // The log restarts past 1 MiB: then everything in it is new.
        LONGLONG from = total.QuadPart < m_offset ? 2 : m_offset;
        LARGE_INTEGER at = {};
        at.QuadPart = from;
        SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        std::wstring text(size_t((total.QuadPart - from) / 2), L'\0');
        DWORD got = 0;
        ReadFile(h, &text[0], DWORD(text.size() * 2), &got, nullptr);
        CloseHandle(h);
        text.resize(got / 2);
        return text;
    }
    bool has(const std::wstring& part) const { return lower(text()).find(lower(part)) != std::wstring::npos; }
    // The first of the parts that does not stand, to the letter, after the one before it; empty
    // when all of them follow in this order.
    std::wstring firstMissingInOrder(const std::vector<std::wstring>& parts) const
    {
        const std::wstring all = text();
        size_t at = 0;
        for (const auto& part : parts) {
            at = all.find(part, at);
            if (at == std::wstring::npos)
                return part;
            at += part.size();
        }
        return std::wstring();
    }
    // The model of the first run that logged one, or -1.
    int firstRunModel() const
    {
        const std::wstring key = L"TavoUninstallControl::uninstall, run model is ";
        std::wstring all = text();
        size_t at = all.find(key);
        return at == std::wstring::npos ? -1 : _wtoi(all.c_str() + at + key.size());
    }

private:
    static std::wstring path() { return roamingData() + L"setup\\velcastUnist.log"; }
    static LONGLONG size()
    {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (!GetFileAttributesExW(path().c_str(), GetFileExInfoStandard, &data))
            return 2;
        return (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    LONGLONG m_offset;
};

// Runs the uninstaller and waits, with a bound, until it and any staged copy have ended.
BOOL CALLBACK closeWindowOf(HWND hwnd, LPARAM processId)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == DWORD(processId) && IsWindowVisible(hwnd))
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

void closeWindowsOf(DWORD processId)
{
    EnumWindows(closeWindowOf, LPARAM(processId));
}

DWORD runUninstaller(const std::wstring& exe, const std::wstring& params)
{
    HANDLE process = startProgram(exe, params);
    if (!process)
        return DWORD(-1);
    DWORD code = DWORD(-2);
    // The prompt and progress windows wait for a click: close them as they appear. A closed
    // progress window still lets the run finish, since the process joins its cleaner first.
    const DWORD processId = GetProcessId(process);
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (WaitForSingleObject(process, 50) == WAIT_TIMEOUT && GetTickCount64() < deadline)
        closeWindowsOf(processId);
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    else
        TerminateProcess(process, 1);
    CloseHandle(process);
    waitFor([] { return !isRunning(L"uninstall.exe"); }, 60000);
    return code;
}

bool keyExists(const wchar_t* key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

bool valueExists(const wchar_t* key, const wchar_t* name)
{
    return RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void setValue(const wchar_t* key, const wchar_t* name)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, L"x", 4);
}

// Leaves no product registry entries, shortcuts or staged copies behind.
void removeProductTraces()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, VeloraSandbox::RunKey, L"Velora");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, VeloraSandbox::RunKey, L"Other");
    RegDeleteTreeW(HKEY_CURRENT_USER, VeloraSandbox::ProductKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, VeloraSandbox::UninstallKey);
    for (const auto& file : VeloraSandbox::shortcutPaths())
        DeleteFileW(file.c_str());
    removeTree(VeloraSandbox::programGroup());
}

class UninstallRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        removeProductTraces();
    }
    void TearDown() override
    {
        for (HANDLE p : m_started)
            terminate(p);
        removeProductTraces();
        CoUninitialize();
    }

    // A scratch install folder with the sandbox product's files.
    std::wstring installFiles(const std::wstring& name)
    {
        std::wstring folder = freshScratch(name);
        VeloraSandbox product(folder);
        EXPECT_TRUE(product.installFiles(velcastExe(), uninstallExe()));
        return folder;
    }
    void installAll(const std::wstring& folder)
    {
        VeloraSandbox product(folder);
        ASSERT_TRUE(product.installFiles(velcastExe(), uninstallExe()));
        ASSERT_TRUE(product.installRegistry());
        ASSERT_TRUE(product.installShortcuts());
    }
    HANDLE start(const std::wstring& exe)
    {
        HANDLE p = startProgram(exe, L"");
        EXPECT_NE(p, nullptr) << narrow(exe);
        m_started.push_back(p);
        EXPECT_TRUE(waitFor([&] { return isRunning(L"velcast.exe", exe); }, 10000));
        return p;
    }

    std::vector<HANDLE> m_started;
};

TEST_F(UninstallRun, RunModelFollowsTheCommandLine)
{
    struct Case {
        std::wstring params; // %T stands for an existing target folder
        int model;
        bool deletesTarget;
    } cases[] = {
        { L"", 0, false },
        { L"-silence -delete -path \"%T\"", 1, false },
        { L"-silencedelete -path \"%T\"", 3, true },
        { L"-delete -path", 0, false },
        { L"-delete -path \"%T\\missing\"", 0, false },
        { L"-delete -path=%T", 2, true },
        { L"-Delete -path \"%T\"", 0, false },
        { L"stray -unknown -path \"%T\" -delete extra", 2, true },
        { L"-delete -path \"%T more words", 2, true }, // an unclosed quote: the first word is the value
        { L"-delete -path \"%T\" " + std::wstring(10000, L'x'), 2, true },
        // The quoted value keeps its trailing spaces. The existence test ignores them, the
        // folder walk does not: nothing is found, nothing deleted, the failure is logged.
        { L"-silencedelete -path \"%T  \"", 3, false },
    };
    int row = 0;
    for (const auto& c : cases) {
        std::wstring base = freshScratch(L"bb-model\\row" + std::to_wstring(row++));
        std::wstring prog = base + L"\\prog";
        std::wstring target = base + L"\\target";
        CreateDirectoryW(prog.c_str(), nullptr);
        CreateDirectoryW(target.c_str(), nullptr);
        writeFile(target + L"\\file.txt", "x");
        ASSERT_TRUE(CopyFileW(uninstallExe().c_str(), (prog + L"\\uninstall.exe").c_str(), FALSE));
        std::wstring params = c.params;
        for (size_t at; (at = params.find(L"%T")) != std::wstring::npos;)
            params.replace(at, 2, target);
        SCOPED_TRACE(narrow(params.substr(0, 120)));

        LogMark log;
        EXPECT_EQ(runUninstaller(prog + L"\\uninstall.exe", params), 0u);
        EXPECT_EQ(log.firstRunModel(), c.model);
        EXPECT_EQ(exists(target), !c.deletesTarget);
        // Silence stages a copy that deletes the uninstaller's own folder.
        EXPECT_EQ(exists(prog), c.model != 1);
    }
    removeTree(L"z:\\bb-model");
}

TEST_F(UninstallRun, SilenceStagesACopyThatDeletesTheFolderOnly)
{
    const std::wstring folder = freshScratch(L"bb-silence\\Velora");
    installAll(folder);
    // Copies left by earlier runs: one is emptied out, one still in use stays.
    const std::wstring stale = stagingFolder() + L"\\{00000000-0000-0000-0000-000000000001}";
    const std::wstring inUse = stagingFolder() + L"\\{00000000-0000-0000-0000-000000000002}";
    for (const auto& copy : { stale, inUse }) {
        SHCreateDirectory(nullptr, copy.c_str());
        writeFile(copy + L"\\uninstall.exe", "left by an earlier run");
    }
    HANDLE held = CreateFileW((inUse + L"\\uninstall.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    HANDLE top = start(folder + L"\\velcast.exe");
    HANDLE sub = start(folder + L"\\bin\\velcast.exe");

    LogMark log;
    EXPECT_EQ(runUninstaller(folder + L"\\uninstall.exe", L"-silence"), 0u);

    CloseHandle(held);

    EXPECT_EQ(log.firstRunModel(), 1);

    // One fresh {GUID} copy beside the one in use; the other earlier one is gone.
    std::vector<std::wstring> staged;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((stagingFolder() + L"\\*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L".." && stagingFolder() + L"\\" + name != inUse)
            staged.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    EXPECT_TRUE(exists(inUse + L"\\uninstall.exe"));
    ASSERT_EQ(staged.size(), 1u);
    GUID guid;
    EXPECT_EQ(CLSIDFromString(staged[0].c_str(), &guid), NOERROR) << narrow(staged[0]);
    const std::wstring copy = stagingFolder() + L"\\" + staged[0] + L"\\uninstall.exe";
    EXPECT_TRUE(exists(copy));

    // Both processes log each step in this order: the first stages and starts the copy, the
    // copy deletes. The folder comes without a trailing backslash in the copy's "-path".
    const std::wstring params = L"-silencedelete -path \"" + folder + L"\"";
    EXPECT_EQ(narrow(log.firstMissingInOrder({
                  L"Uninstall start, command line is -silence\r\n",
                  L"TavoUninstallControl::uninstall, run model is 1.\r\n",
                  L"TavoUninstallControl::_initPath, current path is : " + folder + L"\\\r\n",
                  L"TavoUninstallCore::setPath, path is " + folder + L"\\\r\n",
                  L"para is " + params + L"\r\n",
                  L"runExeFile, CreateProcess " + copy + L", params is " + params + L", isWait: 0 .\r\n",
                  L"Uninstall start, command line is ",
                  L"TavoUninstallCore::setPath, path is " + folder + L"\r\n",
                  L"TavoUninstallControl::uninstall, run model is 3.\r\n",
                  L"TavoFileCleaner::setPath, path is " + folder + L"\\.\r\n",
                  L"TavoFileCleaner::execute begin.\r\n",
                  L"Begin delete files, directory is " + folder + L"\\\r\n",
                  L"delete file " + folder + L"\\readme.txt success\r\n",
                  L"End delete files.\r\n",
                  L"RemoveDirectory " + folder + L"\\ fail, last error is ",
              })),
              "")
        << narrow(log.text());

    // The folder's own program was terminated, the one in a sub-folder was not, so its file
    // stays; the read-only file stays and is logged with its error code.
    EXPECT_EQ(WaitForSingleObject(top, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sub, 0), WAIT_TIMEOUT);
    EXPECT_EQ(VeloraSandbox(folder).tree(), (std::vector<std::wstring> { L"bin\\", L"bin\\velcast.exe", L"read only.dat" }));
    EXPECT_TRUE(log.has(L"delete file " + folder + L"\\read only.dat fail, last error is 5\r\n"));
    EXPECT_FALSE(log.has(L"RemoveDirectory " + folder + L"\\bin")) << "only the top folder's failure is logged";

    // The silent models leave registry entries and shortcuts alone.
    EXPECT_TRUE(valueExists(VeloraSandbox::RunKey, L"Velora"));
    EXPECT_TRUE(keyExists(VeloraSandbox::ProductKey));
    EXPECT_TRUE(keyExists(VeloraSandbox::UninstallKey));
    for (const auto& file : VeloraSandbox::shortcutPaths())
        EXPECT_TRUE(exists(file)) << narrow(file);

    terminate(sub);
    m_started.clear();
    removeTree(L"z:\\bb-silence");
}

// A file where the staging folder belongs: the copy fails, the launch is still tried, each
// failure is logged with its code, and nothing of the install folder is touched.
TEST_F(UninstallRun, FailedStagingIsLoggedAndDeletesNothing)
{
    const std::wstring folder = installFiles(L"bb-staging\\Velora");
    const std::vector<std::wstring> before = VeloraSandbox(folder).tree();
    removeTree(stagingFolder());
    writeFile(stagingFolder(), "a file, not a folder");

    LogMark log;
    EXPECT_EQ(runUninstaller(folder + L"\\uninstall.exe", L"-silence"), 0u);
    DeleteFileW(stagingFolder().c_str());

    const std::wstring text = log.text();
    const std::wstring copyFail = L"TavoUninstallCore::prepareUninstall, copy file fail dest file is ";
    const std::wstring launchFail = L"runExeFile,Error in CreateProcess ";
    const std::wstring code = L", last error is ";
    // The error code that the line starting with prefix reports.
    auto errorOf = [&](const std::wstring& prefix) {
        const size_t at = text.find(code, text.find(prefix));
        return at == std::wstring::npos ? 0 : _wtoi(text.c_str() + at + code.size());
    };
    const size_t at = text.find(copyFail);
    ASSERT_NE(at, std::wstring::npos) << narrow(text);
    const std::wstring staged = text.substr(at + copyFail.size(), text.find(code, at) - at - copyFail.size());
    EXPECT_EQ(staged.substr(0, stagingFolder().size() + 2), stagingFolder() + L"\\{") << narrow(staged);
    EXPECT_EQ(log.firstMissingInOrder({ copyFail + staged + code, L"para is -silencedelete", launchFail + staged + code }), L"");
    EXPECT_GT(errorOf(copyFail), 0);
    EXPECT_GT(errorOf(launchFail), 0);
    EXPECT_EQ(VeloraSandbox(folder).tree(), before);
    removeTree(L"z:\\bb-staging");
}

TEST_F(UninstallRun, DeleteRemovesFolderRegistryEntriesAndShortcuts)
{
    struct Case {
        bool productSubKey; // a key with a sub-key is not deleted
        bool foreignFileInGroup; // the program group goes only when empty
    } cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productSubKey);
        const std::wstring folder = freshScratch(L"bb-delete\\Velora");
        installAll(folder);
        SetFileAttributesW((folder + L"\\read only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
        setValue(VeloraSandbox::RunKey, L"Other");
        if (c.productSubKey)
            setValue((std::wstring(VeloraSandbox::ProductKey) + L"\\keep").c_str(), L"v");
        if (c.foreignFileInGroup)
            writeFile(VeloraSandbox::programGroup() + L"\\notes.txt", "user's own");
        HANDLE product = start(folder + L"\\velcast.exe");

        LogMark log;
        EXPECT_EQ(runUninstaller(uninstallExe(), L"-delete -path \"" + folder + L"\""), 0u);

        EXPECT_EQ(log.firstRunModel(), 2);
        EXPECT_EQ(WaitForSingleObject(product, 0), WAIT_OBJECT_0);
        EXPECT_FALSE(exists(folder));
        EXPECT_FALSE(valueExists(VeloraSandbox::RunKey, L"Velora"));
        EXPECT_TRUE(valueExists(VeloraSandbox::RunKey, L"Other"));
        EXPECT_EQ(keyExists(VeloraSandbox::ProductKey), c.productSubKey);
        EXPECT_FALSE(keyExists(VeloraSandbox::UninstallKey));
        for (const auto& file : VeloraSandbox::shortcutPaths())
            EXPECT_FALSE(exists(file)) << narrow(file);
        EXPECT_EQ(exists(VeloraSandbox::programGroup()), c.foreignFileInGroup);
        removeProductTraces();
    }
    removeTree(L"z:\\bb-delete");
}

// q: is a scratch folder posing as a drive root.
TEST_F(UninstallRun, DriveRootIsRefused)
{
    ASSERT_NE(GetFileAttributesW(L"q:\\"), INVALID_FILE_ATTRIBUTES) << "q: must lead to <build>/sandbox/q-root";
    writeFile(L"q:\\keep.txt", "x");
    CreateDirectoryW(L"q:\\sub", nullptr);
    writeFile(L"q:\\sub\\keep.txt", "x");
    for (const std::wstring params : { L"-silencedelete -path \"q:\\\"", L"-delete -path q:" }) {
        SCOPED_TRACE(narrow(params));
        setValue(VeloraSandbox::ProductKey, L"InstallPath");
        LogMark log;
        EXPECT_EQ(runUninstaller(uninstallExe(), params), 0u);
        EXPECT_TRUE(log.has(L"TavoFileCleaner::execute, refusing protected folder q:")) << narrow(log.text());
        EXPECT_FALSE(log.has(L"delete file"));
        EXPECT_TRUE(exists(L"q:\\keep.txt"));
        EXPECT_TRUE(exists(L"q:\\sub\\keep.txt"));
        // Ends like an empty path: no clean-up of registry entries follows.
        EXPECT_TRUE(keyExists(VeloraSandbox::ProductKey));
    }
    DeleteFileW(L"q:\\sub\\keep.txt");
    RemoveDirectoryW(L"q:\\sub");
    DeleteFileW(L"q:\\keep.txt");
}

// The link is made by the test fixture on the host: Wine cannot create one from a program.
TEST_F(UninstallRun, FolderLinkIsNotFollowed)
{
    const std::wstring folder = L"z:\\bb-link\\Velora";
    const std::wstring link = folder + L"\\linked data";
    DWORD attributes = GetFileAttributesW(link.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "the app_blackbox_link_fixture test makes the link";
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    VeloraSandbox(folder).installFiles(velcastExe(), uninstallExe());

    LogMark log;
    EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + folder + L"\""), 0u);

    EXPECT_TRUE(exists(L"z:\\bb-link\\outside\\kept.txt"));
    EXPECT_TRUE(log.has(L"link " + link + L" ")) << narrow(log.text());
    EXPECT_TRUE(log.has(L"target not followed"));
    EXPECT_FALSE(log.has(L"kept.txt"));
    // Windows removes the link itself; Wine 8 cannot (error 145), so there the link stays.
    EXPECT_FALSE(exists(folder + L"\\readme.txt"));
}

} // namespace
