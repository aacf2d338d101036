#pragma once

#include "base/LuSharedData.h"

using LuByteArrayData = LuSharedData<char>;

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
    bool isNull() const { return d == LuByteArrayData::sharedNull(); }
    const char* constData() const { return d->data; }
    // Writable bytes of a private block.
    char* data();

    void detach();
    void resize(int n);

    const LuByteArrayData* block() const { return d; }

private:
    void release();

    LuByteArrayData* d;
};
