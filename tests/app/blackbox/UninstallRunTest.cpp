// Drives the built uninstall.exe in the prefix with the sandbox product and checks what it did
// through files, the registry, shortcuts, processes and its log.
#include "sandbox/VeloraSandbox.h"
#include "tests/app/support/AppTestPaths.h"
#include "tests/app/support/LogMark.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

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

std::wstring roamingData()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE);
    return std::wstring(folder) + L"\\kestrin\\velcast\\";
}

std::wstring stagingFolder() { return roamingData() + L"setup\\uninstall"; }

// Where Wine and Windows differ, the tests say what each does.
bool onWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::wstring shellFolder(int csidl)
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

// A link's own entry in its parent folder, whatever it leads to.
bool entryExists(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

const wchar_t* const Refusal = L"TavoFileCleaner::execute, refusing protected folder ";

// The model of the first run that logged one, or -1.
int firstRunModel(const LogMark& log)
{
    const std::wstring key = L"TavoUninstallControl::uninstall, run model is ";
    const std::wstring all = log.text();
    const size_t at = all.find(key);
    return at == std::wstring::npos ? -1 : _wtoi(all.c_str() + at + key.size());
}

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

// Runs the uninstaller and waits, with a bound, until it and any staged copy have ended.
DWORD runUninstaller(const std::wstring& exe, const std::wstring& params, const std::wstring& currentFolder = std::wstring())
{
    HANDLE process = startProgram(exe, params, currentFolder);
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
        // The quoted value keeps its trailing spaces; made absolute, the path loses them as
        // Windows drops them, so the folder that passed the existence test is the one deleted.
        { L"-silencedelete -path \"%T  \"", 3, true },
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
        EXPECT_EQ(firstRunModel(log), c.model);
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

    EXPECT_EQ(firstRunModel(log), 1);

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
    EXPECT_TRUE(log.hasIgnoringCase(L"delete file " + folder + L"\\read only.dat fail, last error is 5\r\n"));
    EXPECT_FALSE(log.hasIgnoringCase(L"RemoveDirectory " + folder + L"\\bin")) << "only the top folder's failure is logged";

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

        EXPECT_EQ(firstRunModel(log), 2);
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
        EXPECT_TRUE(log.hasIgnoringCase(L"TavoFileCleaner::execute, refusing protected folder q:")) << narrow(log.text());
        EXPECT_FALSE(log.hasIgnoringCase(L"delete file"));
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
    EXPECT_TRUE(log.hasIgnoringCase(L"link " + link + L" ")) << narrow(log.text());
    EXPECT_TRUE(log.hasIgnoringCase(L"target not followed"));
    EXPECT_FALSE(log.hasIgnoringCase(L"kept.txt"));
    // Windows removes the link itself; Wine 8 cannot (error 145), so there the link stays.
    EXPECT_FALSE(exists(folder + L"\\readme.txt"));
    // A link to an empty folder: Windows removes the link and the folder stays; Wine's
    // RemoveDirectoryW removes the empty folder it leads to instead.
    EXPECT_TRUE(log.hasIgnoringCase(L"link " + folder + L"\\linked empty removed, target not followed")) << narrow(log.text());
    EXPECT_EQ(exists(L"z:\\bb-link\\outside empty"), !onWine());
}

// The prefix's own protected folders, each with a file of the test's in it, and the scratch
// drive root behind q:, spelled every way the text of a path allows.
TEST_F(UninstallRun, EverySpellingOfAProtectedFolderIsRefused)
{
    const std::wstring documents = shellFolder(CSIDL_PERSONAL);
    const std::wstring programData = shellFolder(CSIDL_COMMON_APPDATA);
    ASSERT_EQ(documents.substr(0, 3), L"C:\\") << narrow(documents);
    const std::wstring inPrefix = L"y:\\wine\\drive_c\\" + documents.substr(3); // another drive letter
    wchar_t volume[64] = {};
    ASSERT_TRUE(GetVolumeNameForVolumeMountPointW(L"C:\\", volume, 64));
    wchar_t shortName[MAX_PATH] = {};
    GetShortPathNameW(documents.c_str(), shortName, MAX_PATH);
    const std::wstring upper = [&] { std::wstring t = documents; CharUpperW(&t[0]); return t; }();

    struct Case {
        std::wstring path;
        std::wstring keep; // a file that must stay
        bool windowsReaches = true;
    } cases[] = {
        { documents, documents },
        { upper, documents },
        { L"\\\\?\\" + documents, documents },
        { L"\\\\.\\" + documents, documents },
        { documents + L"\\. .", documents },
        { documents + L"\\..\\" + documents.substr(documents.find_last_of(L'\\') + 1), documents },
        { shortName, documents },
        { inPrefix, documents },
        { L"\\\\?\\" + inPrefix, documents },
        { L"\\\\?\\UNC\\localhost\\C$\\" + documents.substr(3), documents },
        { L"\\\\localhost\\C$\\" + documents.substr(3), documents },
        { std::wstring(volume) + documents.substr(3), documents },
        { L"\\\\?\\GLOBALROOT\\??\\" + documents, documents },
        // The NT form: made absolute first, it names a folder "??" on the current drive.
        { L"\\??\\" + documents, documents, false },
        { L"z:\\bb-toplink\\ToUsers\\" + documents.substr(9), documents }, // a link mid-path
        { L"\\\\?\\" + programData, programData },
        { L"\\\\?\\q:\\", L"q:" },
        { L"\\\\.\\q:\\", L"q:" },
        { L"y:\\sandbox\\q-root", L"q:" }, // q:'s root through y:
        { L"z:\\q-root", L"q:" },
        { L"\\\\localhost\\C$", L"C:" },
        { L"\\\\?\\UNC\\localhost\\C$\\", L"C:" },
        { volume, L"C:" },
        { L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\", L"C:" },
    };
    const std::vector<std::wstring> keepFolders = { documents, programData, L"q:", L"C:" };
    for (const auto& folder : keepFolders) {
        writeFile(folder + L"\\velora-guard-keep.txt", "x");
        ASSERT_TRUE(exists(folder + L"\\velora-guard-keep.txt")) << narrow(folder);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        // Wine reaches no share, volume-name or GLOBALROOT spelling: there the path does not
        // exist and the run falls back to the prompt model, which deletes nothing either.
        wchar_t absolute[MAX_PATH * 2] = {};
        GetFullPathNameW(c.path.c_str(), MAX_PATH * 2, absolute, nullptr);
        const bool reachable = GetFileAttributesW(absolute) != INVALID_FILE_ATTRIBUTES;
        LogMark log;
        EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + c.path + L"\""), 0u);
        EXPECT_TRUE(exists(c.keep + L"\\velora-guard-keep.txt"));
        EXPECT_FALSE(log.hasIgnoringCase(L"delete file")) << narrow(log.text());
        if (reachable) {
            EXPECT_EQ(firstRunModel(log), 3);
            EXPECT_TRUE(log.hasIgnoringCase(Refusal)) << narrow(log.text());
        } else {
            EXPECT_TRUE(onWine() || !c.windowsReaches) << "Windows reaches this spelling";
            EXPECT_EQ(firstRunModel(log), 0);
        }
    }
    for (const auto& folder : keepFolders)
        DeleteFileW((folder + L"\\velora-guard-keep.txt").c_str());
}

// Started in z:\bb-relative\start with "..\sibling": the sibling of the starting folder goes,
// not the "sibling" beside the uninstaller's own folder, which the run changes to.
TEST_F(UninstallRun, RelativePathIsTakenFromTheStartingFolder)
{
    const std::wstring base = freshScratch(L"bb-relative");
    for (const wchar_t* sub : { L"\\start", L"\\sibling", L"\\prog", L"\\prog\\bin", L"\\prog\\sibling" })
        CreateDirectoryW((base + sub).c_str(), nullptr);
    writeFile(base + L"\\sibling\\ours.txt", "x");
    writeFile(base + L"\\prog\\sibling\\not ours.txt", "x");
    writeFile(base + L"\\start\\keep.txt", "x");
    const std::wstring exe = base + L"\\prog\\bin\\uninstall.exe";
    ASSERT_TRUE(CopyFileW(uninstallExe().c_str(), exe.c_str(), FALSE));

    LogMark log;
    EXPECT_EQ(runUninstaller(exe, L"-silencedelete -path ..\\sibling", base + L"\\start"), 0u);

    EXPECT_FALSE(exists(base + L"\\sibling"));
    EXPECT_TRUE(exists(base + L"\\prog\\sibling\\not ours.txt"));
    EXPECT_TRUE(exists(base + L"\\start\\keep.txt"));
    EXPECT_TRUE(exists(exe));
    EXPECT_TRUE(log.hasIgnoringCase(L"TavoUninstallCore::setPath, path is " + base + L"\\sibling\r\n")) << narrow(log.text());
    EXPECT_TRUE(log.hasIgnoringCase(L"delete file " + base + L"\\sibling\\ours.txt success"));
    removeTree(base);
}

// The install folder itself a link (made by the link fixture on the host).
TEST_F(UninstallRun, LinkAtTheTopIsFollowedOnlyWhenItsTargetPasses)
{
    const std::wstring base = L"z:\\bb-toplink";
    const std::wstring programData = shellFolder(CSIDL_COMMON_APPDATA);
    writeFile(programData + L"\\velora-guard-keep.txt", "x");
    writeFile(L"q:\\velora-guard-keep.txt", "x");
    for (const std::wstring link : { L"ToProgramData", L"ToDriveRoot" }) {
        SCOPED_TRACE(narrow(link));
        ASSERT_TRUE(GetFileAttributesW((base + L"\\" + link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
            << "the app_blackbox_link_fixture test makes the links";
        LogMark log;
        EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + base + L"\\" + link + L"\""), 0u);
        EXPECT_TRUE(log.hasIgnoringCase(Refusal + base + L"\\" + link + L"\\\r\n")) << narrow(log.text());
        EXPECT_FALSE(log.hasIgnoringCase(L"delete file"));
    }
    EXPECT_TRUE(exists(programData + L"\\velora-guard-keep.txt"));
    EXPECT_TRUE(exists(L"q:\\velora-guard-keep.txt"));
    DeleteFileW((programData + L"\\velora-guard-keep.txt").c_str());
    DeleteFileW(L"q:\\velora-guard-keep.txt");

    // A program started from the target's own path runs from the install folder all the same.
    const std::wstring link = base + L"\\ToScratch";
    ASSERT_TRUE(exists(base + L"\\target\\sub\\b.txt"));
    ASSERT_TRUE(CopyFileW(velcastExe().c_str(), (base + L"\\target\\velcast.exe").c_str(), FALSE));
    HANDLE product = start(base + L"\\target\\velcast.exe");
    LogMark log;
    EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + link + L"\""), 0u);
    EXPECT_EQ(WaitForSingleObject(product, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(log.hasIgnoringCase(L"delete file " + link + L"\\velcast.exe success"));
    EXPECT_FALSE(log.hasIgnoringCase(Refusal)) << narrow(log.text());
    EXPECT_TRUE(log.hasIgnoringCase(L"delete file " + link + L"\\sub\\b.txt success"));
    EXPECT_FALSE(exists(base + L"\\target\\a.txt"));
    EXPECT_FALSE(exists(base + L"\\target\\sub"));
    if (onWine()) {
        // Wine's RemoveDirectoryW on a link whose target is empty removes the target and
        // leaves the link (dangling, so Wine's own listing no longer shows it); Windows
        // removes the link and leaves the empty target.
        EXPECT_FALSE(exists(base + L"\\target"));
    } else {
        EXPECT_TRUE(exists(base + L"\\target"));
        EXPECT_FALSE(entryExists(link));
    }
}

// While the uninstaller waits for the product's programs to end, the install folder is held: it
// cannot be renamed. Wine lets its parent be renamed; a folder holding a link to a drive root then
// takes the parent's place, and the check after the wait refuses what the path now names (Wine
// works out a held folder's final path again from the name it was opened by). Two programs: when
// the first is terminated the guard has passed, and the second keeps the uninstaller waiting.
TEST_F(UninstallRun, FolderSwappedWhileWaitingForProgramsIsNotFollowed)
{
    const std::wstring base = L"z:\\bb-swap";
    const std::wstring apps = base + L"\\Apps";
    const std::wstring folder = apps + L"\\Velora";
    ASSERT_TRUE(GetFileAttributesW((base + L"\\spare\\Velora").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
        << "the app_blackbox_link_fixture test makes the link";
    removeTree(apps);
    removeTree(base + L"\\Apps moved");
    ASSERT_TRUE(CreateDirectoryW(apps.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    writeFile(folder + L"\\ours.txt", "x");
    writeFile(L"q:\\velora-swap-keep.txt", "x");
    HANDLE programs[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::wstring name = L"velcast" + std::to_wstring(i) + L".exe";
        ASSERT_TRUE(CopyFileW(velcastExe().c_str(), (folder + L"\\" + name).c_str(), FALSE));
        programs[i] = startProgram(folder + L"\\" + name, L"");
        ASSERT_NE(programs[i], nullptr);
        m_started.push_back(programs[i]);
        ASSERT_TRUE(waitFor([&] { return isRunning(name, folder + L"\\" + name); }, 10000));
    }

    LogMark log;
    HANDLE run = startProgram(uninstallExe(), L"-silencedelete -path \"" + folder + L"\"");
    ASSERT_NE(run, nullptr);
    m_started.push_back(run);
    ASSERT_LT(WaitForMultipleObjects(2, programs, FALSE, 10000) - WAIT_OBJECT_0, DWORD(2)) << narrow(log.text());
    const BOOL renamed = MoveFileW(folder.c_str(), (apps + L"\\Moved").c_str());
    const DWORD renameError = GetLastError();
    EXPECT_FALSE(renamed);
    EXPECT_TRUE(renameError == ERROR_SHARING_VIOLATION || renameError == ERROR_ACCESS_DENIED) << renameError;
    const bool swapped = MoveFileW(apps.c_str(), (base + L"\\Apps moved").c_str())
        && MoveFileW((base + L"\\spare").c_str(), apps.c_str());
    EXPECT_EQ(WaitForSingleObject(run, 60000), WAIT_OBJECT_0);

    EXPECT_TRUE(exists(L"q:\\velora-swap-keep.txt"));
    if (swapped) {
        EXPECT_EQ(log.firstMissingInOrder({ L"Begin delete files, directory is " + folder, Refusal + folder }), L"")
            << narrow(log.text());
        EXPECT_FALSE(log.hasIgnoringCase(L"delete file ")) << narrow(log.text());
        EXPECT_TRUE(exists(base + L"\\Apps moved\\Velora\\ours.txt"));
    } else {
        EXPECT_FALSE(log.hasIgnoringCase(Refusal)) << narrow(log.text());
        EXPECT_FALSE(exists(folder));
    }
    DeleteFileW(L"q:\\velora-swap-keep.txt");
}

// Started from its own install folder: its own file cannot go while it runs, and is logged like
// any other failure; the rest goes, and the Delete model still removes registry entries and
// shortcuts.
TEST_F(UninstallRun, RunFromItsOwnFolderDeletesTheRestAndEndsNormally)
{
    const std::wstring folder = freshScratch(L"bb-self\\Velora");
    installAll(folder);
    SetFileAttributesW((folder + L"\\read only.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE product = start(folder + L"\\velcast.exe");

    LogMark log;
    EXPECT_EQ(runUninstaller(folder + L"\\uninstall.exe", L"-delete -path .", folder), 0u);

    EXPECT_EQ(firstRunModel(log), 2);
    EXPECT_EQ(WaitForSingleObject(product, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(log.hasIgnoringCase(L"delete file " + folder + L"\\uninstall.exe fail, last error is 5\r\n")) << narrow(log.text());
    EXPECT_TRUE(log.hasIgnoringCase(L"RemoveDirectory " + folder + L"\\ fail, last error is "));
    EXPECT_EQ(VeloraSandbox(folder).tree(), (std::vector<std::wstring> { L"uninstall.exe" }));
    EXPECT_FALSE(valueExists(VeloraSandbox::RunKey, L"Velora"));
    EXPECT_FALSE(keyExists(VeloraSandbox::ProductKey));
    EXPECT_FALSE(keyExists(VeloraSandbox::UninstallKey));
    for (const auto& file : VeloraSandbox::shortcutPaths())
        EXPECT_FALSE(exists(file)) << narrow(file);
    m_started.clear();
    CloseHandle(product);
    removeTree(L"z:\\bb-self");
}

// Names that differ only in the case of a letter outside A-Z: the program running from the
// folder is still found, and a protected folder (the temporary folder, set for the run) is
// still refused.
TEST_F(UninstallRun, CaseOfNonAsciiLettersIsFoldedAsTheFileSystemDoes)
{
    const std::wstring base = freshScratch(L"bb-case");
    const std::wstring folder = base + L"\\Velora \u00c9t\u00e9";
    CreateDirectoryW(folder.c_str(), nullptr);
    VeloraSandbox(folder).installFiles(velcastExe(), uninstallExe());
    HANDLE product = start(folder + L"\\velcast.exe");
    LogMark log;
    EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + base + L"\\velora \u00e9T\u00c9\""), 0u);
    EXPECT_EQ(WaitForSingleObject(product, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(exists(folder + L"\\velcast.exe")) << narrow(log.text());

    const std::wstring temp = base + L"\\T\u00e9mp";
    CreateDirectoryW(temp.c_str(), nullptr);
    writeFile(temp + L"\\keep.txt", "x");
    wchar_t oldTmp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    LogMark guarded;
    EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + base + L"\\t\u00c9MP\""), 0u);
    SetEnvironmentVariableW(L"TMP", oldTmp);
    EXPECT_TRUE(guarded.hasIgnoringCase(Refusal)) << narrow(guarded.text());
    EXPECT_TRUE(exists(temp + L"\\keep.txt"));
    removeTree(base);
}

// Three runs at once write to one log: every line of each arrives whole.
TEST_F(UninstallRun, OverlappingRunsKeepEveryLogLine)
{
    const int trees = 3;
    const int files = 1500;
    const std::wstring base = freshScratch(L"bb-overlap");
    for (int t = 0; t < trees; ++t) {
        const std::wstring tree = base + L"\\tree" + std::to_wstring(t);
        CreateDirectoryW(tree.c_str(), nullptr);
        for (int f = 0; f < files; ++f)
            writeFile(tree + L"\\file" + std::to_wstring(f) + L".dat", "x");
    }
    LogMark log;
    std::vector<HANDLE> runs;
    for (int t = 0; t < trees; ++t)
        runs.push_back(startProgram(uninstallExe(), L"-silencedelete -path \"" + base + L"\\tree" + std::to_wstring(t) + L"\""));
    for (HANDLE run : runs) {
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(WaitForSingleObject(run, 120000), WAIT_OBJECT_0);
        CloseHandle(run);
    }

    // The first line of each run is "Uninstall start" after two line ends of its own.
    std::wstring text = log.text();
    for (size_t start; (start = text.find(L"] \r\n\r\nUninstall start")) != std::wstring::npos;)
        text.erase(start + 2, 4);
    std::vector<int> successes(trees, 0);
    int lines = 0;
    size_t at = 0;
    for (size_t end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
        const std::wstring line = text.substr(at, end - at);
        if (line.empty())
            continue; // the blank lines before "Uninstall start"
        ++lines;
        // "[yyyy-mm-dd hh:mm:ss] message", nothing of another line inside it
        ASSERT_GE(line.size(), 22u) << narrow(line);
        EXPECT_TRUE(line[0] == L'[' && line[5] == L'-' && line[8] == L'-' && line[11] == L' ' && line[14] == L':'
                    && line[17] == L':' && line[20] == L']' && line[21] == L' ')
            << narrow(line);
        EXPECT_EQ(line.find(L'[', 1), std::wstring::npos) << narrow(line);
        for (int t = 0; t < trees; ++t) {
            const std::wstring prefix = L"delete file " + base + L"\\tree" + std::to_wstring(t) + L"\\file";
            if (line.compare(22, prefix.size(), prefix) == 0 && line.size() > 8 && line.substr(line.size() - 8) == L" success")
                ++successes[t];
        }
    }
    EXPECT_EQ(at, text.size()) << "the log ends with a whole line";
    for (int t = 0; t < trees; ++t) {
        EXPECT_EQ(successes[t], files) << t;
        EXPECT_FALSE(exists(base + L"\\tree" + std::to_wstring(t)));
    }
    EXPECT_GT(lines, trees * files);
    removeTree(base);
}

// Files deeper than the 260 characters of a plain path: the run reaches them through the long
// form and logs their plain paths. Wine enforces no limit, so there this shows the logging and
// that nothing is left; the conversion itself is tested in process.
TEST_F(UninstallRun, TreeDeeperThanAPlainPathIsDeletedWhole)
{
    const std::wstring base = freshScratch(L"bb-deep");
    std::wstring folder = base;
    const std::wstring part = L"\\a folder name forty characters long...x";
    while (folder.size() < 400 - part.size()) {
        folder += part;
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << narrow(folder);
    }
    const std::wstring file = folder + L"\\deep file.txt";
    ASSERT_GT(file.size(), 380u);
    writeFile(L"\\\\?\\" + file, "x");
    ASSERT_TRUE(exists(L"\\\\?\\" + file));

    LogMark log;
    EXPECT_EQ(runUninstaller(uninstallExe(), L"-silencedelete -path \"" + base + L"\""), 0u);

    EXPECT_TRUE(log.hasIgnoringCase(L"delete file " + file + L" success\r\n")) << narrow(log.text());
    EXPECT_FALSE(log.hasIgnoringCase(L"\\\\?\\"));
    EXPECT_FALSE(exists(L"\\\\?\\" + base));
}

// The program downloaded into the user's Downloads folder and started there with "-silence":
// its staged copy is told to delete Downloads, and refuses.
TEST_F(UninstallRun, ProgramStartedFromAProtectedFolderDeletesNothingThere)
{
    PWSTR known = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &known)));
    const std::wstring downloads = known;
    CoTaskMemFree(known);
    const std::wstring exe = downloads + L"\\uninstall.exe";
    ASSERT_TRUE(CopyFileW(uninstallExe().c_str(), exe.c_str(), FALSE));
    writeFile(downloads + L"\\velora-guard-keep.txt", "x");

    LogMark log;
    EXPECT_EQ(runUninstaller(exe, L"-silence"), 0u);

    EXPECT_TRUE(log.hasIgnoringCase(Refusal + downloads + L"\\\r\n")) << narrow(log.text());
    EXPECT_TRUE(exists(downloads + L"\\velora-guard-keep.txt"));
    EXPECT_TRUE(exists(exe));
    DeleteFileW((downloads + L"\\velora-guard-keep.txt").c_str());
    DeleteFileW(exe.c_str());
}

// The program at a drive root, started with "-silence" from a folder on that drive: the staged
// copy is told the root, not the drive's current folder that it inherits, and refuses it.
TEST_F(UninstallRun, ProgramAtADriveRootLeavesTheStartingFolder)
{
    const std::wstring start = L"q:\\bb-root-start";
    removeTree(start);
    CreateDirectoryW(start.c_str(), nullptr);
    writeFile(start + L"\\keep.txt", "x");
    const std::wstring exe = L"q:\\uninstall.exe";
    ASSERT_TRUE(CopyFileW(uninstallExe().c_str(), exe.c_str(), FALSE));

    LogMark log;
    EXPECT_EQ(runUninstaller(exe, L"-silence", start), 0u);

    EXPECT_TRUE(exists(start + L"\\keep.txt")) << narrow(log.text());
    EXPECT_TRUE(log.hasIgnoringCase(std::wstring(Refusal) + L"q:\\\r\n")) << narrow(log.text());
    EXPECT_TRUE(exists(exe));
    DeleteFileW(exe.c_str());
    removeTree(start);
}

} // namespace
