/*
 * Checks a 16-byte value that holds one of several kinds of data, or nothing, under a type word.
 * Rectangles and strings are kept behind a heap pointer, so copying, assigning and destroying must
 * manage that memory. Exact getters such as intValue accept a single type code, while toInt and
 * its kind convert between related types; both report through an ok flag. The helpers read the
 * variant's raw bytes and walk the heap to see what the public methods do not show, so they depend
 * on its layout.
 */
#include "base/LuString.h"
#include "base/LuVariant.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <type_traits>
#include <vector>

// Both printers stand in the global namespace because gtest finds them by argument-dependent
// lookup, which would miss them in the unnamed namespace below. Without them a failed comparison
// shows raw bytes.
static std::ostream& operator<<(std::ostream& os, const LuRect& r)
{
    return os << "LuRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

static std::ostream& operator<<(std::ostream& os, const LuRectF& r)
{
    return os << "LuRectF(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

// The payload comes first (a pointer for heap copies), the type word at offset 8.
void* payloadPointer(const LuVariant& v)
{
    // Meaningful only while the variant holds a heap copy; for an int these are just the bits of
    // the payload.
    void* p = nullptr;
    std::memcpy(&p, &v, sizeof p);
    return p;
}

uint32_t typeWord(const LuVariant& v)
{
    uint32_t w = 0;
    std::memcpy(&w, reinterpret_cast<const char*>(&v) + 8, sizeof w);
    return w;
}

void setTypeWord(LuVariant& v, uint32_t w)
{
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &w, sizeof w);
}

// Bytes in use on the C runtime heap, where new takes the heap copies from.
size_t heapBytesInUse()
{
    // A zeroed info starts the walk at the first entry, and reaching the end returns something
    // other than _HEAPOK. Free entries are passed over. Other allocations in the process are
    // counted too, so callers compare two readings with a margin.
    size_t used = 0;
    _HEAPINFO info = {};
    while (_heapwalk(&info) == _HEAPOK) {
        if (info._useflag == _USEDENTRY)
            used += info._size;
    }
    return used;
}

LuGraphicsItem* fakeItem()
{
    // Static, so each call gives the same address and results can be compared. The pointer is only
    // held and compared; following it would read an int as an item.
    static int dummy;
    return reinterpret_cast<LuGraphicsItem*>(&dummy);
}

} // namespace

TEST(LuVariant, LayoutAndInvalidValue)
{
    static_assert(sizeof(LuVariant) == 16, "64-bit payload, 32-bit type word, padded");
    LuVariant v;
    EXPECT_EQ(v.type(), LuVariant::Invalid);
    EXPECT_FALSE(v.isValid());
    // Bit 31 with no code below it means no value; clear must bring the word back to exactly this
    // state.
    EXPECT_EQ(typeWord(v), 0x80000000u);

    LuVariant i(7);
    EXPECT_EQ(typeWord(i), 4u);
    i.clear();
    EXPECT_EQ(typeWord(i), 0x80000000u);
}

TEST(LuVariant, EachConstructorGivesItsCodeAndOnlyItsGetterMatches)
{
    struct Case {
        LuVariant v;
        LuVariant::Type code;
    } cases[] = {
        {LuVariant::fromInt8(-3), LuVariant::Int8},
        {LuVariant::fromUInt8(200), LuVariant::UInt8},
        {LuVariant(true), LuVariant::Bool},
        {LuVariant(int32_t(-5)), LuVariant::Int},
        {LuVariant(uint32_t(5)), LuVariant::UInt},
        {LuVariant(2.25), LuVariant::Double},
        {LuVariant(1.5f), LuVariant::Float},
        {LuVariant(-(int64_t(1) << 40)), LuVariant::Int64},
        {LuVariant(uint64_t(1) << 63), LuVariant::UInt64},
        {LuVariant(fakeItem()), LuVariant::Item},
        {LuVariant(LuRectF(1, 2, 3, 4)), LuVariant::RectF},
        {LuVariant(LuRect(1, 2, 3, 4)), LuVariant::Rect},
        {LuVariant(LuPointF(1.5, 2.5)), LuVariant::PointF},
        {LuVariant(LuPoint(1, 2)), LuVariant::Point},
        {LuVariant::fromSizeF(LuPointF(3.5, 4.5)), LuVariant::SizeF},
        {LuVariant::fromSize(LuPoint(3, 4)), LuVariant::Size},
        {LuVariant::fromString(LuString::fromUtf16(L"text")), LuVariant::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code);
        EXPECT_EQ(c.v.type(), c.code);
        EXPECT_TRUE(c.v.isValid());
        // Nothing is preset here, so each getter has to write its flag whether or not the type
        // matches.
        bool ok[17];
        EXPECT_EQ(c.v.int8Value(&ok[0]), c.code == LuVariant::Int8 ? -3 : 0);
        EXPECT_EQ(c.v.uint8Value(&ok[1]), c.code == LuVariant::UInt8 ? 200 : 0);
        EXPECT_EQ(c.v.boolValue(&ok[2]), c.code == LuVariant::Bool);
        EXPECT_EQ(c.v.intValue(&ok[3]), c.code == LuVariant::Int ? -5 : 0);
        EXPECT_EQ(c.v.uintValue(&ok[4]), c.code == LuVariant::UInt ? 5u : 0u);
        EXPECT_EQ(c.v.doubleValue(&ok[5]), c.code == LuVariant::Double ? 2.25 : 0.0);
        EXPECT_EQ(c.v.floatValue(&ok[6]), c.code == LuVariant::Float ? 1.5f : 0.0f);
        EXPECT_EQ(c.v.int64Value(&ok[7]), c.code == LuVariant::Int64 ? -(int64_t(1) << 40) : 0);
        EXPECT_EQ(c.v.uint64Value(&ok[8]), c.code == LuVariant::UInt64 ? uint64_t(1) << 63 : 0u);
        EXPECT_EQ(c.v.itemValue(&ok[9]), c.code == LuVariant::Item ? fakeItem() : nullptr);
        EXPECT_EQ(c.v.rectFValue(&ok[10]), c.code == LuVariant::RectF ? LuRectF(1, 2, 3, 4) : LuRectF());
        EXPECT_EQ(c.v.rectValue(&ok[11]), c.code == LuVariant::Rect ? LuRect(1, 2, 3, 4) : LuRect(0, 0, -1, -1));
        EXPECT_EQ(c.v.pointFValue(&ok[12]), c.code == LuVariant::PointF ? LuPointF(1.5, 2.5) : LuPointF());
        EXPECT_EQ(c.v.pointValue(&ok[13]), c.code == LuVariant::Point ? LuPoint(1, 2) : LuPoint());
        EXPECT_EQ(c.v.sizeFValue(&ok[14]), c.code == LuVariant::SizeF ? LuPointF(3.5, 4.5) : LuPointF());
        EXPECT_EQ(c.v.sizeValue(&ok[15]), c.code == LuVariant::Size ? LuPoint(3, 4) : LuPoint());
        EXPECT_EQ(c.v.stringValue(&ok[16]) == L"text", c.code == LuVariant::String);
        // Flag n belongs to type code n + 1, so the order of the calls above must follow the
        // codes: intValue writes ok[3] and Int is code 4. Exactly one flag may be set for each
        // case.
        for (int getter = 0; getter < 17; ++getter)
            EXPECT_EQ(ok[getter], getter + 1 == int(c.code)) << "getter of code " << getter + 1;
    }
}

TEST(LuVariant, RectGetterOnInvalidIsEmptyRect)
{
    bool ok = true;
    LuRect r = LuVariant().rectValue(&ok);
    EXPECT_FALSE(ok);
    // Edges are inclusive: left 0 with right -1 means a width of 0.
    EXPECT_EQ(r, LuRect(0, 0, -1, -1));
    EXPECT_TRUE(r.isEmpty());
}

TEST(LuVariant, AssigningSameGeometryCodeReusesTheHeapCopy)
{
    LuVariant a(LuRect(1, 2, 3, 4));
    void* heap = payloadPointer(a);
    a = LuVariant(LuRect(5, 6, 7, 8));
    EXPECT_EQ(payloadPointer(a), heap);
    EXPECT_EQ(a.rectValue(), LuRect(5, 6, 7, 8));

    // Point and size share a layout but not a code: a fresh copy, the right code.
    LuVariant p(LuPoint(1, 1));
    p = LuVariant::fromSize(LuPoint(2, 3));
    EXPECT_EQ(p.type(), LuVariant::Size);
    EXPECT_EQ(p.sizeValue(), LuPoint(2, 3));
}

TEST(LuVariant, AssignmentOverAHeapCopyFreesIt)
{
    // Rectangles and strings assigned over must not leak: 200,000 leaked copies would be
    // megabytes of heap.
    LuVariant warm(LuRectF(0, 0, 1, 1));
    warm = LuVariant(1);

    // The meter sees leaks of this size at all.
    size_t start = heapBytesInUse();
    std::vector<LuRectF*> kept;
    for (int i = 0; i < 200000; ++i)
        kept.push_back(new LuRectF(i, i, 1, 1));
    size_t grown = heapBytesInUse();
    for (LuRectF* r : kept)
        delete r;
    // 2 MiB over 200,000 rectangles is about 10 bytes each. If the walk missed them, the limit
    // below would pass even with a leak, so the test stops here.
    ASSERT_GT(grown, start + 2 * 1024 * 1024) << "the heap walk does not see the copies";

    size_t before = heapBytesInUse();
    for (int i = 0; i < 200000; ++i) {
        LuVariant v(LuRectF(i, i, 10, 10));
        // v ends as an int, so its destructor has no rectangle left to free: the assignment has to
        // do it. The string is likewise given up when the point replaces it.
        v = LuVariant(i);
        ASSERT_EQ(v.intValue(), i);
        LuVariant s = LuVariant::fromString(LuString::number(i));
        s = LuVariant(LuPoint(i, i));
    }
    size_t after = heapBytesInUse();
    // 1 MiB over 200,000 rounds allows about 5 bytes a round, less than one lost 8-byte holder.
    // The vector kept still owns its buffer, which is in both readings.
    EXPECT_LT(after, before + 1024 * 1024) << "before " << before << " after " << after;
}

TEST(LuVariant, CopyKeepsTheValueAndBit30)
{
    LuVariant a(LuRectF(1, 2, 3, 4));
    LuVariant b(a);
    EXPECT_NE(payloadPointer(a), payloadPointer(b));
    EXPECT_EQ(b.rectFValue(), LuRectF(1, 2, 3, 4));

    LuVariant& self = b;
    // Freeing the old copy before reading the source would destroy the value, since both are the
    // same rectangle.
    b = self;
    EXPECT_EQ(b.rectFValue(), LuRectF(1, 2, 3, 4));

    LuVariant marked(3);
    setTypeWord(marked, typeWord(marked) | 0x40000000u);
    // Bit 30 belongs to the target: assignment and clear replace the code and bit 31 but leave it
    // set. After clear the word is 0x80000000 + 0x40000000 = 0xC0000000.
    marked = LuVariant(2.5);
    EXPECT_EQ(typeWord(marked), 0x40000000u | LuVariant::Double);
    marked.clear();
    EXPECT_EQ(typeWord(marked), 0xC0000000u);
    marked = LuVariant(LuPoint(1, 2));
    EXPECT_EQ(typeWord(marked), 0x40000000u | LuVariant::Point);
    EXPECT_EQ(marked.type(), LuVariant::Point);

    LuVariant invalid;
    invalid = LuVariant();
    EXPECT_EQ(typeWord(invalid), 0x80000000u);
}

TEST(LuVariant, StringCopiesShareTheText)
{
    LuString text = LuString::fromUtf16(L"opacity");
    const LuStringData* block = text.block();
    int ref = block->ref;

    LuVariant a = LuVariant::fromString(text);
    EXPECT_EQ(block->ref, ref + 1);
    // The copy shares the text block, so its count rises instead of the characters being
    // duplicated.
    LuVariant b(a);
    EXPECT_EQ(block->ref, ref + 2);
    EXPECT_EQ(b.stringValue().block(), block);

    // Assigning over a string variant reuses its holder.
    void* holder = payloadPointer(b);
    b = LuVariant::fromString(LuString::fromUtf16(L"flash"));
    EXPECT_EQ(payloadPointer(b), holder);
    EXPECT_TRUE(b.stringValue() == L"flash");
    EXPECT_EQ(block->ref, ref + 1);

    a = LuVariant(1);
    EXPECT_EQ(block->ref, ref);
}

TEST(LuVariant, NumericConversions)
{
    struct Case {
        const char* name;
        LuVariant v;
        double d;
        // Floating values are cut toward zero and the low 32 bits of the integer are kept: 3e9 is
        // 0xB2D05E00, which as int32_t reads -1294967296. From -2.9 comes -2, or 0xFFFFFFFE
        // unsigned.
        int32_t i;
        uint32_t u;
        // Tells whether the type can convert, not whether the number survived: 1e30 gives 0 with
        // ok true.
        bool ok;
    } cases[] = {
        {"double 2.9", LuVariant(2.9), 2.9, 2, 2u, true},
        {"double -2.9", LuVariant(-2.9), -2.9, -2, 0xFFFFFFFEu, true},
        {"double 3e9, low 32 bits", LuVariant(3e9), 3e9, int32_t(0xB2D05E00u), 3000000000u, true},
        {"double beyond 64 bits", LuVariant(1e30), 1e30, 0, 0u, true},
        {"float -3e9", LuVariant(-3e9f), -3e9, int32_t(0x4D2FA200u), 0x4D2FA200u, true},
        {"float 3.75", LuVariant(3.75f), 3.75, 3, 3u, true},
        {"int8 -128", LuVariant::fromInt8(-128), -128, -128, 0xFFFFFF80u, true},
        {"uint8 255", LuVariant::fromUInt8(255), 255, 255, 255u, true},
        {"bool", LuVariant(true), 1, 1, 1u, true},
        {"int -7", LuVariant(int32_t(-7)), -7, -7, 0xFFFFFFF9u, true},
        {"uint max", LuVariant(uint32_t(0xFFFFFFFFu)), 4294967295.0, -1, 0xFFFFFFFFu, true},
        {"int64 2^32 + 5", LuVariant((int64_t(1) << 32) + 5), 4294967301.0, 5, 5u, true},
        {"uint64 max", LuVariant(~uint64_t(0)), 18446744073709551615.0, -1, 0xFFFFFFFFu, true},
        {"rect", LuVariant(LuRect(1, 2, 3, 4)), 0, 0, 0u, false},
        {"invalid", LuVariant(), 0, 0, 0u, false},
        {"item", LuVariant(fakeItem()), 0, 0, 0u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to the wrong answer before each call, so a conversion that leaves the flag
        // untouched fails.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(c.v.toDouble(&ok), c.d);
        EXPECT_EQ(ok, c.ok);
        ok = !c.ok;
        EXPECT_EQ(c.v.toInt(&ok), c.i);
        EXPECT_EQ(ok, c.ok);
        ok = !c.ok;
        EXPECT_EQ(c.v.toUInt(&ok), c.u);
        EXPECT_EQ(ok, c.ok);
        ok = !c.ok;
        EXPECT_FLOAT_EQ(c.v.toFloat(&ok), float(c.d));
        EXPECT_EQ(ok, c.ok);
    }
    // Read as signed, the same 64 bits would come out as -1.
    EXPECT_GT(LuVariant(~uint64_t(0)).toDouble(), 1.8e19);
}

TEST(LuVariant, GeometryConversions)
{
    bool ok = false;
    EXPECT_EQ(LuVariant(LuRect::fromPosSize(10, 20, 5, 3)).toRectF(&ok), LuRectF(10, 20, 5, 3));
    EXPECT_TRUE(ok);
    // Position 0.5 rounds to 1, and a width of 1 keeps the right edge at 1, because edges are
    // inclusive.
    EXPECT_EQ(LuVariant(LuRectF(0.5, 0.5, 1, 1)).toRect(&ok), LuRect(1, 1, 1, 1));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LuVariant(LuRectF(1, 2, 3, 4)).toRectF(&ok), LuRectF(1, 2, 3, 4));
    EXPECT_TRUE(ok);
    // Halves round upward: 2.5 goes to 3, but -2.5 to -2, not -3.
    EXPECT_EQ(LuVariant(LuPointF(2.5, -2.5)).toPoint(&ok), LuPoint(3, -2));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LuVariant(LuPoint(4, -4)).toPointF(&ok), LuPointF(4, -4));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LuVariant::fromSizeF(LuPointF(1.5, 0.4)).toSize(&ok), LuPoint(2, 0));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LuVariant::fromSize(LuPoint(7, 8)).toSizeF(&ok), LuPointF(7, 8));
    EXPECT_TRUE(ok);

    // Points and sizes do not convert into each other.
    EXPECT_EQ(LuVariant(LuPointF(1, 2)).toSizeF(&ok), LuPointF());
    EXPECT_FALSE(ok);
    EXPECT_EQ(LuVariant::fromSize(LuPoint(1, 2)).toPoint(&ok), LuPoint());
    EXPECT_FALSE(ok);
    EXPECT_EQ(LuVariant(3).toRect(&ok), LuRect(0, 0, -1, -1));
    EXPECT_FALSE(ok);
}

TEST(LuVariant, Equality)
{
    EXPECT_EQ(LuVariant(), LuVariant());
    EXPECT_EQ(LuVariant(0.5), LuVariant(0.5));
    // The type code takes part in equality: 0.5 as double and as float differ though the numbers
    // are equal.
    EXPECT_NE(LuVariant(0.5), LuVariant(0.5f));
    EXPECT_NE(LuVariant(1), LuVariant(uint32_t(1)));
    // Rectangles are compared with a small tolerance: a width off by 1e-13 still counts as equal.
    EXPECT_EQ(LuVariant(LuRectF(0, 0, 1, 1)), LuVariant(LuRectF(0, 0, 1 + 1e-13, 1)));
    EXPECT_NE(LuVariant(LuPoint(1, 2)), LuVariant::fromSize(LuPoint(1, 2)));
    EXPECT_EQ(LuVariant::fromString(LuString::fromUtf16(L"a")), LuVariant::fromString(LuString::fromUtf16(L"a")));
    EXPECT_NE(LuVariant(), LuVariant(0));
}

TEST(LuVariant, PointersOtherThanItemsAreRefusedInsteadOfTurningIntoBool)
{
    // These used to compile and hold Bool true.
    static_assert(!std::is_constructible<LuVariant, int*>::value, "int*");
    // A pointer turns into bool implicitly in C++, so the bool constructor would accept these if
    // nothing refused them. Checked at compile time, a relapse breaks the build.
    static_assert(!std::is_constructible<LuVariant, void*>::value, "void*");
    static_assert(!std::is_constructible<LuVariant, LuString*>::value, "LuString*");
    static_assert(!std::is_constructible<LuVariant, const char*>::value, "text");
    static_assert(std::is_constructible<LuVariant, LuGraphicsItem*>::value, "items are held");
    static_assert(std::is_constructible<LuVariant, bool>::value, "bool itself still is");
    EXPECT_EQ(LuVariant(true).type(), LuVariant::Bool);
    // A null item keeps the Item code; it does not become invalid.
    EXPECT_EQ(LuVariant(static_cast<LuGraphicsItem*>(nullptr)).type(), LuVariant::Item);
}
