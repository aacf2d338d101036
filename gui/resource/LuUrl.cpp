/*
 * Splits a resource name into its parts and joins them again. setUrl expands aliases, finds the
 * scheme, and hands the rest to parseAuthority and splitPath. The text from toString serves as the
 * key of the picture cache and the mapping tables, so a change in its form affects every lookup.
 */
#include "gui/resource/LuUrl.h"

#include "gui/resource/LuAssignLib.h"

namespace {

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

} // namespace

LuUrl::LuUrl(const char* text) { setUrl(LuString::fromUtf8(text)); }

LuUrl::LuUrl(const LuString& text) { setUrl(text); }

void LuUrl::clear()
{
    *this = LuUrl();
}

bool LuUrl::setUrl(const LuString& text)
{
    // Parts left from an earlier url would otherwise survive where the new text has none.
    clear();
    const LuString name = LuAssignLib::instance()->resolve(text);
    m_null = false;

    const int colon = name.indexOf(L':');
    // "res/a.png" has no colon and "C:/a.png" has one after a single letter; both become file
    // paths in full.
    if (colon < 0 || (colon == 1 && isAsciiLetter(name.at(0)))) {
        m_scheme = LuString::fromUtf16(L"file");
        m_path = name;
        return true;
    }

    m_scheme = name.left(colon);
    if (name.length() < colon + 3 || name.at(colon + 1) != L'/' || name.at(colon + 2) != L'/')
        return false;

    const int authorityStart = colon + 3;
    const int slash = name.indexOf(L'/', authorityStart);
    if (slash < 0) {
        parseAuthority(name.mid(authorityStart));
        return true;
    }
    parseAuthority(name.mid(authorityStart, slash - authorityStart));
    splitPath(name.mid(slash + 1));
    return true;
}

void LuUrl::parseAuthority(const LuString& authority)
{
    LuString rest = authority;
    const int at = rest.indexOf(L'@');
    const int colon = rest.lastIndexOf(L':');
    // Without a user part the port stays in the host, as "host:80".
    if (at >= 0 && colon > at) {
        // For "me@host:80" the port "80" is cut off first, leaving user "me" and host "host". In
        // "me:pw@host" the colon precedes the "@" and stays in the user part.
        m_port = rest.mid(colon + 1);
        rest = rest.left(colon);
    }
    if (at >= 0) {
        m_userInfo = rest.left(at);
        m_host = rest.mid(at + 1);
        return;
    }
    m_host = rest;
}

void LuUrl::splitPath(const LuString& path)
{
    LuString rest = path;
    if (rest.isEmpty())
        return;
    // The query goes first, so "a#b?c" yields path "a", fragment "b" and query "c", while "a?b#c"
    // keeps "b#c" as its query.
    const int question = rest.indexOf(L'?');
    if (question >= 0) {
        m_query = rest.mid(question + 1);
        rest = rest.left(question);
    }
    const int hash = rest.indexOf(L'#');
    if (hash >= 0) {
        m_fragment = rest.mid(hash + 1);
        rest = rest.left(hash);
    }
    m_path = rest;
}

LuString LuUrl::toString() const
{
    LuString text;
    if (!m_scheme.isEmpty())
        text.append(m_scheme).append(L"://");
    if (!m_userInfo.isEmpty())
        text.append(m_userInfo).append(L'@');
    text.append(m_host);
    if (!m_port.isEmpty())
        text.append(L':').append(m_port);
    // Puts back the slash that setUrl dropped before the path.
    if (!m_path.isEmpty())
        text.append(L'/').append(m_path);
    if (!m_fragment.isEmpty())
        text.append(L'#').append(m_fragment);
    if (!m_query.isEmpty())
        text.append(L'?').append(m_query);
    return text;
}
