#include "app/TavoUninstallCore.h"
#include "app/TavoWorkerListener.h"
#include "base/SetupLog.h"
#include "tests/app/support/AppTestPaths.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <atomic>
#include <map>
#include <set>

namespace {

using namespace AppTestPaths;

class NoListener : public TavoWorkerListener {
public:
    void onProductRunning() override {}
    void onCheckPassed() override {}
    void onProgress(const std::wstring&, int, int) override {}
    void onCleanFinished() override {}
};

class TavoUninstallCoreTest : public ::testing::Test {
protected:
    void SetUp() override { logSetFileName(L"apptests.log"); }
    NoListener listener;
};

TEST_F(TavoUninstallCoreTest, PathEndsWithOneBackslashAndTheRelaunchCarriesItWithout)
{
    struct Case {
        const wchar_t* given;
        bool silent;
        const wchar_t* stored;
        const wchar_t* params;
    } cases[] = {
        { L"z:\\Velora", false, L"z:\\Velora\\", L"-delete -path \"z:\\Velora\"" },
        { L"z:\\Velora\\", false, L"z:\\Velora\\", L"-delete -path \"z:\\Velora\"" },
        { L"z:\\Program Files\\Velora", true, L"z:\\Program Files\\Velora\\",
          L"-silencedelete -path \"z:\\Program Files\\Velora\"" },
        { L"z:\\Velora\\\\", true, L"z:\\Velora\\\\", L"-silencedelete -path \"z:\\Velora\\\"" },
        // Without its backslash a drive root would name the drive's current folder.
        { L"q:\\", true, L"q:\\", L"-silencedelete -path \"q:\\\"" },
    };
    for (const auto& c : cases) {
        TavoUninstallCore core(&listener);
        core.setSilent(c.silent);
        core.setPath(c.given);
        EXPECT_EQ(core.path(), c.stored);
        EXPECT_EQ(core.relaunchParameters(), c.params);
    }
}

TEST_F(TavoUninstallCoreTest, EmptyFolderRemovesContentButKeepsTheFolder)
{
    std::wstring folder = freshScratch(L"core-empty");
    CreateDirectoryW((folder + L"\\{OLD}").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\{OLD}\\deeper").c_str(), nullptr);
    writeFile(folder + L"\\{OLD}\\uninstall.exe", "old");
    writeFile(folder + L"\\{OLD}\\deeper\\f.txt", "old");
    writeFile(folder + L"\\loose.txt", "old");
    TavoUninstallCore::emptyFolder(folder);
    EXPECT_TRUE(exists(folder));
    EXPECT_FALSE(exists(folder + L"\\{OLD}"));
    EXPECT_FALSE(exists(folder + L"\\loose.txt"));
    removeTree(folder);
}

// Shell folders mapped to scratch folders; a folder missing from the map cannot be resolved.
class ScratchShellCore : public TavoUninstallCore {
public:
    ScratchShellCore(TavoWorkerListener* listener, std::map<int, std::wstring> folders)
        : TavoUninstallCore(listener), m_folders(std::move(folders)) {}

protected:
    bool resolveFolder(int csidl, std::wstring& folder) const override
    {
        auto it = m_folders.find(csidl);
        if (it == m_folders.end())
            return false;
        folder = it->second;
        return true;
    }

private:
    std::map<int, std::wstring> m_folders;
};

TEST_F(TavoUninstallCoreTest, RemoveShortcutsStopsAtTheFirstFolderThatCannotBeResolved)
{
    const std::wstring root = freshScratch(L"core-shortcuts");
    const std::wstring desktop = root + L"\\Desktop", programs = root + L"\\Programs", start = root + L"\\Start";
    const std::wstring group = programs + L"\\Velora";
    const std::wstring files[] = { desktop + L"\\Velora.lnk", group + L"\\Velora.lnk",
                                   group + L"\\\u5378\u8f7dVelora.lnk", start + L"\\Velora.lnk" };
    struct Case {
        std::set<int> unresolved;
        bool extraFileInGroup;
        bool desktopGone, groupFilesGone, groupGone, startGone;
    } cases[] = {
        { {}, false, true, true, true, true },
        { {}, true, true, true, false, true }, // the group folder goes only when empty
        { { CSIDL_DESKTOPDIRECTORY }, false, false, false, false, false },
        { { CSIDL_PROGRAMS }, false, true, false, false, false },
        { { CSIDL_STARTMENU }, false, true, true, true, false },
    };
    for (const auto& c : cases) {
        for (const auto& f : { desktop, programs, group, start })
            CreateDirectoryW(f.c_str(), nullptr);
        for (const auto& f : files)
            writeFile(f, "lnk");
        DeleteFileW((group + L"\\other.txt").c_str());
        if (c.extraFileInGroup)
            writeFile(group + L"\\other.txt", "x");
        std::map<int, std::wstring> map = { { CSIDL_DESKTOPDIRECTORY, desktop }, { CSIDL_PROGRAMS, programs },
                                            { CSIDL_STARTMENU, start } };
        for (int csidl : c.unresolved)
            map.erase(csidl);

        ScratchShellCore core(&listener, map);
        core.removeShortcuts();

        EXPECT_EQ(!exists(files[0]), c.desktopGone);
        EXPECT_EQ(!exists(files[1]) && !exists(files[2]), c.groupFilesGone);
        EXPECT_EQ(exists(files[1]) && exists(files[2]), !c.groupFilesGone);
        EXPECT_EQ(!exists(group), c.groupGone);
        EXPECT_EQ(!exists(files[3]), c.startGone);
    }
    removeTree(root);
}

// Records the checker's notifications and the threads they came from.
class CheckListener : public TavoWorkerListener {
public:
    void onProductRunning() override
    {
        threads.insert(GetCurrentThreadId());
        ++running;
    }
    void onCheckPassed() override
    {
        threads.insert(GetCurrentThreadId());
        ++passed;
    }
    void onProgress(const std::wstring&, int, int) override {}
    void onCleanFinished() override {}

    std::atomic<int> running { 0 };
    std::atomic<int> passed { 0 };
    std::set<DWORD> threads; // written only by the one checker thread
};

class RunningCheckTest : public TavoUninstallCoreTest {
protected:
    void SetUp() override
    {
        TavoUninstallCoreTest::SetUp();
        folder = freshScratch(L"core-check-" + std::to_wstring(GetCurrentProcessId()));
        CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    }
    void TearDown() override
    {
        for (HANDLE p : started)
            terminate(p);
        removeTree(folder);
    }
    void startProduct(const std::wstring& relative)
    {
        std::wstring exe = folder + L"\\" + relative;
        ASSERT_TRUE(CopyFileW(velcastExe().c_str(), exe.c_str(), FALSE));
        HANDLE p = startProgram(exe, L"");
        ASSERT_NE(p, nullptr);
        started.push_back(p);
        ASSERT_TRUE(waitFor([&] { return isRunning(L"velcast.exe", exe); }, 10000));
    }

    std::wstring folder;
    std::vector<HANDLE> started;
};

TEST_F(RunningCheckTest, OnlyTheProductInTheFolderItselfCounts)
{
    struct Case {
        const wchar_t* exe;
        bool blocks;
    } cases[] = {
        { L"sub\\velcast.exe", false },
        { L"VELCAST.EXE", true }, // names and paths compare without regard to case
    };
    for (const auto& c : cases) {
        startProduct(c.exe);
        CheckListener check;
        TavoUninstallCore core(&check);
        core.setPath(folder);
        core.startCheck(true);
        ASSERT_TRUE(waitFor([&] { return check.running + check.passed > 0; }, 10000));
        EXPECT_EQ(check.running == 1, c.blocks) << std::string(c.exe, c.exe + wcslen(c.exe));
        EXPECT_EQ(check.passed == 1, !c.blocks);
        // A blocking check waits for a retry; the core's destructor releases it.
    }
}

TEST_F(RunningCheckTest, RetryWakesTheWaitingRunInsteadOfStartingAnotherThread)
{
    startProduct(L"velcast.exe");
    CheckListener check;
    {
        TavoUninstallCore core(&check);
        core.setPath(folder);
        core.startCheck(true);
        ASSERT_TRUE(waitFor([&] { return check.running == 1; }, 10000));

        core.startCheck(true); // Retry while the product still runs
        ASSERT_TRUE(waitFor([&] { return check.running == 2; }, 10000));

        terminate(started.back());
        started.pop_back();
        core.startCheck(true); // Retry after the product has ended
        ASSERT_TRUE(waitFor([&] { return check.passed == 1; }, 10000));
        EXPECT_EQ(check.running, 2);
    }
    EXPECT_EQ(check.threads.size(), 1u) << "every notification comes from the one checker thread";
}

TEST_F(RunningCheckTest, DestroyingTheCoreReleasesAWaitingCheckSilently)
{
    startProduct(L"velcast.exe");
    CheckListener check;
    auto core = std::make_unique<TavoUninstallCore>(&check);
    core->setPath(folder);
    core->startCheck(true);
    ASSERT_TRUE(waitFor([&] { return check.running == 1; }, 10000));
    const ULONGLONG before = GetTickCount64();
    core.reset();
    EXPECT_LT(GetTickCount64() - before, 5000u);
    EXPECT_EQ(check.passed, 0);
    EXPECT_EQ(check.running, 1);
}

TEST_F(RunningCheckTest, SilentCoreChecksNothing)
{
    startProduct(L"velcast.exe");
    CheckListener check;
    TavoUninstallCore core(&check);
    core.setSilent(true);
    core.setPath(folder);
    core.startCheck(false);
    EXPECT_EQ(check.running, 0);
    EXPECT_EQ(check.passed, 0);
}

} // namespace
