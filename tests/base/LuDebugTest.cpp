#include "base/LuDebug.h"

#include "base/LuString.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(LuDebug, ItemsAreFollowedBySpaces)
{
    LuDebug debug;
    debug << LuString::fromUtf16(L"LuAnchors:") << "fill \xE9" << LuString() << static_cast<const char*>(nullptr);
    EXPECT_EQ(debug.text(), L"LuAnchors: fill \x00E9   ");
}

// Standard output is a pipe here, as it is when a test or a script runs the program.
TEST(LuDebug, DestructorWritesOneLineToStandardOutput)
{
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16));
    HANDLE previous = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
    {
        LuDebug() << "anchor" << LuString::fromUtf16(L"loop");
    }
    // A character outside ASCII arrives whole and does not swallow the next line.
    LuDebug() << LuString::fromUtf16(L"\u5378\u8f7d");
    LuDebug() << "third";
    SetStdHandle(STD_OUTPUT_HANDLE, previous);
    CloseHandle(writeEnd);
    std::string captured;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        captured.append(buffer, got);
    CloseHandle(readEnd);
    EXPECT_EQ(captured, "Debug: anchor loop \nDebug: \xE5\x8D\xB8\xE8\xBD\xBD \nDebug: third \n");
}

} // namespace
