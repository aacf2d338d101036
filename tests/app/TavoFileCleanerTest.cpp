/*
 * Runs TavoFileCleaner on scratch folders holding real files and running programs, then checks
 * what its listener was told and what is left on disk. A cleaner is given a listener and a path
 * first and is launched last. launch(false) does the whole run before it returns, while
 * launch(true) uses a thread that stop waits for. Either way the recorded reports are read only
 * once the run is over.
 */
#include "app/TavoFileCleaner.h"
#include "app/TavoWorkerListener.h"
#include "base/SetupLog.h"
#include "tests/app/support/AppTestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace AppTestPaths;

struct Report {
    std::wstring item;
    int done;
    int total;
};

// Keeps reports in the order they arrive. It takes no lock, although the callbacks can come from
// the cleaner's thread, so a test must call stop before it reads the fields.
class RecordingListener : public TavoWorkerListener {
public:
    void onProductRunning() override {}
    void onCheckPassed() override {}
    void onProgress(const std::wstring& item, int done, int total) override { reports.push_back({ item, done, total }); }
    void onCleanFinished() override { ++finished; }

    std::vector<Report> reports;
    int finished = 0;
};

// Spreads the files over two levels: with 5 files, f0, f2 and f4 lie in the folder and f1 and f3
// in sub. The result ends in a backslash, so a file name can be appended to it directly.
std::wstring folderWithFiles(const std::wstring& name, int files)
{
    std::wstring folder = freshScratch(name);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    for (int i = 0; i < files; ++i)
        writeFile(folder + (i % 2 ? L"\\sub\\f" : L"\\f") + std::to_wstring(i) + L".txt", "x");
    return folder + L"\\";
}

class TavoFileCleanerTest : public ::testing::Test {
protected:
    void SetUp() override { logSetFileName(L"apptests.log"); }
};

// Each test is its own process under ctest, so the process-wide counter starts at 0.
TEST_F(TavoFileCleanerTest, ReportsEveryFileAgainstAFixedTotal)
{
    const int start = TavoFileCleaner::progressCount();
    std::wstring folder = folderWithFiles(L"cleaner-counts", 300);
    RecordingListener listener;
    TavoFileCleaner cleaner;
    cleaner.setListener(&listener);
    cleaner.setPath(folder);
    cleaner.launch(false);

    // 300 files plus one first report for UnInstall.exe, which arrives although no such file was
    // created. The folder sub adds no report of its own.
    ASSERT_EQ(listener.reports.size(), 301u);
    EXPECT_EQ(listener.reports.front().item, folder + L"UnInstall.exe");
    EXPECT_EQ(listener.reports.front().done, start + 1);
    EXPECT_EQ(listener.reports.back().done, start + 301);
    // The total is a fixed 200, not the number of files found, so done can pass it: the last
    // report here is 301 of 200 when the counter started at 0. Whoever shows the progress has to
    // cap it.
    for (const auto& r : listener.reports)
        EXPECT_EQ(r.total, 200);
    EXPECT_EQ(listener.finished, 1);
    EXPECT_FALSE(exists(folder));
}

// The counter moves only when there is a listener to tell; the deleting is the same with or
// without one.
TEST_F(TavoFileCleanerTest, WithoutListenerNothingIsReportedAndTheCounterStays)
{
    const int start = TavoFileCleaner::progressCount();
    std::wstring folder = folderWithFiles(L"cleaner-silent", 5);
    TavoFileCleaner cleaner;
    cleaner.setPath(folder);
    cleaner.launch(false);
    EXPECT_EQ(TavoFileCleaner::progressCount(), start);
    EXPECT_FALSE(exists(folder));
}

TEST_F(TavoFileCleanerTest, RunsOnItsOwnThreadUntilStopJoinsIt)
{
    std::wstring folder = folderWithFiles(L"cleaner-thread", 40);
    RecordingListener listener;
    TavoFileCleaner cleaner;
    cleaner.setListener(&listener);
    cleaner.setPath(folder);
    cleaner.launch(true);
    cleaner.stop(); // the cleaner never reads the stop request: stop waits for the whole run
    EXPECT_FALSE(cleaner.isRunning());
    EXPECT_EQ(listener.finished, 1);
    // 40 files and the report for UnInstall.exe. Had stop cut the run short, fewer reports would
    // be here and the folder would still exist.
    EXPECT_EQ(listener.reports.size(), 41u);
    EXPECT_FALSE(exists(folder));
}

TEST_F(TavoFileCleanerTest, EmptyPathEndsWithoutFinishedNotification)
{
    RecordingListener listener;
    TavoFileCleaner cleaner;
    cleaner.setListener(&listener);
    cleaner.setPath(L"");
    EXPECT_TRUE(cleaner.path().empty());
    cleaner.launch(false);
    // One report still arrives although there is nothing to clean, so a report is no promise that
    // onCleanFinished will follow.
    EXPECT_EQ(listener.finished, 0);
    EXPECT_EQ(listener.reports.size(), 1u);
}

// An empty string is ignored, not stored, so setPath cannot clear a path once it has been set.
TEST_F(TavoFileCleanerTest, EmptySetPathKeepsTheOldPath)
{
    TavoFileCleaner cleaner;
    cleaner.setPath(L"z:\\kept\\");
    cleaner.setPath(L"");
    EXPECT_EQ(cleaner.path(), L"z:\\kept\\");
}

// Only the module path decides: a program whose file was renamed after it started still runs
// from the folder (Windows allows renaming a running program's file).
TEST_F(TavoFileCleanerTest, TerminatesProgramsOfTheFolderButNotOfItsSubFolders)
{
    std::wstring folder = freshScratch(L"cleaner-kill");
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    struct Case {
        const wchar_t* file;
        const wchar_t* renamedTo;
        bool terminated;
    } cases[] = {
        { L"velcast.exe", nullptr, true },
        { L"sub\\velcast.exe", nullptr, false },
        { L"other.exe", L"renamed.exe", true },
    };
    // Ends the started programs even when an ASSERT leaves the test early. The one in sub is meant
    // to survive the cleaner, so without this it would go on running after the test.
    struct Programs {
        ~Programs()
        {
            for (HANDLE p : handles)
                terminate(p);
        }
        std::vector<HANDLE> handles;
    } programs;
    auto& processes = programs.handles;
    for (const auto& c : cases) {
        const std::wstring exe = folder + L"\\" + c.file;
        ASSERT_TRUE(CopyFileW(velcastExe().c_str(), exe.c_str(), FALSE));
        processes.push_back(startProgram(exe, L""));
        ASSERT_NE(processes.back(), nullptr);
        // The part after the last backslash, or the whole text if there is none: sub\velcast.exe
        // gives velcast.exe.
        const wchar_t* name = wcsrchr(c.file, L'\\') ? wcsrchr(c.file, L'\\') + 1 : c.file;
        // Two of the programs share the name velcast.exe, so the full path is needed to tell them
        // apart. Waiting here makes sure the program is up before it is renamed or the cleaner
        // starts.
        ASSERT_TRUE(waitFor([&] { return isRunning(name, exe); }, 10000));
        if (c.renamedTo) {
            ASSERT_TRUE(MoveFileW(exe.c_str(), (folder + L"\\" + c.renamedTo).c_str()));
        }
    }

    TavoFileCleaner cleaner;
    cleaner.setPath(folder + L"\\");
    cleaner.launch(false);

    for (size_t i = 0; i < processes.size(); ++i) {
        const auto& c = cases[i];
        // A terminated process may take a moment to end, hence up to 5 seconds for it. The
        // survivor is asked with no wait at all: WAIT_TIMEOUT then means it is still running.
        EXPECT_EQ(WaitForSingleObject(processes[i], c.terminated ? 5000 : 0), c.terminated ? WAIT_OBJECT_0 : WAIT_TIMEOUT)
            << std::string(c.file, c.file + wcslen(c.file));
    }
    EXPECT_FALSE(exists(folder + L"\\velcast.exe"));
    removeTree(folder);
}

} // namespace
