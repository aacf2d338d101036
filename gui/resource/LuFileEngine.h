/*
 * Separates what a LuFile asks of its file from how the bytes are reached. An engine keeps a fixed
 * path for its whole life, and derived classes supply the operations on it.
 */
#pragma once

#include "base/LuString.h"

#include <cstdint>

// Back end of a LuFile.
class LuFileEngine {
public:
    explicit LuFileEngine(const LuString& path) : m_path(path) {}
    // Virtual because LuFile holds its engine as a LuFileEngine pointer and deletes it through
    // that.
    virtual ~LuFileEngine() = default;
    LuFileEngine(const LuFileEngine&) = delete;
    LuFileEngine& operator=(const LuFileEngine&) = delete;

    const LuString& path() const { return m_path; }

    virtual bool exists() const = 0;
    virtual bool atEnd() const = 0;
    virtual int64_t position() const = 0;
    virtual int64_t size() const = 0;
    // Flags of LuFile::OpenMode.
    virtual bool open(int flags) = 0;
    virtual bool seek(int64_t position) = 0;
    // Bytes transferred, or -1 on failure.
    virtual int64_t read(char* buffer, int64_t count) = 0;
    virtual int64_t write(const char* buffer, int64_t count) = 0;
    virtual void close() = 0;

private:
    LuString m_path;
};
