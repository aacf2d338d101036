#pragma once

#include "base/LuString.h"

#include <vector>

// Quote-aware split of a command line. Separators are space, tab, line feed and "="; a pair of
// double quotes makes one token of everything between them.
class LuCommandLine {
public:
    LuCommandLine() = default;
    explicit LuCommandLine(const LuString& text) { parse(text); }

    void parse(const LuString& text);
    bool contains(const LuString& token) const;
    // The token after the first occurrence of key, or fallback when key is absent or last.
    LuString value(const LuString& key, const LuString& fallback) const;

    int count() const { return int(m_tokens.size()); }
    const LuString& at(int index) const { return m_tokens[index]; }

private:
    std::vector<LuString> m_tokens;
};
