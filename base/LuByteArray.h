#pragma once

#include <cstdint>

// The shared block behind a LuByteArray: one pool allocation of capacity + 20 bytes, the
// header followed by the inline bytes and their terminating zero.
struct LuByteArrayData {
    int32_t ref;
    int32_t capacity;
    int32_t length;
    char* data;

    char* inlineBytes() { return reinterpret_cast<char*>(this + 1); }
    bool isInline() const { return data == reinterpret_cast<const char*>(this + 1); }
};

// Reference-counted bytes, copied on write; the 8-bit counterpart of LuString, used for
// resource data. Not thread-safe.
class LuByteArray {
public:
    LuByteArray();
    // A null pointer gives a null array and a first byte of 0 an empty one; a negative
    // length means up to the terminating zero.
    LuByteArray(const char* bytes, int length);
    LuByteArray(const LuByteArray& other);
    LuByteArray& operator=(const LuByteArray& other);
    ~LuByteArray();

    int length() const { return d->length; }
    bool isEmpty() const { return d->length == 0; }
    bool isNull() const { return d == sharedNull(); }
    const char* constData() const { return d->data; }
    // Writable bytes of a private block.
    char* data();

    void detach();
    void resize(int n);

    const LuByteArrayData* block() const { return d; }
    static LuByteArrayData* sharedNull();
    static LuByteArrayData* sharedEmpty();
    static int grow(int n);

private:
    static LuByteArrayData* allocate(int capacity);
    static bool isStatic(const LuByteArrayData* data);
    void reserve(int n);
    void release();

    LuByteArrayData* d;
};
