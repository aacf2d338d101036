#pragma once

#include "gui/scene/LuPoint.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRect.h"
#include "gui/scene/LuRectF.h"

#include <cstdint>
#include <type_traits>

class LuGraphicsItem;
class LuString;

// Tagged value: scalars inline, geometry values and strings as an owned heap copy.
class LuVariant {
public:
    enum Type : uint32_t {
        Invalid = 0,
        Int8 = 1,
        UInt8 = 2,
        Bool = 3,
        Int = 4,
        UInt = 5,
        Double = 6,
        Float = 7,
        Int64 = 8,
        UInt64 = 9,
        Item = 10,
        RectF = 11,
        Rect = 12,
        PointF = 13,
        Point = 14,
        SizeF = 15,
        Size = 16,
        String = 17,
    };

    LuVariant();
    LuVariant(bool v);
    LuVariant(int32_t v);
    LuVariant(uint32_t v);
    LuVariant(double v);
    LuVariant(float v);
    LuVariant(int64_t v);
    LuVariant(uint64_t v);
    LuVariant(LuGraphicsItem* v);
    // Text would silently become a bool; strings go through fromString.
    LuVariant(const char*) = delete;
    LuVariant(const wchar_t*) = delete;
    // So would any other pointer; only items (of any item class) are held as pointers.
    template<typename T, typename = std::enable_if_t<!std::is_convertible<T*, LuGraphicsItem*>::value>>
    LuVariant(T*) = delete;
    LuVariant(const LuRectF& v);
    LuVariant(const LuRect& v);
    LuVariant(const LuPointF& v);
    LuVariant(const LuPoint& v);
    // Sizes share the point types, so they are built by name.
    static LuVariant fromSizeF(const LuPointF& v);
    static LuVariant fromSize(const LuPoint& v);
    static LuVariant fromInt8(int8_t v);
    static LuVariant fromUInt8(uint8_t v);
    static LuVariant fromString(const LuString& v);

    LuVariant(const LuVariant& other);
    LuVariant& operator=(const LuVariant& other);
    ~LuVariant();

    void clear();
    Type type() const { return static_cast<Type>(m_typeWord & TypeMask); }
    bool isValid() const { return type() != Invalid; }

    // Exact getters: the value when the code matches, else the zero value and ok = false.
    int8_t int8Value(bool* ok = nullptr) const;
    uint8_t uint8Value(bool* ok = nullptr) const;
    bool boolValue(bool* ok = nullptr) const;
    int32_t intValue(bool* ok = nullptr) const;
    uint32_t uintValue(bool* ok = nullptr) const;
    double doubleValue(bool* ok = nullptr) const;
    float floatValue(bool* ok = nullptr) const;
    int64_t int64Value(bool* ok = nullptr) const;
    uint64_t uint64Value(bool* ok = nullptr) const;
    LuGraphicsItem* itemValue(bool* ok = nullptr) const;
    LuRectF rectFValue(bool* ok = nullptr) const;
    LuRect rectValue(bool* ok = nullptr) const;
    LuPointF pointFValue(bool* ok = nullptr) const;
    LuPoint pointValue(bool* ok = nullptr) const;
    LuPointF sizeFValue(bool* ok = nullptr) const;
    LuPoint sizeValue(bool* ok = nullptr) const;
    // The held string, or a null one with ok = false.
    LuString stringValue(bool* ok = nullptr) const;

    // Conversions between related codes (numbers; integer and floating geometry).
    double toDouble(bool* ok = nullptr) const;
    int32_t toInt(bool* ok = nullptr) const;
    uint32_t toUInt(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;
    LuRectF toRectF(bool* ok = nullptr) const;
    LuRect toRect(bool* ok = nullptr) const;
    LuPointF toPointF(bool* ok = nullptr) const;
    LuPoint toPoint(bool* ok = nullptr) const;
    LuPointF toSizeF(bool* ok = nullptr) const;
    LuPoint toSize(bool* ok = nullptr) const;

    // Same code and equal value (geometry compared as its own type does); invalid equals invalid.
    friend bool operator==(const LuVariant& a, const LuVariant& b);
    friend bool operator!=(const LuVariant& a, const LuVariant& b) { return !(a == b); }

private:
    static constexpr uint32_t TypeMask = 0x3FFFFFFFu;
    static constexpr uint32_t InvalidBit = 0x80000000u;
    static constexpr uint32_t KeptBit = 0x40000000u;

    void setType(uint32_t typeAndInvalidBit) { m_typeWord = (m_typeWord & KeptBit) | typeAndInvalidBit; }
    bool matches(Type code, bool* ok) const;
    void copyPayloadFrom(const LuVariant& other);
    template<typename T> void copyHeap(const LuVariant& other, bool reuse);
    template<typename T> T heapValue(Type code, const T& zero, bool* ok) const;
    // A numeric code's value as T; 0 with ok = false for the other codes.
    template<typename T> T toNumber(bool* ok) const;

    union Payload {
        int8_t i8;
        uint8_t u8;
        int32_t i32;
        uint32_t u32;
        double d;
        float f;
        int64_t i64;
        uint64_t u64;
        LuGraphicsItem* item;
        void* heap;
    };
    Payload m_payload;
    uint32_t m_typeWord;
};
