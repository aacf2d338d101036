/*
 * Splits a command line into a flat token list in parse, which contains and value then search in
 * order, so a key's value is simply the token that follows it.
 */
#include "app/LuCommandLine.h"

namespace {

bool isSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'=';
}

} // namespace

void LuCommandLine::parse(const LuString& source)
{
    m_tokens.clear();
    const LuString text = source;
    const int end = text.length();
    int pos = 0;
    while (pos < end) {
        while (pos < end && isSeparator(text.at(pos)))
            ++pos;
        if (pos >= end)
            return;
        // A quote counts only where a token starts: /d="C:\a b" gives the tokens /d and C:\a b.
        if (text.at(pos) == L'"') {
            int close = text.indexOf(L'"', pos + 1);
            if (close >= 0) {
                m_tokens.push_back(text.mid(pos + 1, close - pos - 1));
                pos = close + 1;
                continue;
            }
            ++pos; // an unclosed quote is dropped; the token starts after it
        }
        int stop = pos;
        while (stop < end && !isSeparator(text.at(stop)))
            ++stop;
        m_tokens.push_back(text.mid(pos, stop - pos));
        // Steps over the separator that ended the token. After a last token that reaches the end,
        // pos is end + 1, which still ends the loop.
        pos = stop + 1;
    }
}

bool LuCommandLine::contains(const LuString& token) const
{
    for (const auto& t : m_tokens) {
        if (t == token)
            return true;
    }
    return false;
}

LuString LuCommandLine::value(const LuString& key, const LuString& fallback) const
{
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i] == key)
            return i + 1 < m_tokens.size() ? m_tokens[i + 1] : fallback;
    }
    return fallback;
}
