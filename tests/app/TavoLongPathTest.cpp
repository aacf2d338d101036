#include "app/TavoLongPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns each character into one byte, which is enough because the paths in this test are plain
// ASCII.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(TavoLongPath, ConvertsBetweenPlainAndLongForms)
{
    struct Case {
        const wchar_t* plain;
        const wchar_t* longForm;
        // False where several spellings share one long form: \\.\C:\Velora and C:\Velora both
        // become \\?\C:\Velora, and toPlain can return only the second.
        bool roundTrip; // toPlain(longForm) gives plain back
    } cases[] = {
        { L"C:\\Velora", L"\\\\?\\C:\\Velora", true },
        { L"z:\\a b\\c\\", L"\\\\?\\z:\\a b\\c\\", true },
        { L"C:\\", L"\\\\?\\C:\\", true },
        { L"\\\\server\\share\\Velora", L"\\\\?\\UNC\\server\\share\\Velora", true },
        { L"\\\\server\\share", L"\\\\?\\UNC\\server\\share", true },
        { L"\\\\.\\C:\\Velora", L"\\\\?\\C:\\Velora", false },
        { L"\\\\?\\C:\\Velora", L"\\\\?\\C:\\Velora", false },
        { L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x", false },
        { L"\\\\?\\Volume{00000000-0000-0000-0000-000000000043}\\x",
          L"\\\\?\\Volume{00000000-0000-0000-0000-000000000043}\\x", true },
        { L"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0", true }, // a device, not a drive path
        { L"Velora", L"Velora", true },                             // relative paths stay as they are
        { L"C:Velora", L"C:Velora", true },
        { L"", L"", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(TavoLongPath::toLong(c.plain)), narrow(c.longForm)) << narrow(c.plain);
        if (c.roundTrip)
            EXPECT_EQ(narrow(TavoLongPath::toPlain(c.longForm)), narrow(c.plain)) << narrow(c.longForm);
    }
    // The way back for a form the table skips: UNC is dropped and the two leading backslashes
    // return. The bare drive below gets no backslash added.
    EXPECT_EQ(narrow(TavoLongPath::toPlain(L"\\\\?\\UNC\\server\\share\\x")), "\\\\server\\share\\x");
    EXPECT_EQ(narrow(TavoLongPath::toPlain(L"\\\\?\\C:")), "C:");
}

} // namespace
