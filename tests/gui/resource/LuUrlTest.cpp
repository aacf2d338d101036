/*
 * Checks how a resource name is split into URL parts and put together again. A table lists names
 * with the expected parts, and one parameterised test runs setUrl on each line and compares the
 * getters and toString. Two further tests cover parsing again with the same object and the
 * constructor that takes narrow text.
 */
#include "gui/resource/LuUrl.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One name with what is expected of it: parsed is the result of setUrl, rebuilt the text from
// toString, and the rest are the getters. Parts that are absent are empty strings.
struct UrlCase {
    const wchar_t* name;
    bool parsed;
    const wchar_t* scheme;
    const wchar_t* userInfo;
    const wchar_t* host;
    const wchar_t* port;
    const wchar_t* path;
    const wchar_t* fragment;
    const wchar_t* query;
    const wchar_t* rebuilt;
};

const UrlCase s_cases[] = {
    {L"dll:///res/title.png", true, L"dll", L"", L"", L"", L"res/title.png", L"", L"", L"dll:///res/title.png"},
    // Two slashes only: "res" becomes the host, and no pack entry carries that name.
    {L"dll://res/title.png", true, L"dll", L"", L"res", L"", L"title.png", L"", L"", L"dll://res/title.png"},
    {L"D:/x/y.png", true, L"file", L"", L"", L"", L"D:/x/y.png", L"", L"", L"file:///D:/x/y.png"},
    {L"D:\\Temp\\a.png", true, L"file", L"", L"", L"", L"D:/Temp/a.png", L"", L"", L"file:///D:/Temp/a.png"},
    {L"skins/a.png", true, L"file", L"", L"", L"", L"skins/a.png", L"", L"", L"file:///skins/a.png"},
    {L"file:///C:/Apps/x.png", true, L"file", L"", L"", L"", L"C:/Apps/x.png", L"", L"", L"file:///C:/Apps/x.png"},
    // Only a one-letter prefix that is an ASCII letter names a drive.
    {L"1:/x", false, L"1", L"", L"", L"", L"", L"", L"", L"1://"},
    {L"ab:cd", false, L"ab", L"", L"", L"", L"", L"", L"", L"ab://"},
    {L"xy://h/a#b?c", true, L"xy", L"", L"h", L"", L"a", L"b", L"c", L"xy://h/a#b?c"},
    {L"xy://h/a?b#c", true, L"xy", L"", L"h", L"", L"a", L"", L"b#c", L"xy://h/a?b#c"},
    {L"http://user@host:8080/p", true, L"http", L"user", L"host", L"8080", L"p", L"", L"", L"http://user@host:8080/p"},
    // Without a user part the port stays in the host.
    {L"http://host:8080/p", true, L"http", L"", L"host:8080", L"", L"p", L"", L"", L"http://host:8080/p"},
    {L"http://a:b@host/p", true, L"http", L"a:b", L"host", L"", L"p", L"", L"", L"http://a:b@host/p"},
    {L"mem://only", true, L"mem", L"", L"only", L"", L"", L"", L"", L"mem://only"},
};

// Names the case by its resource name in test output.
void PrintTo(const UrlCase& c, std::ostream* os)
{
    // The stream takes narrow characters, so anything outside ASCII is shown as a question mark.
    for (const wchar_t* p = c.name; *p; ++p)
        *os << (*p < 128 ? char(*p) : '?');
}

// Adds nothing to the base class; it gives the parameterised tests their suite name.
class LuUrlParse : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LuUrlParse, PartsAndRebuiltText)
{
    const UrlCase& c = GetParam();
    LuUrl url;
    EXPECT_EQ(url.setUrl(lu(c.name)), c.parsed);
    EXPECT_FALSE(url.isNull());
    EXPECT_EQ(str(url.scheme()), c.scheme);
    EXPECT_EQ(str(url.userInfo()), c.userInfo);
    EXPECT_EQ(str(url.host()), c.host);
    EXPECT_EQ(str(url.port()), c.port);
    EXPECT_EQ(str(url.path()), c.path);
    EXPECT_EQ(str(url.fragment()), c.fragment);
    EXPECT_EQ(str(url.query()), c.query);
    EXPECT_EQ(str(url.toString()), c.rebuilt);
}

INSTANTIATE_TEST_SUITE_P(Names, LuUrlParse, ::testing::ValuesIn(s_cases));

TEST(LuUrl, NullUntilParsedAndClearedByANewParse)
{
    LuUrl url;
    EXPECT_TRUE(url.isNull());
    url.setUrl(lu(L"xy://h/a#b?c"));
    // The second name has no path, fragment or query, so parts left from the first would show up
    // in the rebuilt text.
    url.setUrl(lu(L"yz://k"));
    EXPECT_EQ(str(url.toString()), L"yz://k");
    EXPECT_EQ(str(url.fragment()), L"");
}

TEST(LuUrl, NarrowConstructorExpandsAliases)
{
    EXPECT_EQ(str(LuUrl("lugui:shadow.png").toString()), L"dll:///theme/gui/shadow.png");
}

} // namespace
