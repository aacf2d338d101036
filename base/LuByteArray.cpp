#include "base/LuByteArray.h"

#include "base/MemoryPool.h"

#include <cstring>

namespace {

struct StaticByteArrayData {
    LuByteArrayData header;
    char bytes[4];
};

StaticByteArrayData s_null = { { 1, 0, 0, s_null.bytes }, { 0, 0, 0, 0 } };
StaticByteArrayData s_empty = { { 1, 0, 0, s_empty.bytes }, { 0, 0, 0, 0 } };

} // namespace

LuByteArrayData* LuByteArray::sharedNull() { return &s_null.header; }
LuByteArrayData* LuByteArray::sharedEmpty() { return &s_empty.header; }

bool LuByteArray::isStatic(const LuByteArrayData* data)
{
    return data == &s_null.header || data == &s_empty.header;
}

int LuByteArray::grow(int n)
{
    int b = n + 20;
    if (b < 64)
        b = (b + 16) & ~16;
    else if (b < 4096)
        b = (b + 64) & ~64;
    else
        b = (b + 4096) & ~4096;
    return b - 20;
}

LuByteArrayData* LuByteArray::allocate(int capacity)
{
    auto* data = static_cast<LuByteArrayData*>(mp_alloc(size_t(capacity) + 20));
    data->ref = 1;
    data->capacity = capacity;
    data->length = 0;
    data->data = data->inlineBytes();
    data->data[0] = 0;
    return data;
}

LuByteArray::LuByteArray() : d(sharedNull()) { ++d->ref; }

LuByteArray::LuByteArray(const char* bytes, int length)
{
    if (!bytes) {
        d = sharedNull();
    } else if (bytes[0] == 0) {
        d = sharedEmpty();
    } else {
        int n = length < 0 ? int(strlen(bytes)) : length;
        d = allocate(n);
        memcpy(d->data, bytes, size_t(n));
        d->data[n] = 0;
        d->length = n;
        return;
    }
    ++d->ref;
}

LuByteArray::LuByteArray(const LuByteArray& other) : d(other.d) { ++d->ref; }

LuByteArray& LuByteArray::operator=(const LuByteArray& other)
{
    // Taken first: releasing our own block clears other.d when other is this.
    LuByteArrayData* data = other.d;
    ++data->ref;
    release();
    d = data;
    return *this;
}

LuByteArray::~LuByteArray() { release(); }

void LuByteArray::release()
{
    if (!d)
        return;
    if (--d->ref == 0 && !isStatic(d))
        mp_free(d);
    d = nullptr;
}

char* LuByteArray::data()
{
    detach();
    return d->data;
}

void LuByteArray::detach()
{
    if (d->ref != 1 || !d->isInline() || isStatic(d))
        reserve(d->length);
}

void LuByteArray::reserve(int n)
{
    if (d->ref == 1 && d->isInline() && !isStatic(d)) {
        d = static_cast<LuByteArrayData*>(mp_realloc(d, size_t(n) + 20));
        d->data = d->inlineBytes();
        d->capacity = n;
        if (d->length > n) {
            d->length = n;
            d->data[n] = 0;
        }
        return;
    }
    LuByteArrayData* data = allocate(n);
    int kept = d->length < n ? d->length : n;
    memcpy(data->data, d->data, size_t(kept));
    data->data[kept] = 0;
    data->length = kept;
    release();
    d = data;
}

void LuByteArray::resize(int n)
{
    if (n <= 0) {
        ++sharedEmpty()->ref;
        release();
        d = sharedEmpty();
        return;
    }
    if (isNull()) {
        release();
        d = allocate(n);
    } else if (d->ref != 1 || d->capacity < n || (n < d->length && n < d->capacity / 2)) {
        reserve(grow(n));
    }
    d->length = n;
    d->data[n] = 0;
}
