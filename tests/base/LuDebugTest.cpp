#include "base/LuDebug.h"

#include "base/LuString.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

TEST(LuDebug, ItemsAreFollowedBySpaces)
{
    LuDebug debug;
    debug << LuString::fromUtf16(L"LuAnchors:") << "fill \xE9" << LuString() << static_cast<const char*>(nullptr);
    EXPECT_EQ(debug.text(), L"LuAnchors: fill \x00E9   ");
}

TEST(LuDebug, DestructorWritesOneLineToStandardOutput)
{
    std::wostringstream captured;
    std::wstreambuf* previous = std::wcout.rdbuf(captured.rdbuf());
    {
        LuDebug() << "anchor" << LuString::fromUtf16(L"loop");
    }
    LuDebug() << "second";
    // An earlier failure of the stream does not swallow the next line.
    std::wcout.setstate(std::ios::badbit);
    LuDebug() << "third";
    std::wcout.rdbuf(previous);
    EXPECT_EQ(captured.str(), L"Debug: anchor loop \nDebug: second \nDebug: third \n");
}

} // namespace
