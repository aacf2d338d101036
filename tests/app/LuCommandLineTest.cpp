/*
 * Checks how LuCommandLine splits a command line into tokens, finds a token and looks up the value
 * after a key, and that TavoUninstallControl derives the same request from the same text each
 * time. The helpers convert between wide strings and LuString, so expectations are plain wide
 * strings. Fixed tables pin down the quoting and separator rules; the last test runs generated
 * texts through the same helpers.
 */
#include "app/LuCommandLine.h"
#include "app/TavoUninstallControl.h"
#include "base/SetupLog.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

LuString lu(const std::wstring& text)
{
    // The length is passed explicitly, so the conversion does not depend on finding a terminator.
    return LuString::fromUtf16(text.c_str(), int(text.size()));
}

std::vector<std::wstring> tokens(const std::wstring& text)
{
    LuCommandLine line(lu(text));
    std::vector<std::wstring> out;
    for (int i = 0; i < line.count(); ++i)
        out.emplace_back(line.at(i).constData(), line.at(i).length());
    return out;
}

// One command line and the complete token list it must give, in order; an empty list differs from
// a list with one empty token, as the blank and the \"\" rows show.
struct TokenCase {
    const wchar_t* text;
    std::vector<std::wstring> expected;
};

TEST(LuCommandLine, SplitsAsTheTokenizerRulesSay)
{
    // Space, tab, newline and '=' separate tokens. A quote counts only at a token's start, and its
    // closing quote ends the token even without a separator: "ab"cd gives ab and cd, while ab"cd"
    // stays whole.
    const TokenCase cases[] = {
        { L"a -path \"D:\\Program Files\\App\" -delete", { L"a", L"-path", L"D:\\Program Files\\App", L"-delete" } },
        { L" -path=D:\\x ", { L"-path", L"D:\\x" } },
        { L"\"ab\"cd", { L"ab", L"cd" } },
        { L"", {} },
        { L" \t\n= ", {} },
        { L"\"\"", { L"" } },
        { L"a\tb\nc=d", { L"a", L"b", L"c", L"d" } },
        { L"a\rb", { L"a\rb" } },                                  // carriage return is no separator
        { L"-path \"two words", { L"-path", L"two", L"words" } },  // an unclosed quote is dropped
        { L"\"x = y\" z", { L"x = y", L"z" } },
        { L"-path \"z:\\dir  \"", { L"-path", L"z:\\dir  " } },    // trailing spaces inside quotes stay
        { L"ab\"cd\" e", { L"ab\"cd\"", L"e" } },                  // a quote inside a token is kept
        { L"a  b", { L"a", L"b" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tokens(c.text), c.expected) << "text: " << std::string(c.text, c.text + wcslen(c.text));
}

TEST(LuCommandLine, ContainsComparesWholeTokensWithCase)
{
    LuCommandLine line(lu(L"prog -silencedelete -Delete"));
    EXPECT_TRUE(line.contains(lu(L"-silencedelete")));
    // The token -silencedelete begins with -silence, so a prefix or substring search would wrongly
    // answer true here.
    EXPECT_FALSE(line.contains(lu(L"-silence")));
    EXPECT_FALSE(line.contains(lu(L"-delete")));
    EXPECT_TRUE(line.contains(lu(L"-Delete")));
}

TEST(LuCommandLine, ValueIsTheTokenAfterTheFirstKey)
{
    // The fallback covers both a missing key and a key with nothing after it. With an unclosed
    // quote the value stops at the first space, so "z:\one two gives z:\one.
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        { L"-path a -path b", L"a" },
        { L"x -path", L"fallback" },
        { L"x y", L"fallback" },
        { L"-path=\"q r\"", L"q r" },
        { L"-path \"z:\\one two", L"z:\\one" },
    };
    for (const auto& c : cases) {
        LuCommandLine line(lu(c.text));
        LuString value = line.value(lu(L"-path"), lu(L"fallback"));
        EXPECT_EQ(std::wstring(value.constData(), value.length()), c.expected);
    }
}

TEST(LuCommandLine, LongCommandLineKeepsEveryToken)
{
    std::wstring longToken(10000, L'x');
    auto out = tokens(L"-delete " + longToken + L" -path \"" + longToken + L"\"");
    // Must stop the test on a mismatch, since the lines below index up to 3. The tokens are
    // -delete, the long one, -path and the long one without its quotes.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], longToken);
    EXPECT_EQ(out[3], longToken);
}

// Generated command lines: the tokenizer and the run-model choice never crash and answer the
// same twice; no token holds a separator unless it came from between quotes.
TEST(LuCommandLine, GeneratedCommandLinesGiveStableAnswers)
{
    logSetFileName(L"apptests.log");
    const std::vector<std::wstring> pieces = {
        L"-silence", L"-delete", L"-silencedelete", L"-path", L"\"", L"=", L"\t", L" ", L"\n", L"\r",
        L"z:\\", L"q:\\nowhere", L"\"z:\\a b\"", L"-Path", std::wstring(3000, L'k'), L"\u5378\u8f7d", L".",
    };
    // The fixed seed yields the same texts on each run, so the round number printed on failure is
    // enough to find the case again.
    std::mt19937 random(20261218);
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        // From 0 to 11 pieces, so the empty command line occurs too, and repeats of the
        // 3000-character piece can make very long ones.
        int count = int(random() % 12);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        auto first = tokens(text);
        EXPECT_EQ(first, tokens(text));
        // One quote anywhere exempts the whole text, because a quoted token may rightly hold
        // separators. '\r' is missing from the set below since it does not separate tokens.
        bool quoted = text.find(L'"') != std::wstring::npos;
        for (const auto& t : first) {
            if (!quoted) {
                EXPECT_EQ(t.find_first_of(L" \t\n="), std::wstring::npos);
            }
        }
        // Two separate objects are built from one text, so a choice that depended on anything left
        // over from the first would show as a difference.
        TavoUninstallControl a(text);
        TavoUninstallControl b(text);
        EXPECT_EQ(a.request().model, b.request().model) << round;
        EXPECT_EQ(a.request().path, b.request().path) << round;
    }
}

} // namespace
