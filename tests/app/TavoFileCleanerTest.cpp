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

class RecordingListener : public TavoWorkerListener {
public:
    void onProductRunning() override {}
    void onCheckPassed() override {}
    void onProgress(const std::wstring& item, int done, int total) override { reports.push_back({ item, done, total }); }
    void onCleanFinished() override { ++finished; }

    std::vector<Report> reports;
    int finished = 0;
};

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

    ASSERT_EQ(listener.reports.size(), 301u);
    EXPECT_EQ(listener.reports.front().item, folder + L"UnInstall.exe");
    EXPECT_EQ(listener.reports.front().done, start + 1);
    EXPECT_EQ(listener.reports.back().done, start + 301);
    for (const auto& r : listener.reports)
        EXPECT_EQ(r.total, 200);
    EXPECT_EQ(listener.finished, 1);
    EXPECT_FALSE(exists(folder));
}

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
    EXPECT_EQ(listener.finished, 0);
    EXPECT_EQ(listener.reports.size(), 1u);
}

TEST_F(TavoFileCleanerTest, EmptySetPathKeepsTheOldPath)
{
    TavoFileCleaner cleaner;
    cleaner.setPath(L"z:\\kept\\");
    cleaner.setPath(L"");
    EXPECT_EQ(cleaner.path(), L"z:\\kept\\");
}

TEST_F(TavoFileCleanerTest, TerminatesProgramsOfTheFolderButNotOfItsSubFolders)
{
    std::wstring folder = freshScratch(L"cleaner-kill");
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(velcastExe().c_str(), (folder + L"\\velcast.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(velcastExe().c_str(), (folder + L"\\sub\\velcast.exe").c_str(), FALSE));
    HANDLE top = startProgram(folder + L"\\velcast.exe", L"");
    HANDLE sub = startProgram(folder + L"\\sub\\velcast.exe", L"");
    ASSERT_TRUE(top && sub);
    ASSERT_TRUE(waitFor([&] { return isRunning(L"velcast.exe", folder + L"\\sub\\velcast.exe"); }, 10000));

    TavoFileCleaner cleaner;
    cleaner.setPath(folder + L"\\");
    cleaner.launch(false);

    EXPECT_EQ(WaitForSingleObject(top, 5000), WAIT_OBJECT_0) << "the folder's own program still runs";
    EXPECT_EQ(WaitForSingleObject(sub, 0), WAIT_TIMEOUT) << "a sub-folder's program was terminated";
    EXPECT_FALSE(exists(folder + L"\\velcast.exe"));
    CloseHandle(top);
    terminate(sub);
    removeTree(folder);
}

} // namespace
