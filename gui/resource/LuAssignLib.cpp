/*
 * Turns alias-prefixed resource names into full URLs using one process-wide table. The first
 * resolve installs the built-in aliases, two of which derive from the running program's path, then
 * replaces the leading alias until none matches. The path helpers work on text alone and do not
 * look at the disk. The table has no lock, and resolve may write to it.
 */
#include "gui/resource/LuAssignLib.h"

#include "gui/core/LuSharedInstance.h"

#include <windows.h>

LU_DEFINE_CLASS(LuAssignLib, LuRttiObject, "ASLB")

namespace {

LuString text(const wchar_t* units) { return LuString::fromUtf16(units); }

bool endsWith(const LuString& s, const wchar_t* tail)
{
    const int n = int(wcslen(tail));
    return s.length() >= n && s.right(n) == tail;
}

LuString modulePath()
{
    wchar_t buffer[512] = {};
    // The call returns 0 on failure and 512 when the path was cut to fit; the last unit is then
    // the terminator, hence 511.
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 512);
    return LuString::fromUtf16(buffer, int(n < 512 ? n : 511));
}

LuString withoutTrailingSlashes(LuString s)
{
    int n = s.length();
    while (n > 0 && s.at(n - 1) == L'/')
        --n;
    return s.left(n);
}

LuString lastComponent(const LuString& path)
{
    const int slash = path.lastIndexOf(L'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// A build output folder: the name's first min(length, 5) units, case-insensitively, begin one
// of the words; an empty name begins every word and is not taken as one.
bool isBuildFolder(const LuString& name)
{
    if (name.isEmpty())
        return false;
    // "Debug_x64" is cut to "DEBUG" and matches, "rel" matches the start of RELEASE, and "bin"
    // matches none.
    const int n = name.length() < 5 ? name.length() : 5;
    const LuString head = name.left(n).toUpper();
    for (const wchar_t* word : {L"WIN32", L"DEBUG", L"RELEASE"}) {
        if (text(word).left(n) == head)
            return true;
    }
    return false;
}

LuString folderUrl(LuString path)
{
    // parentPath prefers '/' over '\', so mixed separators must be unified before the last
    // component is cut off.
    path.replace(text(L"\\"), text(L"/"));
    return text(L"file:///").append(withoutTrailingSlashes(LuAssignLib::parentPath(path)));
}

} // namespace

LuAssignLib* LuAssignLib::instance()
{
    static std::atomic<LuAssignLib*> s_instance{nullptr};
    return &luSharedInstance(s_instance, [] { return new LuAssignLib; });
}

void LuAssignLib::setAssign(const LuString& alias, const LuString& target)
{
    m_aliases[alias] = target;
}

void LuAssignLib::removeAssign(const LuString& alias) { m_aliases.erase(alias); }

bool LuAssignLib::hasAssign(const LuString& alias) const { return m_aliases.count(alias) != 0; }

LuString LuAssignLib::assign(const LuString& alias) const
{
    const auto it = m_aliases.find(alias);
    return it == m_aliases.end() ? LuString() : it->second;
}

void LuAssignLib::clear()
{
    m_aliases.clear();
    m_initialised = false;
}

void LuAssignLib::initDefaults()
{
    // This first run overwrites aliases of the same names set before it; those set afterwards last
    // until clear.
    if (m_initialised)
        return;
    const LuString home = applicationHomeUrl();
    const LuString bin = applicationBinUrl();
    if (!home.isEmpty())
        setAssign(text(L"home"), home);
    if (!bin.isEmpty())
        setAssign(text(L"bin"), bin);
    setAssign(text(L"root"), bin);
    setAssign(text(L"lugui"), text(L"dll:///theme/gui"));
    m_initialised = true;
}

LuString LuAssignLib::resolve(const LuString& name)
{
    if (!m_initialised)
        initDefaults();
    LuString result = name;
    for (int step = 0; step < MaxExpansions; ++step) {
        // This also ends the loop when there is no colon (-1) or the name starts with one (0).
        const int colon = result.indexOf(L':');
        // A one-letter prefix is a drive letter, never an alias.
        if (colon <= 1)
            break;
        const auto it = m_aliases.find(result.left(colon));
        if (it == m_aliases.end())
            break;
        LuString expanded = it->second;
        // An empty target discards the rest of the name as well, so the result is empty.
        if (!expanded.isEmpty()) {
            // A target ending in a colon gets no slash, so "res:" plus "a.png" stays "res:a.png"
            // and "res" can be expanded in the next round.
            if (!endsWith(expanded, L":") && !endsWith(expanded, L":/"))
                expanded.append(L'/');
            expanded.append(result.mid(colon + 1));
        }
        result = expanded;
    }
    result.replace(text(L"\\"), text(L"/"));
    return withoutTrailingSlashes(result);
}

LuString LuAssignLib::parentPath(const LuString& path)
{
    LuString rest = path;
    for (;;) {
        int cut = rest.lastIndexOf(L'/');
        if (cut < 0)
            cut = rest.lastIndexOf(L'\\');
        if (cut < 0)
            cut = rest.lastIndexOf(L':');
        if (cut < 0)
            return rest;
        // A trailing separator is dropped and the search repeated: "a/b/" becomes "a/b", then "a".
        // A lone "/" skips this and gives an empty path.
        if (cut == rest.length() - 1 && cut > 0) {
            rest = rest.left(cut);
            continue;
        }
        return rest.left(cut);
    }
}

LuString LuAssignLib::binUrlFor(const LuString& path)
{
    if (path.isEmpty())
        return LuString();
    return folderUrl(path);
}

LuString LuAssignLib::homeUrlFor(const LuString& path)
{
    if (path.isEmpty())
        return LuString();
    LuString folder = path;
    folder.replace(text(L"\\"), text(L"/"));
    folder = parentPath(folder);
    if (isBuildFolder(lastComponent(withoutTrailingSlashes(folder))))
        return folderUrl(folder);
    return text(L"file:///").append(withoutTrailingSlashes(folder));
}

LuString LuAssignLib::applicationBinUrl() { return binUrlFor(modulePath()); }

LuString LuAssignLib::applicationHomeUrl() { return homeUrlFor(modulePath()); }
