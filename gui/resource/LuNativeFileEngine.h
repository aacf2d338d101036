/*
 * Declares the engine for ordinary disk files. It owns its handle from a successful open until
 * close or destruction.
 */
#pragma once

#include "gui/resource/LuFileEngine.h"

#include <windows.h>

// A file of the file system, through one Win32 handle.
class LuNativeFileEngine : public LuFileEngine {
public:
    explicit LuNativeFileEngine(const LuString& path) : LuFileEngine(path) {}
    ~LuNativeFileEngine() override;

    bool exists() const override;
    bool atEnd() const override;
    int64_t position() const override;
    int64_t size() const override;
    bool open(int flags) override;
    bool seek(int64_t position) override;
    int64_t read(char* buffer, int64_t count) override;
    int64_t write(const char* buffer, int64_t count) override;
    void close() override;

private:
    // INVALID_HANDLE_VALUE means closed. CreateFileW returns the same value on failure, so a
    // failed open leaves the engine in that state.
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
