/*
 * Converts wide text to LuString and back so tests can compare results.
 */
#pragma once

#include "base/LuString.h"

#include <ostream>
#include <string>

inline LuString lu(const wchar_t* text) { return LuString::fromUtf16(text); }

inline std::wstring str(const LuString& text)
{
    return std::wstring(text.constData(), size_t(text.length()));
}
