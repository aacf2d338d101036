#include "app/TavoRunRequest.h"
#include "tests/app/support/AppTestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace AppTestPaths;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Read with the current folder inside a scratch tree: relative paths name folders of that tree.
TEST(TavoRunRequest, ReadsTheModelAndTheAbsolutePathOnce)
{
    const std::wstring base = freshScratch(L"request");
    for (const wchar_t* sub : { L"\\start", L"\\start\\sub", L"\\sibling", L"\\two words" })
        CreateDirectoryW((base + sub).c_str(), nullptr);
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW((base + L"\\start").c_str()));

    struct Case {
        std::wstring commandLine;
        TavoRunRequest::RunModel model;
        std::wstring path;
    } cases[] = {
        { L"", TavoRunRequest::Prompt, L"" },
        { L"\"y:\\app\\uninstall.exe\"", TavoRunRequest::Prompt, L"" },
        { L"-silence -delete -path .", TavoRunRequest::Silence, L"" },
        { L"-silencedelete -path .", TavoRunRequest::SilenceDelete, base + L"\\start" },
        { L"-delete -path ..\\sibling", TavoRunRequest::Delete, base + L"\\sibling" },
        { L"-delete -path=sub", TavoRunRequest::Delete, base + L"\\start\\sub" },
        { L"-delete -path z:sub", TavoRunRequest::Delete, base + L"\\start\\sub" }, // drive z:'s current folder
        { L"-delete -path \\request\\sibling", TavoRunRequest::Delete, base + L"\\sibling" }, // the current drive's root
        { L"-delete -path \"" + base + L"\\two words\"", TavoRunRequest::Delete, base + L"\\two words" },
        { L"-delete -path \"" + base + L"/sibling/../start/\"", TavoRunRequest::Delete, base + L"\\start\\" },
        { L"-silencedelete -path \"" + base + L"\\sibling  \"", TavoRunRequest::SilenceDelete, base + L"\\sibling" },
        { L"-delete -path \"\\\\?\\" + base + L"\\sibling\"", TavoRunRequest::Delete, L"\\\\?\\" + base + L"\\sibling" },
        { L"-delete -path \"" + base + L"\\two words", TavoRunRequest::Prompt, L"" }, // unclosed: the first word
        { L"-delete -path", TavoRunRequest::Prompt, L"" },
        { L"-delete -path missing", TavoRunRequest::Prompt, L"" },
        { L"-Delete -path .", TavoRunRequest::Prompt, L"" },
        { L"-silencedelete", TavoRunRequest::Prompt, L"" },
        { L"-path . stray -delete", TavoRunRequest::Delete, base + L"\\start" },
    };
    for (const auto& c : cases) {
        const TavoRunRequest request = TavoRunRequest::read(c.commandLine);
        EXPECT_EQ(request.model, c.model) << narrow(c.commandLine);
        EXPECT_EQ(narrow(request.path), narrow(c.path)) << narrow(c.commandLine);
    }
    SetCurrentDirectoryW(previous);
    removeTree(base);
}

} // namespace
