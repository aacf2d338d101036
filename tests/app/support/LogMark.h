#pragma once

#include <string>
#include <vector>

// The uninstaller's log (UTF-16LE, in the user's roaming folder) from a mark on: the lines
// written after construction. The log restarts past 1 MiB; then everything in it is new.
class LogMark {
public:
    LogMark();

    static std::wstring path();
    std::wstring text() const;
    bool has(const std::wstring& part) const;
    bool hasIgnoringCase(const std::wstring& part) const;
    // The first of the parts that does not stand, to the letter, after the one before it; empty
    // when all of them follow in this order.
    std::wstring firstMissingInOrder(const std::vector<std::wstring>& parts) const;

private:
    static long long size();

    long long m_offset;
};
