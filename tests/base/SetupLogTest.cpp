#include "base/SetupLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <shlobj.h>

namespace {

std::string readFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, &bytes[0], DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring unitsOf(const std::string& bytes, size_t from)
{
    std::wstring units;
    for (size_t i = from; i + 1 < bytes.size(); i += 2)
        units += wchar_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return units;
}

const std::string ByteOrderMark = "\xFF\xFE";

// Each test logs into a folder of its own below the temporary folder.
class SetupLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"lu-setuplog-" + std::to_wstring(GetCurrentProcessId()) + L"-"
            + std::to_wstring(++counter) + L"\\";
    }

    void TearDown() override
    {
        log.reset();
        removeTree(folder);
    }

    static void removeTree(const std::wstring& path)
    {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((path + L"*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeTree(path + name + L"\\");
                else
                    DeleteFileW((path + name).c_str());
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
        RemoveDirectoryW(path.c_str());
    }

    SetupLog& openLog()
    {
        log = std::make_unique<SetupLog>(folder);
        log->setFileName(L"velcastUnist.log");
        return *log;
    }

    std::wstring logPath() const { return folder + L"velcastUnist.log"; }

    // Puts these bytes at the log path, with no log holding the file open.
    void placeLogFile(const std::string& bytes)
    {
        log.reset();
        SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        writeFile(logPath(), bytes);
    }

    static int counter;
    std::wstring folder;
    std::unique_ptr<SetupLog> log;
};

int SetupLogTest::counter = 0;

TEST(SetupLogFormat, TimeStamp)
{
    struct Case {
        SYSTEMTIME time; // year, month, day of week, day, hour, minute, second, ms
        const wchar_t* expected;
    };
    const Case cases[] = {
        { { 2026, 3, 6, 7, 9, 5, 3, 0 }, L"[2026-03-07 09:05:03] msg\r\n" },
        { { 2026, 12, 0, 31, 23, 59, 59, 999 }, L"[2026-12-31 23:59:59] msg\r\n" },
        { { 999, 1, 0, 2, 0, 0, 0, 0 }, L"[ 999-01-02 00:00:00] msg\r\n" },
        { { 7, 10, 0, 11, 12, 13, 14, 0 }, L"[   7-10-11 12:13:14] msg\r\n" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetupLog::formatLine(c.time, L"msg"), c.expected);
}

TEST(SetupLogFormat, FormattedTextIsCutAt2046Characters)
{
    struct Case {
        size_t length;
        size_t kept;
    };
    const Case cases[] = { { 0, 0 }, { 2045, 2045 }, { 2046, 2046 }, { 2047, 2046 }, { 3000, 2046 } };
    for (const Case& c : cases) {
        std::wstring text(c.length, L'x');
        std::wstring result = L"old";
        EXPECT_EQ(formatString(result, L"%s", text.c_str()).size(), c.kept) << c.length;
        EXPECT_EQ(result.size(), c.kept);
    }
    std::wstring result;
    EXPECT_EQ(formatString(result, L"%s\\%s %d", L"c:\\a", L"b", 42), L"c:\\a\\b 42");
    EXPECT_EQ(formatString(result, nullptr), L"");
}

TEST_F(SetupLogTest, NewFileStartsWithByteOrderMark)
{
    SetupLog& setupLog = openLog();
    EXPECT_FALSE(SetupLog::fileExists(logPath()));
    setupLog.writeLine(L"first");
    setupLog.print(L"%s %d", L"second", 2);
    std::string bytes = readFile(logPath());
    ASSERT_EQ(bytes.substr(0, 2), ByteOrderMark);
    std::wstring text = unitsOf(bytes, 2);
    ASSERT_EQ(text.size(), 2u * 22 + 5 + 8 + 4);
    EXPECT_EQ(text[0], L'[');
    EXPECT_EQ(text.substr(20, 9), L"] first\r\n");
    EXPECT_EQ(text.substr(text.size() - 12), L"] second 2\r\n");
    EXPECT_TRUE(SetupLog::fileExists(logPath()));
}

TEST_F(SetupLogTest, ExistingFileIsAppendedToOrRestartedBySize)
{
    struct Case {
        const char* name;
        size_t existingBytes;
        bool kept;
    };
    const Case cases[] = {
        { "empty file", 0, false },
        { "small file", 100, true },
        { "exactly 1 MiB", 1048576, true },
        { "one byte past 1 MiB", 1048577, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string existing(c.existingBytes, 'e');
        if (!existing.empty())
            existing.replace(0, 2, ByteOrderMark);
        placeLogFile(existing);

        openLog().writeLine(L"line");
        log.reset();
        std::string bytes = readFile(logPath());
        size_t lineBytes = (22 + 4 + 2) * 2;
        if (c.kept) {
            ASSERT_EQ(bytes.size(), c.existingBytes + lineBytes);
            EXPECT_EQ(bytes.substr(0, c.existingBytes), existing);
        } else {
            ASSERT_EQ(bytes.size(), 2 + lineBytes);
            EXPECT_EQ(bytes.substr(0, 2), ByteOrderMark);
        }
        EXPECT_EQ(unitsOf(bytes, bytes.size() - 12), L"line\r\n");
    }
}

TEST_F(SetupLogTest, LongMessageLosesItsLineEnd)
{
    std::wstring message(3000, L'm');
    openLog().print(L"%s", message.c_str());
    std::string bytes = readFile(logPath());
    ASSERT_EQ(bytes.size(), 2 + 2046 * 2);
    std::wstring text = unitsOf(bytes, 2);
    EXPECT_EQ(text.substr(20, 3), L"] m");
    EXPECT_EQ(text.back(), L'm');
}

TEST_F(SetupLogTest, FolderAtTheLogPathIsRetriedSilently)
{
    SetupLog& setupLog = openLog();
    ASSERT_TRUE(CreateDirectoryW(logPath().c_str(), nullptr));
    EXPECT_FALSE(SetupLog::fileExists(logPath()));
    setupLog.writeLine(L"lost");
    EXPECT_FALSE(setupLog.isOpen());

    // Each later line tries again.
    ASSERT_TRUE(RemoveDirectoryW(logPath().c_str()));
    setupLog.writeLine(L"kept");
    EXPECT_TRUE(setupLog.isOpen());
    std::wstring text = unitsOf(readFile(logPath()), 2);
    EXPECT_EQ(text.find(L"lost"), std::wstring::npos);
    EXPECT_NE(text.find(L"] kept\r\n"), std::wstring::npos);
}

// A file counts as existing only when its last-write time has a DOS date and time; one that
// does not (before 1980) is taken for missing, so CREATE_NEW fails and nothing is written.
TEST_F(SetupLogTest, ExistenceNeedsALastWriteTimeWithADosDate)
{
    struct Case {
        const char* name;
        WORD lastWriteYear; // 0: leave the file's time as it is
        bool exists;
    };
    const Case cases[] = {
        { "written now", 0, true },
        { "written in 1980", 1980, true },
        { "written in 1975", 1975, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string existing = ByteOrderMark + "ol";
        placeLogFile(existing);
        if (c.lastWriteYear) {
            SYSTEMTIME time = { c.lastWriteYear, 6, 0, 15, 12, 0, 0, 0 };
            FILETIME stamp;
            ASSERT_TRUE(SystemTimeToFileTime(&time, &stamp));
            HANDLE file = CreateFileW(logPath().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                      0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
            CloseHandle(file);
        }
        EXPECT_EQ(SetupLog::fileExists(logPath()), c.exists);

        SetupLog& setupLog = openLog();
        setupLog.writeLine(L"line");
        EXPECT_EQ(setupLog.isOpen(), c.exists);
        log.reset();
        std::string bytes = readFile(logPath());
        if (c.exists)
            EXPECT_EQ(unitsOf(bytes, bytes.size() - 12), L"line\r\n");
        else
            EXPECT_EQ(bytes, existing);
    }
}

TEST_F(SetupLogTest, FileNameChosenAfterTheFirstLineHasNoEffect)
{
    SetupLog& setupLog = openLog();
    EXPECT_EQ(setupLog.fullPath(), logPath());
    setupLog.writeLine(L"one");
    setupLog.setFileName(L"other.log");
    setupLog.writeLine(L"two");
    EXPECT_EQ(GetFileAttributesW((folder + L"other.log").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(unitsOf(readFile(logPath()), 2).size(), 2u * (22 + 3 + 2));
}

TEST_F(SetupLogTest, DefaultFileNameAndCreatedFolder)
{
    SetupLog setupLog(folder + L"nested\\deeper");
    EXPECT_EQ(setupLog.folder(), folder + L"nested\\deeper\\");
    EXPECT_EQ(setupLog.fullPath(), folder + L"nested\\deeper\\setupV2.log");
    DWORD attributes = GetFileAttributesW(setupLog.folder().c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(SetupLogTest, LinesFromTwoThreadsStayWhole)
{
    SetupLog& setupLog = openLog();
    constexpr int Lines = 400;
    auto writer = [&](const wchar_t* text) {
        for (int i = 0; i < Lines; ++i)
            setupLog.writeLine(text);
    };
    std::thread worker(writer, L"worker line");
    writer(L"ui line");
    worker.join();
    log.reset();

    std::wstring text = unitsOf(readFile(logPath()), 2);
    int worker_lines = 0;
    int ui_lines = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        ASSERT_NE(end, std::wstring::npos);
        std::wstring line = text.substr(start, end - start);
        ASSERT_EQ(line[0], L'[');
        std::wstring message = line.substr(22);
        if (message == L"worker line")
            ++worker_lines;
        else if (message == L"ui line")
            ++ui_lines;
        else
            ADD_FAILURE() << "torn line at " << start;
        start = end + 2;
    }
    EXPECT_EQ(worker_lines, Lines);
    EXPECT_EQ(ui_lines, Lines);
}

// Two logs on one file stand for two runs: each has its own handles, and every line of both,
// batched or not, arrives whole.
TEST_F(SetupLogTest, TwoLogsOnOneFileKeepEveryLineWhole)
{
    SetupLog& first = openLog();
    SetupLog second(folder);
    second.setFileName(L"velcastUnist.log");
    constexpr int Lines = 1000;
    auto writer = [&](SetupLog& target, const wchar_t* text, bool batched) {
        std::unique_ptr<SetupLog::Batch> batch(batched ? new SetupLog::Batch(target) : nullptr);
        for (int i = 0; i < Lines; ++i)
            target.writeLine(text);
    };
    std::thread other(writer, std::ref(second), L"second run", true);
    writer(first, L"first run", false);
    other.join();
    log.reset();

    std::wstring text = unitsOf(readFile(logPath()), 2);
    int firstLines = 0;
    int secondLines = 0;
    for (size_t start = 0, end; start < text.size(); start = end + 2) {
        end = text.find(L"\r\n", start);
        ASSERT_NE(end, std::wstring::npos);
        const std::wstring line = text.substr(start, end - start);
        ASSERT_GE(line.size(), 22u);
        ASSERT_EQ(line[0], L'[');
        const std::wstring message = line.substr(22);
        firstLines += message == L"first run";
        secondLines += message == L"second run";
        if (message != L"first run" && message != L"second run")
            ADD_FAILURE() << "torn line at " << start;
    }
    EXPECT_EQ(firstLines, Lines);
    EXPECT_EQ(secondLines, Lines);
}

// A batch holds its lines back until it has BatchLines of them or ends; batches nest.
TEST_F(SetupLogTest, BatchWritesItsLinesInGroups)
{
    SetupLog& setupLog = openLog();
    setupLog.writeLine(L"before");
    const size_t lineBytes = SetupLog::formatLine(SYSTEMTIME {}, L"n").size() * 2;
    const size_t start = readFile(logPath()).size();
    {
        SetupLog::Batch outer(setupLog);
        {
            SetupLog::Batch inner(setupLog);
            for (int i = 0; i < SetupLog::BatchLines - 1; ++i)
                setupLog.writeLine(L"n");
        }
        EXPECT_EQ(readFile(logPath()).size(), start) << "an inner batch's end writes nothing";
        setupLog.writeLine(L"n");
        EXPECT_EQ(readFile(logPath()).size(), start + SetupLog::BatchLines * lineBytes);
        setupLog.writeLine(L"n");
        EXPECT_EQ(readFile(logPath()).size(), start + SetupLog::BatchLines * lineBytes);
    }
    EXPECT_EQ(readFile(logPath()).size(), start + (SetupLog::BatchLines + 1) * lineBytes);
    setupLog.beginBatch(); // never ended
    setupLog.writeLine(L"held at destruction");
    log.reset(); // a log destroyed inside a batch still writes what it holds
    const std::wstring text = unitsOf(readFile(logPath()), 2);
    EXPECT_NE(text.find(L"] held at destruction\r\n"), std::wstring::npos);
}

TEST(SetupLogGlobal, LogsBelowRoamingApplicationData)
{
    wchar_t appData[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE));
    SetupLog& global = SetupLog::global();
    EXPECT_EQ(global.folder(), std::wstring(appData) + L"\\kestrin\\velcast\\setup\\");
    EXPECT_NE(GetFileAttributesW(global.folder().c_str()), INVALID_FILE_ATTRIBUTES);

    std::wstring name = L"lu-test-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    logSetFileName(name.c_str());
    EXPECT_EQ(global.fullPath(), global.folder() + name);
    logPrint(L"%s, value %d", L"TavoTest::run", 7);
    std::string bytes = readFile(global.fullPath());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), ByteOrderMark);
    EXPECT_NE(unitsOf(bytes, 2).find(L"] TavoTest::run, value 7\r\n"), std::wstring::npos);
}

} // namespace
