#pragma once

#include "base/LuVariant.h"

#include <cstdint>
#include <memory>

class LuRttiObject;

// Reads and writes one named property of one class, converting to and from LuVariant.
class LuPropertyAccessor {
public:
    virtual ~LuPropertyAccessor() = default;
    virtual LuVariant read(const LuRttiObject* object) const = 0;
    virtual void write(LuRttiObject* object, const LuVariant& value) const = 0;
};

// The conversions a property setter accepts; a variant of another related code is converted.
inline void luFromVariant(const LuVariant& v, double* out) { *out = v.toDouble(); }
inline void luFromVariant(const LuVariant& v, float* out) { *out = v.toFloat(); }
inline void luFromVariant(const LuVariant& v, int32_t* out) { *out = v.toInt(); }
inline void luFromVariant(const LuVariant& v, uint32_t* out) { *out = v.toUInt(); }
inline void luFromVariant(const LuVariant& v, bool* out) { *out = v.boolValue(); }

// An accessor over a getter and a setter of class T, for any value type V that LuVariant holds:
//
//     LuPropertyRegistry::forClass(LuGraphicsItem::staticClassRecord())->registerProperty(
//         LuString::fromUtf8("opacity"),
//         luPropertyAccessor(&LuGraphicsItem::opacity, &LuGraphicsItem::setOpacity));
template<class T, class V>
class LuMemberPropertyAccessor final : public LuPropertyAccessor {
public:
    using Getter = V (T::*)() const;
    using Setter = void (T::*)(V);

    LuMemberPropertyAccessor(Getter getter, Setter setter) : m_getter(getter), m_setter(setter) {}

    LuVariant read(const LuRttiObject* object) const override
    {
        return LuVariant((static_cast<const T*>(object)->*m_getter)());
    }
    void write(LuRttiObject* object, const LuVariant& value) const override
    {
        V converted {};
        luFromVariant(value, &converted);
        (static_cast<T*>(object)->*m_setter)(converted);
    }

private:
    Getter m_getter;
    Setter m_setter;
};

template<class T, class V>
std::unique_ptr<LuPropertyAccessor> luPropertyAccessor(V (T::*getter)() const, void (T::*setter)(V))
{
    return std::make_unique<LuMemberPropertyAccessor<T, V>>(getter, setter);
}
