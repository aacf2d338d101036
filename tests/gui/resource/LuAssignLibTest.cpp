/*
 * Checks how resource names are expanded through aliases, and how the program path is turned into
 * home, bin and parent folders. The fixture tests work on the one shared library object: they set
 * aliases, call resolve and compare the whole resulting text. One of them empties the table and
 * relies on the next resolve to fill in the defaults. The folder tests pass literal program paths
 * to static functions, so they need no setup and leave no state behind.
 */
#include "gui/resource/LuAssignLib.h"

#include "TestText.h"

#include <gtest/gtest.h>

namespace {

// The alias table is process-wide: every test removes the aliases it adds.
class LuAssignLibTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The list spans the aliases of the whole fixture, so it also removes names the current
        // test never set. An alias used in a new test has to be added here.
        for (const wchar_t* alias :
             {L"uninstall", L"drive", L"top", L"skin", L"none", L"a1", L"b1", L"q"})
            lib->removeAssign(lu(alias));
    }
    std::wstring resolve(const wchar_t* name) { return str(lib->resolve(lu(name))); }

    LuAssignLib* lib = LuAssignLib::instance();
};

TEST_F(LuAssignLibTest, ExpandsAliasesAndNormalisesSeparators)
{
    // This must run before the first setAssign: a prefix without an alias leaves the name as it
    // is.
    EXPECT_EQ(resolve(L"uninstall:title.png"), L"uninstall:title.png");
    lib->setAssign(lu(L"uninstall"), lu(L"dll:///res"));
    lib->setAssign(lu(L"drive"), lu(L"Q:"));
    lib->setAssign(lu(L"top"), lu(L"dll:/"));
    lib->setAssign(lu(L"skin"), lu(L"lugui:skins"));
    lib->setAssign(lu(L"none"), lu(L""));
    lib->setAssign(lu(L"q"), lu(L"dll:///q"));

    const struct {
        const wchar_t* name;
        const wchar_t* expanded;
    } cases[] = {
        {L"uninstall:title.png", L"dll:///res/title.png"},
        {L"lugui:shadow.png", L"dll:///theme/gui/shadow.png"},
        {L"lugui:", L"dll:///theme/gui"},
        {L"D:\\Temp\\a.png", L"D:/Temp/a.png"},
        // A one-letter prefix is a drive even when an alias has that name.
        {L"q:\\a.png", L"q:/a.png"},
        {L"dll:///res///", L"dll:///res"},
        {L"drive:x/y.png", L"Q:x/y.png"},
        {L"top:a.png", L"dll:/a.png"},
        {L"skin:a.png", L"dll:///theme/gui/skins/a.png"},
        {L"none:abc", L""},
        {L"LUGUI:x.png", L"LUGUI:x.png"},
        {L"plain\\file.png", L"plain/file.png"},
        {L":x", L":x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve(c.name), c.expanded) << c.name;
}

TEST_F(LuAssignLibTest, SettingAnAliasAgainReplacesItsTarget)
{
    lib->setAssign(lu(L"uninstall"), lu(L"dll:///old"));
    lib->setAssign(lu(L"uninstall"), lu(L"dll:///res"));
    EXPECT_EQ(str(lib->assign(lu(L"uninstall"))), L"dll:///res");
    lib->removeAssign(lu(L"uninstall"));
    EXPECT_FALSE(lib->hasAssign(lu(L"uninstall")));
}

TEST_F(LuAssignLibTest, AliasesNamingEachOtherStopAfterABoundedNumberOfSteps)
{
    // Each step swaps a1:x and b1:x, so the expected a1:x also fixes that the step limit is even;
    // an odd limit would end on b1:x.
    lib->setAssign(lu(L"a1"), lu(L"b1:"));
    lib->setAssign(lu(L"b1"), lu(L"a1:"));
    EXPECT_EQ(resolve(L"a1:x"), L"a1:x");
}

TEST_F(LuAssignLibTest, ClearDropsEverythingAndResolveInstallsTheDefaultsAgain)
{
    lib->clear();
    EXPECT_FALSE(lib->isInitialised());
    // Asking for an alias does not install the defaults; the resolve call below does.
    EXPECT_FALSE(lib->hasAssign(lu(L"lugui")));
    EXPECT_EQ(resolve(L"lugui:a.png"), L"dll:///theme/gui/a.png");
    EXPECT_TRUE(lib->isInitialised());
    const std::wstring bin = str(LuAssignLib::applicationBinUrl());
    EXPECT_EQ(bin.rfind(L"file:///", 0), 0u) << bin;
    EXPECT_EQ(resolve(L"bin:x.png"), bin + L"/x.png");
    EXPECT_EQ(str(lib->assign(lu(L"root"))), bin);
    EXPECT_EQ(str(lib->assign(lu(L"home"))), str(LuAssignLib::applicationHomeUrl()));
}

TEST(LuAssignLibFolders, HomeSkipsBuildOutputFolders)
{
    const struct {
        const wchar_t* program;
        const wchar_t* home;
        const wchar_t* bin;
    } cases[] = {
        {L"D:\\Apps\\Tool\\uninstall.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool"},
        {L"D:\\Apps\\Tool\\Release\\u.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool/Release"},
        {L"D:\\Apps\\Tool\\Rel\\u.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool/Rel"},
        {L"D:\\Apps\\Tool\\debug\\u.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool/debug"},
        {L"D:\\Apps\\Tool\\WIN32\\u.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool/WIN32"},
        // Only the first five letters are compared.
        {L"D:\\Apps\\Tool\\Releases\\u.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool/Releases"},
        {L"D:\\Apps\\Tool\\Reload\\u.exe", L"file:///D:/Apps/Tool/Reload", L"file:///D:/Apps/Tool/Reload"},
        {L"D:\\Apps\\Tools\\u.exe", L"file:///D:/Apps/Tools", L"file:///D:/Apps/Tools"},
        {L"D:/Apps/Tool/u.exe", L"file:///D:/Apps/Tool", L"file:///D:/Apps/Tool"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(LuAssignLib::homeUrlFor(lu(c.program))), c.home) << c.program;
        EXPECT_EQ(str(LuAssignLib::binUrlFor(lu(c.program))), c.bin) << c.program;
    }
}

TEST(LuAssignLibFolders, ParentCutsAtTheLastSeparator)
{
    // Slash, backslash and colon all count as separators. One at the very end is passed over
    // first, so a/b/ gives a and not a/b. Text without a separator comes back unchanged.
    const struct {
        const wchar_t* path;
        const wchar_t* parent;
    } cases[] = {
        {L"a/b/c", L"a/b"},
        {L"a/b/", L"a"},
        {L"a\\b\\c", L"a\\b"},
        {L"a\\b/c", L"a\\b"},
        {L"C:x", L"C"},
        {L"abc", L"abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(LuAssignLib::parentPath(lu(c.path))), c.parent) << c.path;
}

} // namespace
