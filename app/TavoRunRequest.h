#pragma once

#include <string>

// What a command line asks for, read once: the run model and, for the deleting models, the
// install folder made absolute against the current folder at that moment.
struct TavoRunRequest {
    enum RunModel { Prompt = 0, Silence = 1, Delete = 2, SilenceDelete = 3 };

    RunModel model = Prompt;
    // Absolute; empty unless model is Delete or SilenceDelete.
    std::wstring path;

    static TavoRunRequest read(const std::wstring& commandLine);
    // path made absolute against the current folder; empty when that fails.
    static std::wstring absolutePath(const std::wstring& path);
};
