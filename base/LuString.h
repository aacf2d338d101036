#pragma once

#include "base/LuSharedData.h"

using LuStringData = LuSharedData<wchar_t>;

// Reference-counted UTF-16 text, copied on write. Not thread-safe: a string and its copies
// belong to one thread.
class LuString {
public:
    LuString();
    explicit LuString(wchar_t unit);
    LuString(const LuString& other);
    LuString& operator=(const LuString& other);
    ~LuString();

    // A negative length means up to the terminating zero; a null text gives a null string.
    static LuString fromUtf16(const wchar_t* text, int length = -1);
    static LuString fromLocal8Bit(const char* text, int length = -1);
    static LuString fromUtf8(const char* text, int length = -1);
    // 8-bit text in the given Windows code page; one unit per byte is reserved.
    static LuString fromCodePage(unsigned codePage, const char* text, int length = -1);
    static LuString number(int value, int radix = 10);

    int length() const { return d->length; }
    bool isEmpty() const { return d->length == 0; }
    bool isNull() const { return d == LuStringData::sharedNull(); }
    const wchar_t* constData() const { return d->data; }
    wchar_t at(int index) const { return d->data[index]; }

    // Unit difference at the first mismatch, else the length difference.
    int compare(const LuString& other) const;
    bool operator==(const LuString& other) const;
    bool operator==(const wchar_t* text) const;
    bool operator!=(const LuString& other) const { return !(*this == other); }
    bool operator!=(const wchar_t* text) const { return !(*this == text); }
    bool operator<(const LuString& other) const { return compare(other) < 0; }

    bool startsWith(const LuString& other) const;
    int indexOf(wchar_t unit, int from = 0) const;
    int indexOf(const LuString& other, int from = 0) const;
    // A negative start counts from the end: -1 is the last unit.
    int lastIndexOf(wchar_t unit, int from = -1) const;

    LuString left(int n) const;
    LuString right(int n) const;
    LuString mid(int pos, int n = -1) const;
    LuString toUpper() const;

    LuString& append(const LuString& other);
    LuString& append(const wchar_t* text);
    LuString& append(wchar_t unit);
    void resize(int n);
    LuString& replace(const LuString& before, const LuString& after);
    void clear();

    // The shared block; two strings share when their blocks are the same.
    const LuStringData* block() const { return d; }

private:
    // Takes over one reference to data.
    explicit LuString(LuStringData* data) : d(data) {}
    void release();

    LuStringData* d;
};

LuString operator+(const LuString& a, const LuString& b);
