/*
 * Exercises LuFile against real files in the temporary folder and against the engine chosen for
 * names that start with a colon. The fixture reserves a fresh path for each test and deletes
 * whatever is left there afterwards. Its write and readAll helpers each open a LuFile of their
 * own, so a test sees what reached the disk and not the state of an open object.
 */
#include "gui/resource/LuFile.h"
#include "gui/resource/LuResourceFileEngine.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

class LuFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        wchar_t name[MAX_PATH] = {};
        GetTempFileNameW(folder, L"luf", 0, name);
        // GetTempFileNameW creates the file when its number argument is 0. It is deleted again
        // because the tests need a free path, above all the one that expects a missing file.
        DeleteFileW(name);
        m_path = name;
    }
    void TearDown() override { DeleteFileW(m_path.c_str()); }

    LuString path() const { return LuString::fromUtf16(m_path.c_str()); }
    bool write(int flags, const std::string& bytes)
    {
        LuFile file(path());
        if (!file.open(flags))
            return false;
        return file.write(bytes.data(), int64_t(bytes.size())) == int64_t(bytes.size());
    }
    std::string readAll()
    {
        LuFile file(path());
        // The marker text keeps a failed open apart from an empty file, which would give an empty
        // string.
        if (!file.open(LuFile::OpenRead))
            return "<not opened>";
        const LuByteArray bytes = file.readAll();
        return std::string(bytes.constData(), size_t(bytes.length()));
    }

    std::wstring m_path;
};

TEST_F(LuFileTest, ReadingAMissingFileFailsWithoutCreatingIt)
{
    LuFile file(path());
    EXPECT_TRUE(file.hasEngine());
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.open(LuFile::OpenRead));
    EXPECT_TRUE(file.readAll().isNull());
    // Asks Windows directly, so the answer does not depend on the class under test.
    EXPECT_EQ(GetFileAttributesW(m_path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(LuFileTest, WriteAppendAndTruncate)
{
    ASSERT_TRUE(write(LuFile::OpenWrite, "hello"));
    EXPECT_EQ(readAll(), "hello");
    // Without append or truncate a write starts over the old bytes.
    ASSERT_TRUE(write(LuFile::OpenWrite, "J"));
    EXPECT_EQ(readAll(), "Jello");
    ASSERT_TRUE(write(LuFile::OpenWrite | LuFile::OpenAppend, " world"));
    EXPECT_EQ(readAll(), "Jello world");
    ASSERT_TRUE(write(LuFile::OpenWrite | LuFile::OpenTruncate, "new"));
    EXPECT_EQ(readAll(), "new");
}

TEST_F(LuFileTest, SeekPositionSizeAndReadAllFromThePosition)
{
    ASSERT_TRUE(write(LuFile::OpenWrite, "0123456789"));
    LuFile file(path());
    ASSERT_TRUE(file.open(LuFile::OpenRead));
    EXPECT_EQ(file.size(), 10);
    EXPECT_EQ(file.position(), 0);
    // Of the ten bytes, 6 to 9 remain, so readAll returns four and leaves the position at the end.
    EXPECT_TRUE(file.seek(6));
    EXPECT_EQ(file.position(), 6);
    EXPECT_FALSE(file.atEnd());
    const LuByteArray rest = file.readAll();
    EXPECT_EQ(std::string(rest.constData(), size_t(rest.length())), "6789");
    EXPECT_TRUE(file.atEnd());
}

TEST(LuResourceFileEngine, EveryOperationFails)
{
    LuFile file(lu(L":/images/a.png"));
    ASSERT_TRUE(file.hasEngine());
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.open(LuFile::OpenRead));
    EXPECT_TRUE(file.readAll().isNull());

    LuResourceFileEngine engine(lu(L":/images/a.png"));
    char buffer[4] = {};
    // A failing engine still says it is not at the end, so a loop that waits only for atEnd would
    // not stop. The negative result of read is what reports the failure.
    EXPECT_FALSE(engine.atEnd());
    EXPECT_EQ(engine.size(), 0);
    EXPECT_EQ(engine.position(), 0);
    EXPECT_FALSE(engine.seek(1));
    EXPECT_LT(engine.read(buffer, 4), 0);
    EXPECT_LT(engine.write(buffer, 4), 0);
}

} // namespace
