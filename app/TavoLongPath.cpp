/*
 * Converts an absolute path between its plain and its "\\?\" spelling by its prefix alone; the
 * disk is not asked, and text that fits no case comes back unchanged.
 */
#include "app/TavoLongPath.h"

namespace TavoLongPath {

namespace {

bool startsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::wstring(prefix).size(), prefix) == 0;
}

bool isLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool isDriveAbsolute(const std::wstring& path, size_t at)
{
    return path.size() >= at + 3 && isLetter(path[at]) && path[at + 1] == L':' && path[at + 2] == L'\\';
}

bool hasUncPrefix(const std::wstring& rest)
{
    // The four characters include the backslash, so toPlain can cut them off and put "\\" before
    // the server name.
    return rest.size() >= 4 && (rest[0] == L'U' || rest[0] == L'u') && (rest[1] == L'N' || rest[1] == L'n')
        && (rest[2] == L'C' || rest[2] == L'c') && rest[3] == L'\\';
}

} // namespace

std::wstring toLong(const std::wstring& path)
{
    if (startsWith(path, L"\\\\?\\"))
        return path;
    // Must come before the share case, which would take the dot in "\\.\pipe\x" for a server name.
    if (startsWith(path, L"\\\\.\\"))
        return isDriveAbsolute(path, 4) ? L"\\\\?\\" + path.substr(4) : path;
    if (isDriveAbsolute(path, 0))
        return L"\\\\?\\" + path;
    if (startsWith(path, L"\\\\") && path.size() > 2)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return path;
}

std::wstring toPlain(const std::wstring& path)
{
    if (!startsWith(path, L"\\\\?\\"))
        return path;
    const std::wstring rest = path.substr(4);
    // A drive without a slash counts too: "\\?\C:" becomes "C:".
    if (isDriveAbsolute(rest, 0) || (rest.size() == 2 && isLetter(rest[0]) && rest[1] == L':'))
        return rest;
    if (hasUncPrefix(rest))
        return L"\\\\" + rest.substr(4);
    return path;
}

}
