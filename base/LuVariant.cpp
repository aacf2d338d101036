/*
 * Implements a tagged value whose type code decides which payload member may be read. Constructors
 * start from an invalid variant, store the payload and then set the code. Scalars and item
 * pointers sit in the payload itself, while geometry and strings are heap copies that the variant
 * owns and clear() deletes through their real type. Assignment copies by code and reuses a heap
 * copy of the same code. Exact getters accept one code; the converting ones also accept related
 * codes, and both report through an optional ok flag.
 */
#include "base/LuVariant.h"

#include "base/LuString.h"

#include <type_traits>

namespace {

// A floating value as T: as it is for floating types; truncated toward zero and cut to the low
// 32 bits (as for 64-bit values) for integers, where values beyond the 64-bit range (and NaN)
// give 0 instead of undefined behaviour.
template<typename T> T fromFloating(double d)
{
    if constexpr (std::is_floating_point<T>::value)
        return T(d);
    // Written as a negated range test so that NaN, for which each comparison is false, also ends
    // here.
    if (!(d > -9.2e18 && d < 9.2e18))
        return 0;
    // The step through uint32_t keeps the low 32 bits: -1.5 becomes -1, then 0xFFFFFFFF, then -1
    // again as int32_t; 4294967301.0 becomes 5.
    return T(static_cast<uint32_t>(static_cast<int64_t>(d)));
}

} // namespace

LuVariant::LuVariant() : m_typeWord(InvalidBit)
{
    // Clears all eight bytes, so a narrower value stored later leaves the rest zero.
    m_payload.u64 = 0;
}

LuVariant::LuVariant(bool v) : LuVariant()
{
    m_payload.u8 = v ? 1 : 0;
    setType(Bool);
}

LuVariant::LuVariant(int32_t v) : LuVariant()
{
    m_payload.i32 = v;
    setType(Int);
}

LuVariant::LuVariant(uint32_t v) : LuVariant()
{
    m_payload.u32 = v;
    setType(UInt);
}

LuVariant::LuVariant(double v) : LuVariant()
{
    m_payload.d = v;
    setType(Double);
}

LuVariant::LuVariant(float v) : LuVariant()
{
    m_payload.f = v;
    setType(Float);
}

LuVariant::LuVariant(int64_t v) : LuVariant()
{
    m_payload.i64 = v;
    setType(Int64);
}

LuVariant::LuVariant(uint64_t v) : LuVariant()
{
    m_payload.u64 = v;
    setType(UInt64);
}

LuVariant::LuVariant(LuGraphicsItem* v) : LuVariant()
{
    m_payload.item = v;
    setType(Item);
}

LuVariant::LuVariant(const LuRectF& v) : LuVariant()
{
    // Allocated before the code is set. If new throws, the destructor still runs, because the
    // delegated constructor has finished, and it must find an invalid variant with nothing to
    // delete.
    m_payload.heap = new LuRectF(v);
    setType(RectF);
}

LuVariant::LuVariant(const LuRect& v) : LuVariant()
{
    m_payload.heap = new LuRect(v);
    setType(Rect);
}

LuVariant::LuVariant(const LuPointF& v) : LuVariant()
{
    m_payload.heap = new LuPointF(v);
    setType(PointF);
}

LuVariant::LuVariant(const LuPoint& v) : LuVariant()
{
    m_payload.heap = new LuPoint(v);
    setType(Point);
}

// Holds the same class as a PointF variant; only the code differs, and it keeps pointFValue() and
// toPointF() from accepting a size.
LuVariant LuVariant::fromSizeF(const LuPointF& v)
{
    LuVariant result;
    result.m_payload.heap = new LuPointF(v);
    result.setType(SizeF);
    return result;
}

LuVariant LuVariant::fromSize(const LuPoint& v)
{
    LuVariant result;
    result.m_payload.heap = new LuPoint(v);
    result.setType(Size);
    return result;
}

LuVariant LuVariant::fromInt8(int8_t v)
{
    LuVariant result;
    result.m_payload.i8 = v;
    result.setType(Int8);
    return result;
}

LuVariant LuVariant::fromUInt8(uint8_t v)
{
    LuVariant result;
    result.m_payload.u8 = v;
    result.setType(UInt8);
    return result;
}

LuVariant LuVariant::fromString(const LuString& v)
{
    LuVariant result;
    // The heap object is a LuString handle, so the text itself is shared with v, not duplicated.
    result.m_payload.heap = new LuString(v);
    result.setType(String);
    return result;
}

// Becomes a valid, empty variant first, because operator= reads the current code and may clear the
// old payload.
LuVariant::LuVariant(const LuVariant& other) : LuVariant()
{
    *this = other;
}

LuVariant& LuVariant::operator=(const LuVariant& other)
{
    if (this == &other)
        return *this;
    // The old heap object must be deleted under its own code before the payload is overwritten.
    // With equal codes it stays and is assigned to.
    if (type() != other.type())
        clear();
    copyPayloadFrom(other);
    // Comes after the payload copy, which compares the old code with the new one to decide on
    // reuse. The mask leaves out KeptBit, so this variant keeps its own.
    setType(other.m_typeWord & (TypeMask | InvalidBit));
    return *this;
}

LuVariant::~LuVariant()
{
    clear();
}

// Overwrites this variant's heap copy when it already holds the same code, else makes one.
template<typename T> void LuVariant::copyHeap(const LuVariant& other, bool reuse)
{
    const T& value = *static_cast<const T*>(other.m_payload.heap);
    if (reuse)
        *static_cast<T*>(m_payload.heap) = value;
    else
        m_payload.heap = new T(value);
}

void LuVariant::copyPayloadFrom(const LuVariant& other)
{
    // operator= has cleared a different code, so this holds nothing or the same code.
    const bool reuse = type() == other.type();
    // Codes of the same width share one member, since only the bits have to move; a Float copied
    // through u32 keeps its exact pattern, NaN included.
    switch (other.type()) {
    case Invalid:
        break;
    case Int8:
    case UInt8:
    case Bool:
        m_payload.u8 = other.m_payload.u8;
        break;
    case Int:
    case UInt:
    case Float:
        m_payload.u32 = other.m_payload.u32;
        break;
    case Item:
        // Only the address is copied; both variants then refer to the same item, and neither owns
        // it.
        m_payload.item = other.m_payload.item;
        break;
    case Double:
    case Int64:
    case UInt64:
        m_payload.u64 = other.m_payload.u64;
        break;
    case RectF:
        copyHeap<LuRectF>(other, reuse);
        break;
    case Rect:
        copyHeap<LuRect>(other, reuse);
        break;
    case PointF:
    case SizeF:
        copyHeap<LuPointF>(other, reuse);
        break;
    case Point:
    case Size:
        copyHeap<LuPoint>(other, reuse);
        break;
    case String:
        copyHeap<LuString>(other, reuse);
        break;
    }
}

// Each heap code is cast back to its class, because deleting a void pointer would run no
// destructor and a string would keep its reference to the shared text. Scalars and items need no
// release. The variant is invalid afterwards and can be assigned again.
void LuVariant::clear()
{
    switch (type()) {
    case RectF:
        delete static_cast<LuRectF*>(m_payload.heap);
        break;
    case Rect:
        delete static_cast<LuRect*>(m_payload.heap);
        break;
    case PointF:
    case SizeF:
        delete static_cast<LuPointF*>(m_payload.heap);
        break;
    case Point:
    case Size:
        delete static_cast<LuPoint*>(m_payload.heap);
        break;
    case String:
        delete static_cast<LuString*>(m_payload.heap);
        break;
    default:
        break;
    }
    m_payload.u64 = 0;
    setType(Invalid | InvalidBit);
}

template<typename T> T LuVariant::heapValue(Type code, const T& zero, bool* ok) const
{
    // The payload is read as a pointer only once the code matches; under a scalar code those bytes
    // are a number. The result is a copy, so it outlives the variant.
    return matches(code, ok) ? *static_cast<const T*>(m_payload.heap) : zero;
}

bool LuVariant::matches(Type code, bool* ok) const
{
    bool match = type() == code;
    if (ok)
        *ok = match;
    return match;
}

int8_t LuVariant::int8Value(bool* ok) const { return matches(Int8, ok) ? m_payload.i8 : 0; }
uint8_t LuVariant::uint8Value(bool* ok) const { return matches(UInt8, ok) ? m_payload.u8 : 0; }
// A mismatch gives false, so only ok tells it from a stored false.
bool LuVariant::boolValue(bool* ok) const { return matches(Bool, ok) && m_payload.u8 != 0; }
int32_t LuVariant::intValue(bool* ok) const { return matches(Int, ok) ? m_payload.i32 : 0; }
uint32_t LuVariant::uintValue(bool* ok) const { return matches(UInt, ok) ? m_payload.u32 : 0; }
double LuVariant::doubleValue(bool* ok) const { return matches(Double, ok) ? m_payload.d : 0.0; }
float LuVariant::floatValue(bool* ok) const { return matches(Float, ok) ? m_payload.f : 0.0f; }
int64_t LuVariant::int64Value(bool* ok) const { return matches(Int64, ok) ? m_payload.i64 : 0; }
uint64_t LuVariant::uint64Value(bool* ok) const { return matches(UInt64, ok) ? m_payload.u64 : 0; }
LuGraphicsItem* LuVariant::itemValue(bool* ok) const { return matches(Item, ok) ? m_payload.item : nullptr; }

LuRectF LuVariant::rectFValue(bool* ok) const { return heapValue(RectF, LuRectF(), ok); }
LuRect LuVariant::rectValue(bool* ok) const { return heapValue(Rect, LuRect(), ok); }
LuPointF LuVariant::pointFValue(bool* ok) const { return heapValue(PointF, LuPointF(), ok); }
LuPoint LuVariant::pointValue(bool* ok) const { return heapValue(Point, LuPoint(), ok); }
LuPointF LuVariant::sizeFValue(bool* ok) const { return heapValue(SizeF, LuPointF(), ok); }
LuPoint LuVariant::sizeValue(bool* ok) const { return heapValue(Size, LuPoint(), ok); }
LuString LuVariant::stringValue(bool* ok) const { return heapValue(String, LuString(), ok); }

// Integer sources are cast directly and wrap to the target width: a UInt of 4294967295 read by
// toInt() gives -1, and an Int64 of 4294967297 gives 1. Floating sources go through fromFloating,
// which also handles values out of range. Bool counts as 0 or 1, while items, geometry, strings
// and invalid variants fail.
template<typename T> T LuVariant::toNumber(bool* ok) const
{
    if (ok)
        *ok = true;
    switch (type()) {
    case Int8: return T(m_payload.i8);
    case UInt8:
    case Bool: return T(m_payload.u8);
    case Int: return T(m_payload.i32);
    case UInt: return T(m_payload.u32);
    case Double: return fromFloating<T>(m_payload.d);
    case Float: return fromFloating<T>(m_payload.f);
    case Int64: return T(m_payload.i64);
    case UInt64: return T(m_payload.u64);
    default:
        if (ok)
            *ok = false;
        return T(0);
    }
}

double LuVariant::toDouble(bool* ok) const { return toNumber<double>(ok); }
int32_t LuVariant::toInt(bool* ok) const { return toNumber<int32_t>(ok); }
uint32_t LuVariant::toUInt(bool* ok) const { return toNumber<uint32_t>(ok); }
float LuVariant::toFloat(bool* ok) const { return toNumber<float>(ok); }

LuRectF LuVariant::toRectF(bool* ok) const
{
    // Only the sibling code is converted here. The exact getter deals with the rest: it returns a
    // held RectF, or the zero value with ok = false. The five conversions below follow the same
    // pattern.
    if (type() != Rect)
        return rectFValue(ok);
    if (ok)
        *ok = true;
    return LuRectF(*static_cast<const LuRect*>(m_payload.heap));
}

LuRect LuVariant::toRect(bool* ok) const
{
    if (type() != RectF)
        return rectValue(ok);
    if (ok)
        *ok = true;
    return static_cast<const LuRectF*>(m_payload.heap)->toRect();
}

LuPointF LuVariant::toPointF(bool* ok) const
{
    if (type() != Point)
        return pointFValue(ok);
    if (ok)
        *ok = true;
    return LuPointF(*static_cast<const LuPoint*>(m_payload.heap));
}

LuPoint LuVariant::toPoint(bool* ok) const
{
    if (type() != PointF)
        return pointValue(ok);
    if (ok)
        *ok = true;
    return static_cast<const LuPointF*>(m_payload.heap)->toPoint();
}

LuPointF LuVariant::toSizeF(bool* ok) const
{
    // A PointF or Point is refused here, although it holds the same class as a size.
    if (type() != Size)
        return sizeFValue(ok);
    if (ok)
        *ok = true;
    return LuPointF(*static_cast<const LuPoint*>(m_payload.heap));
}

LuPoint LuVariant::toSize(bool* ok) const
{
    if (type() != SizeF)
        return sizeValue(ok);
    if (ok)
        *ok = true;
    return static_cast<const LuPointF*>(m_payload.heap)->toPoint();
}

bool operator==(const LuVariant& a, const LuVariant& b)
{
    // No conversion takes place, so an Int 1 and a UInt 1 differ, as do a Point and a Size with
    // equal coordinates.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case LuVariant::Invalid:
        return true;
    case LuVariant::Int8:
    case LuVariant::UInt8:
    case LuVariant::Bool:
        return a.m_payload.u8 == b.m_payload.u8;
    case LuVariant::Int:
    case LuVariant::UInt:
        return a.m_payload.u32 == b.m_payload.u32;
    case LuVariant::Item:
        return a.m_payload.item == b.m_payload.item;
    case LuVariant::Float:
        // Compared as numbers, not bits: 0.0 equals -0.0, and a NaN differs even from itself.
        return a.m_payload.f == b.m_payload.f;
    case LuVariant::Double:
        return a.m_payload.d == b.m_payload.d;
    case LuVariant::Int64:
    case LuVariant::UInt64:
        return a.m_payload.u64 == b.m_payload.u64;
    case LuVariant::RectF:
        return a.rectFValue() == b.rectFValue();
    case LuVariant::Rect:
        return a.rectValue() == b.rectValue();
    case LuVariant::PointF:
        return a.pointFValue() == b.pointFValue();
    case LuVariant::Point:
        return a.pointValue() == b.pointValue();
    case LuVariant::SizeF:
        return a.sizeFValue() == b.sizeFValue();
    case LuVariant::Size:
        return a.sizeValue() == b.sizeValue();
    case LuVariant::String:
        // Compares length and units, so a null string equals an empty one.
        return a.stringValue() == b.stringValue();
    }
    // Reached only for a code outside the enumeration, since each listed case returns.
    return false;
}
