#pragma once

#include "gui/core/LuClassRecord.h"
#include "gui/core/LuClassRegistry.h"

#include <cstddef>
#include <new>

// How a class gets its record. In the class body (first, it leaves the access at public):
//
//     class LuTimer : public LuObject, public LuRttiObject {
//         LU_DECLARE_CLASS
//     public:
//         ...
//     };
//
// and once in the class's source file, with its four-letter code, or LU_COUNTER for a class
// that takes a counter id (the event classes):
//
//     LU_DEFINE_CLASS(LuTimer, LuRttiObject, "TIMR")
//     LU_DEFINE_CLASS(LuKeyEvent, LuInputEvent, LU_COUNTER)
//     LU_DEFINE_ABSTRACT_CLASS(LuAbstractAnimation, LuRttiObject, "AANN")   // no factory
//
// LU_DEFINE_CLASS needs a default constructor (the factory calls it) and registers the class
// from a static initialiser, so every record is in LuClassRegistry before the entry point.
#define LU_DECLARE_CLASS                                                                        \
public:                                                                                         \
    static const LuClassRecord* staticClassRecord();                                            \
    const LuClassRecord* classRecord() const override;

#define LU_DEFINE_CLASS(Class, Parent, code)                                                    \
    LU_CLASS_RECORD_FUNCTIONS(Class, Parent, code, &luCreateObject<Class>)                      \
    LU_REGISTER_CLASS(Class, code)
#define LU_DEFINE_ABSTRACT_CLASS(Class, Parent, code)                                           \
    LU_CLASS_RECORD_FUNCTIONS(Class, Parent, code, nullptr)                                     \
    LU_REGISTER_CLASS(Class, code)

// The two halves of LU_DEFINE_CLASS. The record is made on the first staticClassRecord() call,
// after the parent's; the registration runs from a static initialiser.
#define LU_CLASS_RECORD_FUNCTIONS(Class, Parent, code, classFactory)                           \
    const LuClassRecord* Class::staticClassRecord()                                             \
    {                                                                                           \
        static const LuClassRecord* s_record = nullptr;                                         \
        if (s_record)                                                                           \
            return s_record;                                                                    \
        const LuClassRecord* parentRecord = Parent::staticClassRecord();                        \
        s_record = LuClassRecord::create(#Class, luClassCode(code), classFactory, parentRecord, \
                                         uint32_t(sizeof(Class)));                              \
        return s_record;                                                                        \
    }                                                                                           \
    const LuClassRecord* Class::classRecord() const { return staticClassRecord(); }

#define LU_REGISTER_CLASS(Class, code)                                                          \
    static const bool s_luClassRegistered_##Class =                                             \
        luRegisterClass(#Class, luClassCode(code), &Class::staticClassRecord);

// Root of every framework class. Objects live in the memory pool: a new-expression takes the
// class's instance size from mp_alloc and yields none (running no constructor) when that
// fails; delete returns the block to the pool.
class LuRttiObject {
public:
    LuRttiObject() = default;
    LuRttiObject(const LuRttiObject&) = default;
    LuRttiObject& operator=(const LuRttiObject&) = default;

    static const LuClassRecord* staticClassRecord();
    virtual const LuClassRecord* classRecord() const;
    // Retires the object's weak-reference guard, so every LuWeakRef to it reads as none.
    virtual ~LuRttiObject();

    bool isKindOf(const LuClassRecord* record) const { return classRecord()->inheritsFrom(record); }
    // Kind of the class registered under that name; an unknown name is false.
    bool inherits(const LuString& className) const;

    // Deletes the object on a later tick of the deferred deleter's 16 ms timer; queueing it
    // twice deletes it once.
    void deleteLater();

    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
    static void operator delete(void*, void*) noexcept {}
};

// The factory of LU_DEFINE_CLASS.
template<class T>
LuRttiObject* luCreateObject()
{
    return new T();
}

// The object as T when it is non-null and kind of T, else none.
template<class T>
T* objectCast(LuRttiObject* object)
{
    return object && object->isKindOf(T::staticClassRecord()) ? static_cast<T*>(object) : nullptr;
}

template<class T>
const T* objectCast(const LuRttiObject* object)
{
    return object && object->isKindOf(T::staticClassRecord()) ? static_cast<const T*>(object) : nullptr;
}
