#include "base/LuDebug.h"

#include "base/LuString.h"

#include <windows.h>

#include <cstdlib>

namespace {

// A console takes the wide text as it is; a file or pipe gets UTF-8, so that no character
// is lost to a code page.
void writeToStandardOutput(const std::wstring& line)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || line.empty())
        return;
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, line.data(), DWORD(line.size()), &written, nullptr);
        return;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return;
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), &bytes[0], size, nullptr, nullptr);
    WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace

LuDebug::~LuDebug()
{
    const std::wstring line = L"Debug: " + m_text + L"\n";
    writeToStandardOutput(line);
    OutputDebugStringW((m_text + L'\n').c_str());
}

LuDebug& LuDebug::operator<<(const LuString& text)
{
    m_text.append(text.constData(), size_t(text.length()));
    m_text += L' ';
    return *this;
}

LuDebug& LuDebug::operator<<(const char* text)
{
    for (const char* c = text ? text : ""; *c; ++c)
        m_text += wchar_t(static_cast<unsigned char>(*c));
    m_text += L' ';
    return *this;
}

// An exception nobody catches ends the program with one debug line. The C++ library's own
// handler prints the type's name through its demangler, some 70 KB of the program.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    LuDebug() << "terminate: an exception was not caught";
    abort();
}
} // namespace __gnu_cxx
