#pragma once

#include "base/LuByteArray.h"
#include "base/LuString.h"

#include <cstdint>
#include <memory>

class LuFileEngine;

// A file over the engine its path gets from the file engine handlers.
class LuFile {
public:
    enum OpenMode { OpenRead = 1, OpenWrite = 2, OpenAppend = 4, OpenTruncate = 8 };

    explicit LuFile(const LuString& path);
    ~LuFile();
    LuFile(const LuFile&) = delete;
    LuFile& operator=(const LuFile&) = delete;

    bool hasEngine() const { return m_engine != nullptr; }

    bool open(int flags);
    void close();
    bool exists() const;
    bool atEnd() const;
    int64_t size() const;
    int64_t position() const;
    bool seek(int64_t position);
    int64_t read(char* buffer, int64_t count);
    int64_t write(const char* buffer, int64_t count);
    // The bytes from the current position to the end; the null array when none can be read.
    LuByteArray readAll();

private:
    std::unique_ptr<LuFileEngine> m_engine;
    int m_mode = 0;
};
