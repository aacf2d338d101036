// Checks the built uninstall.exe as Windows sees it: a 32-bit GUI program that brings no DLL of
// its own and carries its manifest, icon and version.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring productPath()
{
    wchar_t self[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring dir(self, n);
    // The added 1 keeps the trailing separator, so the relative path can be appended directly.
    dir.erase(dir.find_last_of(L"\\/") + 1);
    std::wstring path = dir + PRODUCT_FROM_TEST_DIR;
    for (auto& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// A file that cannot be opened gives an empty vector, which SetUp turns into a failure through its
// size check.
std::vector<unsigned char> readFile(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<unsigned char> bytes;
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(h);
    // Cut to what was really read, so that a short read leaves no zero bytes at the end that look
    // like content.
    bytes.resize(got);
    return bytes;
}

class ProductFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each assertion guards the read after it: the size before the DOS header, the header
        // offset before the NT headers. A truncated file then fails here instead of being read
        // past its end.
        bytes = readFile(productPath());
        ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER)) << "cannot read the product";
        auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
        ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
        ASSERT_LT(static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32), bytes.size());
        nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
        ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    }

    // File offset of a relative virtual address, through the section table.
    const unsigned char* at(DWORD rva) const
    {
        auto section = IMAGE_FIRST_SECTION(nt);
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
            // The two sizes differ through file alignment or zero-filled data, so the larger one
            // bounds the section. With a section at address 0x3000 and file offset 0x1200, rva
            // 0x3010 maps to 0x1210.
            DWORD size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
            if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size)
                return bytes.data() + section->PointerToRawData + (rva - section->VirtualAddress);
        }
        return nullptr;
    }

    std::vector<std::string> importedDlls() const
    {
        std::vector<std::string> names;
        const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        auto desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(dir.VirtualAddress));
        // The table ends with an entry whose Name is zero. A program without imports has address
        // 0, which lies in no section, so at() returns null and the list stays empty.
        for (; desc && desc->Name; ++desc)
            names.emplace_back(reinterpret_cast<const char*>(at(desc->Name)));
        return names;
    }

    std::vector<unsigned char> bytes;
    // Points into bytes, which must therefore not be resized or reassigned while it is in use.
    const IMAGE_NT_HEADERS32* nt = nullptr;
};

TEST_F(ProductFile, IsA32BitGuiProgram)
{
    // Machine and Magic lie at the same offsets in 32-bit and 64-bit headers, so a 64-bit build
    // fails these checks properly although it is read through the 32-bit structure.
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// The program is downloaded and copied to a staging folder on every run: it stays small,
// its pictures included.
TEST_F(ProductFile, FitsInOneMebibyte)
{
    EXPECT_LE(bytes.size(), 1024u * 1024u);
    EXPECT_EQ(nt->FileHeader.PointerToSymbolTable, 0u) << "symbols are stripped";
    EXPECT_EQ(nt->FileHeader.NumberOfSymbols, 0u);
    // The eight-byte signature that starts every PNG file; counting it counts the pictures stored
    // unchanged. The search resumes one byte after each hit, so none is counted twice.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    int pictures = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), png, png + sizeof(png))) != bytes.end(); ++at)
        ++pictures;
    EXPECT_GE(pictures, PACKED_PICTURES) << "every picture of the resource packs is inside";
    for (const char* name : {"res/title.png", "res/background.png", "res/progressbar.png", "res/close_normal.png"})
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), name, name + strlen(name)), bytes.end()) << name;
}

TEST_F(ProductFile, ImportsOnlySystemDlls)
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    auto dlls = importedDlls();
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(dlls.empty());
    for (const auto& dll : dlls) {
        std::wstring wide(dll.begin(), dll.end());
        EXPECT_NE(GetFileAttributesW((std::wstring(system) + L"\\" + wide).c_str()), INVALID_FILE_ATTRIBUTES)
            << dll << " is not a system DLL";
        // Catches compiler runtimes such as libstdc++ even if a copy happens to lie in the system
        // folder.
        EXPECT_NE(_strnicmp(dll.c_str(), "lib", 3), 0) << dll << " is a runtime the program must carry inside";
    }
}

TEST_F(ProductFile, CarriesManifestIconAndVersion)
{
    std::wstring path = productPath();
    // Mapped as data only: no code of the product runs and its imports are not loaded.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);

    // Id 1 is where Windows looks for the manifest of an executable.
    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    auto text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    // Resource text has no terminating null, so the length must come from SizeofResource.
    std::string xml(text, SizeofResource(module, manifest));
    EXPECT_NE(xml.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(xml.find("supportedOS"), std::string::npos);
    EXPECT_NE(xml.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>"),
              std::string::npos) << "the cleaner reaches files past 260 characters";
    // The search also matches dpiAwareness, so neither form of the setting may appear.
    EXPECT_EQ(xml.find("dpiAware"), std::string::npos) << "the program stays DPI-unaware for now";

    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON), nullptr);
    FreeLibrary(module);

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    wchar_t* product = nullptr;
    UINT length = 0;
    // The hexadecimal part names the language and code page of the string table, so a version
    // block under another language fails here. The returned pointer leads into info, which must
    // outlive the comparison.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\080404b0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(product, L"Velora");
}

} // namespace
