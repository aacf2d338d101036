/*
 * Checks how a byte array takes raw bytes, shares its block between copies and resizes. Results
 * are judged by content and also by block pointer, reference count and capacity, since a wrong
 * sharing decision can still give the right bytes. An array must leave a shared block before it
 * writes; null and empty arrays each use a common block.
 */
#include "base/LuByteArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string bytesOf(const LuByteArray& a) { return std::string(a.constData(), size_t(a.length())); }

TEST(LuByteArray, GrowthRule)
{
    const int cases[][2] = { { 1, 17 }, { 27, 27 }, { 43, 59 }, { 44, 108 }, { 4076, 8172 } };
    for (const auto& c : cases)
        EXPECT_EQ(LuByteArrayData::grow(c[0]), c[1]) << "grow(" << c[0] << ")";
}

TEST(LuByteArray, FromRawBytes)
{
    EXPECT_TRUE(LuByteArray().isNull());
    EXPECT_EQ(LuByteArray(nullptr, 5).block(), LuByteArrayData::sharedNull());

    // A zero first byte makes the array empty although the given length is 4; in the next array a
    // zero further in is kept.
    LuByteArray leadingZero("\0abc", 4);
    EXPECT_EQ(leadingZero.block(), LuByteArrayData::sharedEmpty());
    EXPECT_FALSE(leadingZero.isNull());
    EXPECT_TRUE(leadingZero.isEmpty());

    // The literal is split because b is a hex digit and would join the \xFF escape.
    LuByteArray bytes("a\0\xFF" "b", 4);
    EXPECT_EQ(bytes.length(), 4);
    EXPECT_EQ(bytesOf(bytes), std::string("a\0\xFF" "b", 4));
    EXPECT_EQ(bytes.constData()[4], 0);
    EXPECT_EQ(bytes.block()->ref, 1);

    EXPECT_EQ(bytesOf(LuByteArray("text", -1)), "text");
}

TEST(LuByteArray, CopiesShareUntilWritten)
{
    LuByteArray original("resource", 8);
    LuByteArray copy = original;
    EXPECT_EQ(copy.block(), original.block());
    // Self-assignment must leave the count at 2.
    copy = copy;
    EXPECT_EQ(original.block()->ref, 2);

    copy.data()[0] = 'R';
    EXPECT_EQ(bytesOf(original), "resource");
    EXPECT_EQ(bytesOf(copy), "Resource");
    EXPECT_EQ(original.block()->ref, 1);

    const LuByteArrayData* before = copy.block();
    // With a single owner, detach has nothing to copy and the block stays.
    copy.detach();
    EXPECT_EQ(copy.block(), before);
}

TEST(LuByteArray, Resize)
{
    struct Case {
        const char* name;
        int from; // length before, -1 for a null array
        int to;
        // Growing from 5 to 30 reserves 16 spare bytes, giving 46.
        int capacity;
    };
    const Case cases[] = {
        { "null grows to exactly n", -1, 10, 10 },
        { "growing uses the rule", 5, 30, 46 },
        { "small shrink keeps the block", 100, 60, 100 },
        { "large shrink gives memory back", 100, 20, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuByteArray a;
        if (c.from >= 0)
            a = LuByteArray(std::string(size_t(c.from), 'x').c_str(), c.from);
        a.resize(c.to);
        EXPECT_EQ(a.length(), c.to);
        EXPECT_EQ(a.block()->capacity, c.capacity);
        EXPECT_EQ(a.constData()[c.to], 0);
        EXPECT_TRUE(a.block()->isInline());
        if (c.from > 0) {
            EXPECT_EQ(a.constData()[0], 'x');
        }
    }
    LuByteArray a("abc", 3);
    a.resize(0);
    EXPECT_EQ(a.block(), LuByteArrayData::sharedEmpty());
    a.resize(-1);
    EXPECT_EQ(a.block(), LuByteArrayData::sharedEmpty());
}

TEST(LuByteArray, ResizingASharedArrayLeavesTheOtherAlone)
{
    LuByteArray original("abcdef", 6);
    LuByteArray copy = original;
    // Three bytes would fit the old block, but it has another owner, so copy needs its own.
    copy.resize(3);
    EXPECT_EQ(bytesOf(original), "abcdef");
    EXPECT_EQ(bytesOf(copy), "abc");
    EXPECT_NE(copy.block(), original.block());
}

} // namespace
