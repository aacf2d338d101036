#pragma once

#include <string>

class LuString;

// One debug line: collects items, each followed by a space, and on destruction writes
// "Debug: " and the text to the standard output and the text to the debugger. No iostreams:
// they would bring every locale facet of the C++ library into the program.
class LuDebug {
public:
    LuDebug() = default;
    ~LuDebug();
    LuDebug(const LuDebug&) = delete;
    LuDebug& operator=(const LuDebug&) = delete;

    LuDebug& operator<<(const LuString& text);
    LuDebug& operator<<(const char* text);

    std::wstring text() const { return m_text; }

private:
    std::wstring m_text;
};
