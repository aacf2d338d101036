#pragma once

#include "gui/resource/LuFileEngine.h"

// Paths beginning with ":" name resources compiled into the program, which are not served as
// files: every operation logs and fails.
class LuResourceFileEngine : public LuFileEngine {
public:
    explicit LuResourceFileEngine(const LuString& path) : LuFileEngine(path) {}

    bool exists() const override;
    bool atEnd() const override;
    int64_t position() const override;
    int64_t size() const override;
    bool open(int flags) override;
    bool seek(int64_t position) override;
    int64_t read(char* buffer, int64_t count) override;
    int64_t write(const char* buffer, int64_t count) override;
    void close() override;
};
