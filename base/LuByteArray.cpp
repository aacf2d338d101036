/*
 * Lets copies share one counted block until data() or resize() needs a private one. Null and empty
 * arrays hold references to two static blocks, so d points to a block from construction to
 * destruction, and code that calls release() on a living array must set d again at once.
 */
#include "base/LuByteArray.h"

#include <cstring>

LuByteArray::LuByteArray() : d(LuByteArrayData::sharedNull()->share()) {}

LuByteArray::LuByteArray(const char* bytes, int length)
{
    if (!bytes) {
        d = LuByteArrayData::sharedNull()->share();
        return;
    }
    if (bytes[0] == 0) {
        d = LuByteArrayData::sharedEmpty()->share();
        return;
    }
    int n = length < 0 ? int(strlen(bytes)) : length;
    d = LuByteArrayData::allocate(n);
    memcpy(d->data, bytes, size_t(n));
    d->data[n] = 0;
    d->length = n;
}

LuByteArray::LuByteArray(const LuByteArray& other) : d(other.d->share()) {}

LuByteArray& LuByteArray::operator=(const LuByteArray& other)
{
    // Taken first: releasing our own block clears other.d when other is this.
    LuByteArrayData* data = other.d->share();
    release();
    d = data;
    return *this;
}

LuByteArray::~LuByteArray() { release(); }

void LuByteArray::release()
{
    if (!d)
        return;
    d->release();
    d = nullptr;
}

char* LuByteArray::data()
{
    detach();
    return d->data;
}

void LuByteArray::detach()
{
    if (d->ref != 1 || !d->isInline())
        LuByteArrayData::reserve(d, d->length);
}

void LuByteArray::resize(int n)
{
    if (n <= 0) {
        LuByteArrayData* empty = LuByteArrayData::sharedEmpty()->share();
        release();
        d = empty;
        return;
    }
    if (isNull()) {
        release();
        d = LuByteArrayData::allocate(n);
    } else if (d->ref != 1 || d->capacity < n || (n < d->length && n < d->capacity / 2)) {
        // For a sole owner, shrinking reallocates only below half the capacity: with length and
        // capacity 100, a resize to 40 does and one to 50 does not.
        LuByteArrayData::reserve(d, LuByteArrayData::grow(n));
    }
    // Bytes added by growing are not filled here.
    d->length = n;
    d->data[n] = 0;
}
