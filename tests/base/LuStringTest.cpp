/*
 * Exercises a UTF-16 string whose copies share one counted block until one of them is changed. The
 * tests look past the text to the block itself: its pointer shows sharing, its count shows
 * ownership and its capacity shows the growth rule. Null and empty strings sit on two permanent
 * static blocks and differ in isNull, though they compare equal. Blocks come from the memory pool,
 * so capacities are also checked against the sizes the pool hands out.
 */
#include "base/LuString.h"

#include "base/MemoryPool.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <windows.h>

namespace {

LuString S(const wchar_t* text) { return LuString::fromUtf16(text); }

// Copies by length rather than up to the first zero, so an embedded zero or a wrong length shows
// up in a comparison.
std::wstring W(const LuString& s) { return std::wstring(s.constData(), size_t(s.length())); }

TEST(LuString, GrowthRule)
{
    // 21 units give 29, but 22 jump to 54, which makes 2 * 54 + 20 = 128 bytes; 2038 likewise
    // gives 4086, or 8192 bytes.
    const int cases[][2] = {
        { 1, 9 },      { 10, 10 },     { 20, 28 },     { 21, 29 },     { 22, 54 },
        { 100, 132 },  { 2037, 2069 }, { 2038, 4086 }, { 5000, 5000 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LuStringData::grow(c[0]), c[1]) << "grow(" << c[0] << ")";
        // A null string resized to n grows by the same rule.
        LuString s;
        s.resize(c[0]);
        EXPECT_EQ(s.block()->capacity, c[1]) << "resize(" << c[0] << ")";
        EXPECT_EQ(s.length(), c[0]);
        EXPECT_EQ(s.constData()[c[0]], 0);
        // A block needs two bytes per unit plus 20 more: capacity 132 takes 284 bytes. The
        // allocator may give more but not less.
        EXPECT_GE(mp_size(const_cast<LuStringData*>(s.block())), size_t(2 * c[1] + 20));
    }
}

TEST(LuString, AppendingGrowsInPlaceAndKeepsTheTextInline)
{
    LuString s;
    std::wstring expected;
    for (int i = 0; i < 300; ++i) {
        wchar_t unit = wchar_t(L'a' + i % 26);
        s.append(unit);
        expected += unit;
        ASSERT_TRUE(s.block()->isInline());
        ASSERT_GE(s.block()->capacity, s.length());
    }
    EXPECT_EQ(W(s), expected);
    EXPECT_EQ(s.constData()[s.length()], 0);
    // The first unit appended to a null string makes room by the growth rule.
    LuString one;
    one.append(L'x');
    EXPECT_EQ(one.block()->capacity, 9);

    // Nine units take 38 bytes of a 48-byte pool block; growing to ten (40 bytes) stays there.
    for (int i = 1; i < 9; ++i)
        one.append(L'x');
    const LuStringData* block = one.block();
    one.append(L'y');
    EXPECT_EQ(one.block(), block);
    EXPECT_EQ(one.block()->capacity, 10);
    EXPECT_EQ(W(one), L"xxxxxxxxxy");
}

TEST(LuString, NullAndEmpty)
{
    LuString null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.block(), LuStringData::sharedNull());
    EXPECT_EQ(null.constData()[0], 0);

    LuString text = S(L"abc");
    // clear goes back to the null block, while resize(0) further down moves to the empty one;
    // callers can tell the two apart through isNull.
    text.clear();
    EXPECT_TRUE(text.isNull());

    LuString empty = S(L"abc");
    empty.resize(0);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.block(), LuStringData::sharedEmpty());
    empty.resize(-3);
    EXPECT_EQ(empty.block(), LuStringData::sharedEmpty());

    EXPECT_FALSE(S(L"").isNull());
    EXPECT_TRUE(S(L"").isEmpty());
    EXPECT_TRUE(LuString::fromUtf16(nullptr).isNull());
    EXPECT_TRUE(LuString::fromUtf8(nullptr).isNull());
}

TEST(LuString, StaticBlocksKeepTheirPermanentReference)
{
    // The starting counts are read, not assumed, because strings alive elsewhere in the process
    // may hold references too.
    int nullRefs = LuStringData::sharedNull()->ref;
    int emptyRefs = LuStringData::sharedEmpty()->ref;
    {
        LuString a;
        LuString b = a;
        LuString c;
        c.resize(0);
        LuString d = c;
        a = d;
        d.clear();
        // b never left the null block and d came back to it, hence plus 2; a and c hold the empty
        // block at this point.
        EXPECT_EQ(LuStringData::sharedNull()->ref, nullRefs + 2);
    }
    EXPECT_EQ(LuStringData::sharedNull()->ref, nullRefs);
    EXPECT_EQ(LuStringData::sharedEmpty()->ref, emptyRefs);
    // The permanent reference keeps the count at 1 or more even when no string uses the block.
    EXPECT_GE(nullRefs, 1);
}

TEST(LuString, CopiesShareAndSelfAssignmentIsSafe)
{
    LuString a = S(L"shared");
    LuString b = a;
    EXPECT_EQ(a.block(), b.block());
    EXPECT_EQ(a.block()->ref, 2);
    b = b;
    EXPECT_EQ(W(b), L"shared");
    EXPECT_EQ(a.block()->ref, 2);
}

TEST(LuString, ChangingASharedStringLeavesItsCopyAlone)
{
    struct Case {
        const char* name;
        void (*change)(LuString&);
        const wchar_t* changed;
    };
    const Case cases[] = {
        { "append string", [](LuString& s) { s.append(S(L"+x")); }, L"a\\b+x" },
        { "append text", [](LuString& s) { s.append(L"yz"); }, L"a\\byz" },
        { "append unit", [](LuString& s) { s.append(L'!'); }, L"a\\b!" },
        { "resize", [](LuString& s) { s.resize(2); }, L"a\\" },
        { "replace", [](LuString& s) { s.replace(S(L"\\"), S(L"/")); }, L"a/b" },
        { "clear", [](LuString& s) { s.clear(); }, L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuString original = S(L"a\\b");
        LuString copy = original;
        c.change(copy);
        EXPECT_EQ(W(original), L"a\\b");
        EXPECT_EQ(W(copy), c.changed);
        EXPECT_NE(original.block(), copy.block());
        EXPECT_EQ(original.block()->ref, 1);
    }
}

TEST(LuString, AppendEdges)
{
    LuString s = S(L"ab");
    // The source is the very block being grown, so an append that moved it and then read from the
    // old address would copy stale memory.
    s.append(s);
    EXPECT_EQ(W(s), L"abab");
    s.append(LuString());
    s.append(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(W(s), L"abab");

    // Appending to a null string shares the other's block.
    LuString null;
    LuString other = S(L"xy");
    null.append(other);
    EXPECT_EQ(null.block(), other.block());

    LuString joined = S(L"ab") + S(L"cd");
    EXPECT_EQ(W(joined), L"abcd");
    EXPECT_EQ(W(LuString() + S(L"q")), L"q");
}

TEST(LuString, LeftRightAndMid)
{
    const LuString text = S(L"abcdef");
    struct Case {
        const char* name;
        LuString result;
        const wchar_t* expected; // nullptr: a null string
        // True where the request covers the whole string: the result then shares the block and
        // nothing is copied.
        bool sharesSource;
    };
    // A negative start uses up part of the count: mid(-2, 4) covers -2 to 1 and keeps units 0 and
    // 1, while mid(-5, 2) ends before the string and is empty. A start at the length gives null
    // instead.
    const Case cases[] = {
        { "left(-1)", text.left(-1), L"abcdef", true },
        { "left(length)", text.left(6), L"abcdef", true },
        { "left(2)", text.left(2), L"ab", false },
        { "left(0)", text.left(0), L"", false },
        { "right(-1)", text.right(-1), L"abcdef", true },
        { "right(2)", text.right(2), L"ef", false },
        { "mid(0, -1)", text.mid(0, -1), L"abcdef", true },
        { "mid(0, 100)", text.mid(0, 100), L"abcdef", true },
        { "mid(2)", text.mid(2), L"cdef", false },
        { "mid(1, 2)", text.mid(1, 2), L"bc", false },
        { "mid(4, 100)", text.mid(4, 100), L"ef", false },
        { "mid(-2, 4)", text.mid(-2, 4), L"ab", false },
        { "mid(-5, 2)", text.mid(-5, 2), L"", false },
        { "mid(length, 1)", text.mid(6, 1), nullptr, false },
        { "mid of null", LuString().mid(0, 1), nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.expected) {
            EXPECT_TRUE(c.result.isNull());
            continue;
        }
        EXPECT_FALSE(c.result.isNull());
        EXPECT_EQ(W(c.result), c.expected);
        EXPECT_EQ(c.result.block() == text.block(), c.sharesSource);
        EXPECT_EQ(c.result.constData()[c.result.length()], 0);
    }
}

TEST(LuString, Compare)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        // The difference of the first unlike units, or of the lengths when one text begins with
        // the other: a against c is -2, abcd against ab is 2. Units count as unsigned, so 0xFFFF
        // sorts after a.
        int expected;
    };
    const Case cases[] = {
        { L"ab", L"abc", -1 },  { L"b", L"a", 1 },      { L"abc", L"abc", 0 },
        { L"", L"a", -1 },      { L"a", L"c", -2 },     { L"\xFFFF", L"a", 0xFFFF - L'a' },
        { L"abcd", L"ab", 2 },
    };
    for (const Case& c : cases) {
        LuString a = S(c.a);
        LuString b = S(c.b);
        EXPECT_EQ(a.compare(b), c.expected) << "a=" << W(a).size() << " b=" << W(b).size();
        EXPECT_EQ(a < b, c.expected < 0);
    }
    LuString same = S(L"x");
    EXPECT_EQ(same.compare(same), 0);
    EXPECT_EQ(LuString().compare(S(L"")), 0);
}

TEST(LuString, EqualityCountsEmbeddedZeros)
{
    LuString withZero = LuString::fromUtf16(L"a\0b", 3);
    EXPECT_EQ(withZero.length(), 3);
    EXPECT_TRUE(withZero == LuString::fromUtf16(L"a\0b", 3));
    // The difference lies behind the zero, so a comparison that stopped there would wrongly report
    // equal.
    EXPECT_FALSE(withZero == LuString::fromUtf16(L"a\0c", 3));
    EXPECT_FALSE(withZero == L"a");
    EXPECT_TRUE(S(L"abc") == L"abc");
    EXPECT_TRUE(S(L"abc") != L"abd");
    EXPECT_TRUE(LuString() == L"");
    EXPECT_TRUE(LuString() == S(L""));
    EXPECT_FALSE(S(L"ab") == static_cast<const wchar_t*>(nullptr));
}

TEST(LuString, StartsWith)
{
    struct Case {
        LuString text;
        LuString prefix;
        bool expected;
    };
    LuString empty = S(L"");
    // Null text accepts a null prefix but not an empty one; empty text accepts both.
    const Case cases[] = {
        { S(L"abc"), S(L"ab"), true },   { S(L"abc"), S(L"abc"), true },
        { S(L"abc"), S(L"abcd"), false }, { S(L"abc"), S(L"b"), false },
        { S(L"abc"), empty, true },       { S(L"abc"), LuString(), true },
        { LuString(), LuString(), true }, { LuString(), empty, false },
        { empty, empty, true },           { empty, LuString(), true },
        { empty, S(L"a"), false },
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].text.startsWith(cases[i].prefix), cases[i].expected) << "case " << i;
}

TEST(LuString, IndexOfAndLastIndexOf)
{
    // Backslashes sit at 2, 4 and 7, and the length is 8.
    const LuString path = S(L"c:\\a\\bc\\");
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    // A negative start for lastIndexOf counts from the end: -1 is index 7, -2 is index 6 and so
    // finds 4, and -9 falls before the start and finds nothing. A start of 50 is pulled back to 7.
    const Case cases[] = {
        { "indexOf unit", path.indexOf(L'\\'), 2 },
        { "indexOf unit from", path.indexOf(L'\\', 3), 4 },
        { "indexOf unit missing", path.indexOf(L'z'), -1 },
        { "indexOf unit from end", path.indexOf(L'\\', 8), -1 },
        { "indexOf string", path.indexOf(S(L"bc")), 5 },
        { "indexOf string from", path.indexOf(S(L"\\"), 5), 7 },
        { "indexOf empty string", path.indexOf(S(L""), 3), 3 },
        { "indexOf in empty", S(L"").indexOf(S(L"")), -1 },
        { "indexOf longer", S(L"ab").indexOf(S(L"abc")), -1 },
        { "lastIndexOf -1", path.lastIndexOf(L'\\'), 7 },
        { "lastIndexOf -2", path.lastIndexOf(L'\\', -2), 4 },
        { "lastIndexOf from 3", path.lastIndexOf(L'\\', 3), 2 },
        { "lastIndexOf from 0", path.lastIndexOf(L'c', 0), 0 },
        { "lastIndexOf missing", path.lastIndexOf(L'z'), -1 },
        { "lastIndexOf before start", path.lastIndexOf(L'\\', -9), -1 },
        { "lastIndexOf past end", path.lastIndexOf(L'\\', 50), 7 },
        { "lastIndexOf in null", LuString().lastIndexOf(L'\\'), -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(LuString, Replace)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* before;
        const wchar_t* after;
        const wchar_t* expected;
    };
    // Matches are taken left to right without overlap, so aaa has one aa and a leftover a. An
    // empty search text matches nothing. A replacement longer than its match makes the text grow,
    // here from 6 units to 9.
    const Case cases[] = {
        { L"c:\\program files\\velora\\", L"\\", L"/", L"c:/program files/velora/" },
        { L"aXbXXc", L"X", L"--", L"a--b----c" },
        { L"abab", L"ab", L"", L"" },
        { L"none here", L"#", L"!", L"none here" },
        { L"aaa", L"aa", L"b", L"ba" },
        { L"abc", L"", L"x", L"abc" },
    };
    for (const Case& c : cases) {
        LuString s = S(c.text);
        s.replace(S(c.before), S(c.after));
        EXPECT_EQ(W(s), c.expected) << W(S(c.text)).size();
    }
}

TEST(LuString, ToUpperChangesOnlyTheCopy)
{
    LuString source = S(L"abc-XYZ-\x00E9-z");
    LuString sharer = source;
    // The block has two owners here, so upper-casing in place would show in both source and
    // sharer. The ASCII letters change; U+00E9 stays as it is.
    LuString upper = source.toUpper();
    EXPECT_EQ(W(upper), L"ABC-XYZ-\x00E9-Z");
    EXPECT_EQ(W(source), L"abc-XYZ-\x00E9-z");
    EXPECT_EQ(W(sharer), L"abc-XYZ-\x00E9-z");
    EXPECT_TRUE(LuString().toUpper().isNull());
}

TEST(LuString, Number)
{
    struct Case {
        int value;
        int radix;
        const wchar_t* expected;
    };
    // Negating INT_MIN overflows int, so its digits cannot come from a plain negation. Radix 10
    // writes a sign; radix 2 writes the 32-bit pattern instead, 32 ones for -1.
    const Case cases[] = {
        { 0, 10, L"0" },
        { -42, 10, L"-42" },
        { 255, 16, L"ff" },
        { INT_MAX, 10, L"2147483647" },
        { INT_MIN, 10, L"-2147483648" },
        { -1, 2, L"11111111111111111111111111111111" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(W(LuString::number(c.value, c.radix)), c.expected) << c.value << " radix " << c.radix;
    // Radix 1 and 37 lie just outside 2 to 36, the range that digits and letters can express; the
    // result is null.
    EXPECT_TRUE(LuString::number(5, 1).isNull());
    EXPECT_TRUE(LuString::number(5, 37).isNull());
}

TEST(LuString, FromUtf8AndLocal8Bit)
{
    // U+4E2D then 'a': four bytes give two units in a block with room for four.
    LuString utf8 = LuString::fromUtf8("\xE4\xB8\xAD" "a");
    EXPECT_EQ(utf8.length(), 2);
    EXPECT_EQ(utf8.block()->capacity, 4);
    EXPECT_EQ(W(utf8), L"\x4E2D" L"a");
    EXPECT_EQ(utf8.constData()[2], 0);

    EXPECT_EQ(W(LuString::fromUtf8("abcdef", 3)), L"abc");
    EXPECT_EQ(W(LuString::fromLocal8Bit("plain")), L"plain");
    LuString embedded = LuString::fromLocal8Bit("a\0b", 3);
    EXPECT_EQ(embedded.length(), 3);
    EXPECT_EQ(embedded.at(2), L'b');
    EXPECT_FALSE(LuString::fromLocal8Bit("", 0).isNull());
    EXPECT_EQ(LuString::fromLocal8Bit("", 0).length(), 0);
}

TEST(LuString, FromLocal8BitOfADoubleByteCharacter)
{
    // U+4E2D in code page 936 is two bytes: three bytes give two units, room for three.
    LuString s = LuString::fromCodePage(936, "\xD6\xD0" "a");
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(s.block()->capacity, 3);
    EXPECT_EQ(W(s), L"\x4E2D" L"a");
    EXPECT_EQ(s.constData()[2], 0);
    // The local 8-bit text is the ANSI code page's (1252 in the test prefix, 936 on a
    // Chinese Windows).
    const char bytes[] = "\xD6\xD0" "a\xE9";
    // Both sides use the machine's own code page, so the check does not depend on which one is
    // set.
    EXPECT_TRUE(LuString::fromLocal8Bit(bytes) == LuString::fromCodePage(GetACP(), bytes));
}

TEST(LuString, SingleUnitAndFromUtf16Lengths)
{
    LuString unit(L'q');
    EXPECT_EQ(W(unit), L"q");
    EXPECT_EQ(unit.constData()[1], 0);
    // Building from text reserves just the given 2 units, without the spare room of the growth
    // rule, where even 1 unit gets 9.
    EXPECT_EQ(LuString::fromUtf16(L"abcdef", 2).block()->capacity, 2);
    // A negative length, not just -1, means measuring up to the terminating zero.
    EXPECT_EQ(W(LuString::fromUtf16(L"abcdef", -7)), L"abcdef");
}

} // namespace
