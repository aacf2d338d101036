#include "base/LuDebug.h"

#include "base/LuString.h"

#include <iostream>

#include <windows.h>

LuDebug::~LuDebug()
{
    std::wstring text = m_stream.str();
    // A text the console could not convert leaves the stream failed; that must not silence
    // every later line.
    std::wcout.clear();
    std::wcout << L"Debug: " << text << std::endl;
    text += L'\n';
    OutputDebugStringW(text.c_str());
}

LuDebug& LuDebug::operator<<(const LuString& text)
{
    m_stream.write(text.constData(), text.length());
    m_stream << L' ';
    return *this;
}

LuDebug& LuDebug::operator<<(const char* text)
{
    for (const char* c = text ? text : ""; *c; ++c)
        m_stream << wchar_t(static_cast<unsigned char>(*c));
    m_stream << L' ';
    return *this;
}
