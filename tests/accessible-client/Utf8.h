#pragma once

#include <windows.h>

#include <string>

// The screen reader's reports are UTF-8; tests compare them with wide texts through this.
inline std::string toUtf8(const std::wstring& s)
{
    if (s.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}
