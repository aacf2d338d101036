/*
 * Checks how the resource library picks a mapping by URL scheme and how the file mapping reads
 * from disk. A test asks the shared library object for a mapping, adds or writes bytes, and reads
 * them back through the library or the mapping itself. Schemes and entries added here stay for the
 * rest of the process, so the order of the tests and the choice of names matter.
 */
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourceLib.h"
#include "gui/resource/LuResourceMappingDLL.h"
#include "gui/resource/LuResourceMappingFile.h"
#include "gui/resource/LuUrl.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

namespace {

LuByteArray bytesOf(const char* text, int length)
{
    LuByteArray bytes;
    bytes.resize(length);
    memcpy(bytes.data(), text, size_t(length));
    return bytes;
}

// Built with an explicit length so that zero bytes inside the contents are compared too.
std::string text(const LuByteArray& bytes) { return std::string(bytes.constData(), size_t(bytes.length())); }

// A scratch file in the prefix's temporary folder, removed afterwards.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& contents)
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        wchar_t name[MAX_PATH] = {};
        GetTempFileNameW(folder, L"lur", 0, name);
        m_path = name;
        // The file already exists, since GetTempFileNameW made it; CREATE_ALWAYS empties it and
        // opens it for writing.
        HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, contents.data(), DWORD(contents.size()), &written, nullptr);
        // The handle was opened without sharing, so nobody else could open the file until it is
        // closed here.
        CloseHandle(h);
    }
    ~ScratchFile() { DeleteFileW(m_path.c_str()); }
    LuString path() const { return LuString::fromUtf16(m_path.c_str()); }

private:
    std::wstring m_path;
};

TEST(LuResourceLib, ServesDllAndFileFromTheStart)
{
    LuResourceLib* lib = LuResourceLib::instance();
    EXPECT_NE(objectCast<LuResourceMappingDLL>(lib->mapping(lu(L"dll"))), nullptr);
    EXPECT_NE(objectCast<LuResourceMappingFile>(lib->mapping(lu(L"file"))), nullptr);
    EXPECT_EQ(lib->mapping(lu(L"http")), nullptr);
    EXPECT_TRUE(lib->data(LuUrl("http://host/x.png")).isNull());
}

TEST(LuResourceLib, RegisterMappingRefusesTakenSchemesAndOtherClasses)
{
    LuResourceLib* lib = LuResourceLib::instance();
    // The pointer is kept to prove that the refused call below leaves the existing mapping in
    // place.
    LuResourceMapping* dll = lib->mapping(lu(L"dll"));
    EXPECT_FALSE(lib->registerMapping(lu(L"dll"), LuResourceMappingFile::staticClassRecord()));
    EXPECT_EQ(lib->mapping(lu(L"dll")), dll);
    EXPECT_FALSE(lib->registerMapping(lu(L"none"), nullptr));
    // The class record must belong to a mapping class. LuAssignLib is not one, so no mapping
    // appears under the scheme.
    EXPECT_FALSE(lib->registerMapping(lu(L"alias"), LuAssignLib::staticClassRecord()));
    EXPECT_EQ(lib->mapping(lu(L"alias")), nullptr);

    // The scheme stays taken afterwards, and a second registration would be refused, so no other
    // test should register mem.
    ASSERT_TRUE(lib->registerMapping(lu(L"mem"), LuResourceMapping::staticClassRecord()));
    LuResourceMapping* mem = lib->mapping(lu(L"mem"));
    ASSERT_NE(mem, nullptr);
    EXPECT_TRUE(mem->addData(LuUrl("mem:///a/b.bin"), bytesOf("abc", 3)));
    EXPECT_TRUE(mem->contains(LuUrl("mem:///a/b.bin")));
    // With two slashes, a is the host and b.bin the path, which is a different entry.
    EXPECT_FALSE(mem->contains(LuUrl("mem://a/b.bin")));
    EXPECT_EQ(text(lib->data(LuUrl("mem:///a/b.bin"))), "abc");
    EXPECT_TRUE(lib->data(LuUrl("mem:///a/c.bin")).isNull());
    // Adding under an existing name replaces the bytes.
    mem->addData(LuUrl("mem:///a/b.bin"), bytesOf("xy", 2));
    EXPECT_EQ(text(lib->data(LuUrl("mem:///a/b.bin"))), "xy");
}

TEST(LuResourceMappingFile, ReadsFilesByPathAndFileUrlWithoutKeepingThem)
{
    // A leading zero byte must not turn the contents into an empty array.
    const std::string contents("\0PNG-like\r\n", 11);
    ScratchFile file(contents);
    LuResourceLib* lib = LuResourceLib::instance();
    LuResourceMapping* files = lib->mapping(lu(L"file"));
    const LuUrl byPath(file.path());
    const LuUrl byUrl(lu(L"file:///") + file.path());
    EXPECT_EQ(str(byPath.path()), str(byUrl.path()));

    EXPECT_TRUE(files->contains(byPath));
    EXPECT_EQ(text(lib->data(byPath)), contents);
    EXPECT_EQ(text(lib->data(byUrl)), contents);
    // Reading from disk stores no entry, so a later read sees the file as it is then.
    EXPECT_EQ(files->entryCount(), 0);
}

TEST(LuResourceMappingFile, MissingFilesAndResourcePathsGiveNothing)
{
    LuResourceLib* lib = LuResourceLib::instance();
    LuResourceMapping* files = lib->mapping(lu(L"file"));
    const LuUrl missing("C:/no/such/folder/picture.png");
    EXPECT_FALSE(files->contains(missing));
    EXPECT_TRUE(lib->data(missing).isNull());
    const LuUrl resource("file:///:/images/a.png");
    EXPECT_EQ(str(resource.path()), L":/images/a.png");
    EXPECT_FALSE(files->contains(resource));
    EXPECT_TRUE(lib->data(resource).isNull());
}

TEST(LuResourceMappingFile, AddedBytesComeBeforeTheDisk)
{
    LuResourceMapping* files = LuResourceLib::instance()->mapping(lu(L"file"));
    const LuUrl url("C:/virtual/only.txt");
    // No such file is needed, as stored entries are looked up first. The entry is not removed, so
    // this test has to run after the one that expects an entry count of 0.
    files->addData(url, bytesOf("kept", 4));
    EXPECT_EQ(text(files->data(url)), "kept");
}

} // namespace
