#include "app/TavoFolderGuard.h"

#include "app/TavoSystem.h"

#include <windows.h>
#include <shlobj.h>

#include <utility>

namespace {

const int ShellFolders[] = {
    CSIDL_WINDOWS,          CSIDL_SYSTEM,       CSIDL_SYSTEMX86,        CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA, CSIDL_PROFILE,        CSIDL_DESKTOPDIRECTORY,
    CSIDL_PERSONAL,         CSIDL_APPDATA,      CSIDL_LOCAL_APPDATA,
};

bool isSlash(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Windows ignores trailing spaces and dots of a path's last part; drop them from every part, so
// that "C:\Windows. \" still compares equal to "C:\Windows". A part left empty is dropped.
std::wstring trimParts(const std::wstring& path)
{
    std::wstring out;
    size_t partStart = 0;
    auto endPart = [&]() {
        while (out.size() > partStart && (out.back() == L' ' || out.back() == L'.'))
            out.pop_back();
    };
    for (size_t i = 0; i < path.size(); ++i) {
        wchar_t c = path[i];
        if (!isSlash(c)) {
            out += c;
            continue;
        }
        bool leading = i < 2 && out.size() == i; // the "\\" of a share or device path
        if (!leading) {
            endPart();
            if (out.size() == partStart && partStart > 0)
                continue;
        }
        out += L'\\';
        partStart = out.size();
    }
    endPart();
    while (out.size() > 2 && isSlash(out.back()))
        out.pop_back();
    if (out.size() == 3 && out[1] == L':')
        out.pop_back();
    return out;
}

std::wstring fullPath(const std::wstring& path)
{
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!size)
        return path;
    std::wstring full(size, L'\0');
    DWORD n = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    return n && n < size ? full.substr(0, n) : path;
}

// Short 8.3 names of existing folders become long ones.
std::wstring longPath(const std::wstring& path)
{
    DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (!size)
        return path;
    std::wstring full(size, L'\0');
    DWORD n = GetLongPathNameW(path.c_str(), &full[0], size);
    return n && n < size ? full.substr(0, n) : path;
}

// Folder a is b or holds b.
bool contains(const std::wstring& a, const std::wstring& b)
{
    if (b.size() < a.size())
        return false;
    if (!TavoSystem::equalsIgnoreCase(a, b.substr(0, a.size())))
        return false;
    return b.size() == a.size() || b[a.size()] == L'\\';
}

} // namespace

TavoFolderGuard::TavoFolderGuard()
{
    for (int csidl : ShellFolders) {
        wchar_t folder[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) && folder[0])
            m_folders.push_back(normalized(folder));
    }
}

TavoFolderGuard::TavoFolderGuard(std::vector<std::wstring> protectedFolders)
{
    for (auto& folder : protectedFolders)
        m_folders.push_back(normalized(folder));
}

std::wstring TavoFolderGuard::normalized(const std::wstring& folder)
{
    if (folder.empty())
        return folder;
    return trimParts(longPath(fullPath(folder)));
}

bool TavoFolderGuard::isRoot(const std::wstring& folder)
{
    if (folder.size() <= 2)
        return true; // "", "X:" and the like
    if (folder.size() >= 2 && isSlash(folder[0]) && isSlash(folder[1])) {
        // "\\server\share" or "\\?\X:" style: a root when at most two parts follow the prefix.
        std::wstring rest = folder.substr(2);
        if (rest.size() >= 2 && (rest[0] == L'?' || rest[0] == L'.') && isSlash(rest[1])) {
            std::wstring inner = rest.substr(2);
            if (inner.size() >= 4 && TavoSystem::equalsIgnoreCase(inner.substr(0, 4), L"UNC\\"))
                rest = inner.substr(4);
            else
                return isRoot(inner);
        }
        size_t first = rest.find(L'\\');
        if (first == std::wstring::npos)
            return true;
        return rest.find(L'\\', first + 1) == std::wstring::npos;
    }
    return false;
}

bool TavoFolderGuard::isProtected(const std::wstring& folder) const
{
    std::wstring path = normalized(folder);
    if (isRoot(path))
        return true;
    for (const auto& shell : m_folders) {
        if (contains(path, shell))
            return true;
    }
    return false;
}
