/*
 * Implements reference-counted text whose handles share one pool block until one of them changes
 * it. The building functions fill a fresh block, write its terminating zero and length, and hand
 * its single reference to the new handle. Searches and slices only read the shared units, and a
 * slice covering the whole text is just another share. Appending and resizing first check that the
 * block is private and large enough, and otherwise go through reserve before writing. A null
 * string and an empty one both have length 0 but use different blocks, which some methods tell
 * apart.
 */
#include "base/LuString.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <windows.h>

LuString::LuString() : d(LuStringData::sharedNull()->share()) {}

LuString::LuString(wchar_t unit) : d(LuStringData::allocate(1))
{
    d->data[0] = unit;
    d->data[1] = 0;
    d->length = 1;
}

LuString::LuString(const LuString& other) : d(other.d->share()) {}

LuString& LuString::operator=(const LuString& other)
{
    // Taken first: releasing our own block clears other.d when other is this.
    LuStringData* data = other.d->share();
    release();
    d = data;
    return *this;
}

LuString::~LuString() { release(); }

// Leaves d null, so the caller must set it again at once, as operator= does, or be finished with
// the handle, as the destructor is.
void LuString::release()
{
    if (!d)
        return;
    d->release();
    d = nullptr;
}

LuString LuString::fromUtf16(const wchar_t* text, int length)
{
    if (!text)
        return LuString();
    int n = length < 0 ? int(wcslen(text)) : length;
    LuStringData* data = LuStringData::allocate(n);
    memcpy(data->data, text, size_t(n) * 2);
    data->data[n] = 0;
    data->length = n;
    return LuString(data);
}

LuString LuString::fromCodePage(unsigned codePage, const char* text, int length)
{
    if (!text)
        return LuString();
    int n = length < 0 ? int(strlen(text)) : length;
    // One unit per byte is always enough.
    LuStringData* data = LuStringData::allocate(n);
    // No bytes means no call, because Windows treats a zero input length as an error. The n + 1
    // units offered include the terminator's place. A failed conversion gives 0 units and so an
    // empty string, not a null one.
    int units = n > 0 ? MultiByteToWideChar(codePage, 0, text, n, data->data, n + 1) : 0;
    data->length = units > 0 ? units : 0;
    data->data[data->length] = 0;
    return LuString(data);
}

LuString LuString::fromLocal8Bit(const char* text, int length)
{
    return fromCodePage(CP_ACP, text, length);
}

LuString LuString::fromUtf8(const char* text, int length)
{
    return fromCodePage(CP_UTF8, text, length);
}

LuString LuString::number(int value, int radix)
{
    if (radix < 2 || radix > 36)
        return LuString();
    // Room for 32 binary digits and a sign.
    wchar_t text[40] = {};
    // Only radix 10 writes a minus sign; the others show the 32-bit pattern, so -1 in radix 16
    // becomes "ffffffff".
    _itow(value, text, radix);
    return fromUtf16(text);
}

int LuString::compare(const LuString& other) const
{
    if (d->data == other.d->data && d->length == other.d->length)
        return 0;
    int n = d->length < other.d->length ? d->length : other.d->length;
    for (int i = 0; i < n; ++i) {
        // Compared as unsigned values: "b" against "a" gives 1, while "ab" against "abc" has no
        // mismatch and gives -1 from the lengths.
        int a = uint16_t(d->data[i]);
        int b = uint16_t(other.d->data[i]);
        if (a != b)
            return a - b;
    }
    return d->length - other.d->length;
}

bool LuString::operator==(const LuString& other) const
{
    return d->length == other.d->length
        && memcmp(d->data, other.d->data, size_t(d->length) * 2) == 0;
}

bool LuString::operator==(const wchar_t* text) const
{
    size_t n = text ? wcslen(text) : 0;
    // A null text counts as length 0 and so equals both the null and the empty string.
    return size_t(d->length) == n && memcmp(d->data, text ? text : L"", n * 2) == 0;
}

bool LuString::startsWith(const LuString& other) const
{
    // A null string starts only with a null one, and an empty string with a null or empty one. A
    // non-empty string starts with either, since zero units are compared.
    if (isNull())
        return other.isNull();
    if (isEmpty())
        return other.isEmpty();
    if (other.d->length > d->length)
        return false;
    return memcmp(d->data, other.d->data, size_t(other.d->length) * 2) == 0;
}

int LuString::indexOf(wchar_t unit, int from) const
{
    if (from < 0)
        from = 0;
    if (from >= d->length)
        return -1;
    const wchar_t* found = wcschr(d->data + from, unit);
    return found ? int(found - d->data) : -1;
}

int LuString::indexOf(const LuString& other, int from) const
{
    if (from < 0)
        from = 0;
    if (d->length <= 0 || from >= d->length)
        return -1;
    // The search stops at the first zero unit. An empty needle is found at from, but an empty text
    // has already answered -1.
    const wchar_t* found = wcsstr(d->data + from, other.d->data);
    return found ? int(found - d->data) : -1;
}

int LuString::lastIndexOf(wchar_t unit, int from) const
{
    if (d->length <= 0)
        return -1;
    // With length 5, -1 becomes 4, the last unit; -7 becomes -2, so the loop does not run and the
    // result is -1.
    if (from < 0)
        from += d->length;
    if (from >= d->length)
        from = d->length - 1;
    for (int i = from; i >= 0; --i) {
        if (d->data[i] == unit)
            return i;
    }
    return -1;
}

LuString LuString::left(int n) const
{
    if (n < 0 || n >= d->length)
        return *this;
    return fromUtf16(d->data, n);
}

LuString LuString::right(int n) const
{
    if (n < 0 || n >= d->length)
        return *this;
    return fromUtf16(d->data + d->length - n, n);
}

LuString LuString::mid(int pos, int n) const
{
    if (isNull() || pos >= d->length)
        return LuString();
    if (n < 0)
        n = d->length - pos;
    // Units before the start use up part of n: mid(-2, 4) becomes the first 2 units. With a
    // negative n, length 5 and pos -2 give 7, then 5, the whole text.
    if (pos < 0) {
        n += pos;
        pos = 0;
    }
    if (n > d->length - pos)
        n = d->length - pos;
    if (n < 0)
        n = 0;
    if (pos == 0 && n == d->length)
        return *this;
    return fromUtf16(d->data + pos, n);
}

LuString LuString::toUpper() const
{
    // Nothing to change: a share keeps a null string null.
    if (isEmpty())
        return *this;
    LuString result = fromUtf16(d->data, d->length);
    for (int i = 0; i < result.d->length; ++i) {
        wchar_t& c = result.d->data[i];
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    }
    return result;
}

LuString& LuString::append(const LuString& other)
{
    if (other.isNull())
        return *this;
    if (isNull())
        return *this = other;
    int total = d->length + other.d->length;
    // The length is updated only after the copy, so appending a string to itself still copies the
    // old length in either branch.
    if (d->ref != 1 || d->capacity < total) {
        // Keeps the other text alive when it is this very string.
        LuString keep(other);
        LuStringData::reserve(d, LuStringData::grow(total));
        memcpy(d->data + d->length, keep.d->data, size_t(keep.d->length) * 2);
    } else {
        memcpy(d->data + d->length, other.d->data, size_t(other.d->length) * 2);
    }
    d->length = total;
    d->data[total] = 0;
    return *this;
}

LuString& LuString::append(const wchar_t* text) { return append(fromUtf16(text)); }

LuString& LuString::append(wchar_t unit)
{
    if (d->ref != 1 || d->capacity < d->length + 1)
        LuStringData::reserve(d, LuStringData::grow(d->length + 1));
    d->data[d->length++] = unit;
    d->data[d->length] = 0;
    return *this;
}

void LuString::resize(int n)
{
    // Ends up empty but not null, unlike clear(). A larger n keeps the existing units, and this
    // method does not set the units it adds.
    if (n <= 0) {
        *this = LuString(LuStringData::sharedEmpty()->share());
        return;
    }
    if (d->ref != 1 || d->capacity < n)
        LuStringData::reserve(d, LuStringData::grow(n));
    d->length = n;
    d->data[n] = 0;
}

void LuString::clear()
{
    if (!isNull())
        *this = LuString();
}

// Builds the result from the pieces between matches, then takes over its block. Searching resumes
// behind each match, so text brought in by after is not searched again. An empty before would
// match without moving forward, hence the early return.
LuString& LuString::replace(const LuString& before, const LuString& after)
{
    if (before.isEmpty())
        return *this;
    LuString result;
    int pos = 0;
    for (int found = indexOf(before, pos); found >= 0; found = indexOf(before, pos)) {
        result.append(mid(pos, found - pos));
        result.append(after);
        pos = found + before.length();
    }
    result.append(mid(pos));
    return *this = result;
}

LuString operator+(const LuString& a, const LuString& b)
{
    // Starts as a share of a's block; append makes it private before writing, so a keeps its text.
    LuString result(a);
    result.append(b);
    return result;
}
