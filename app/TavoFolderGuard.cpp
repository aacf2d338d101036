/*
 * Decides whether a folder must be kept from deletion. The constructor turns the given folders and
 * their ancestors into a list of identities, and isProtected compares a candidate with that list.
 * Before that, roots are refused by their text alone, without opening anything. A folder that
 * cannot be opened or resolved counts as protected, so a failure refuses the deletion instead of
 * allowing it.
 */
#include "app/TavoFolderGuard.h"

#include "app/TavoProtectedFolders.h"
#include "app/TavoSystem.h"

#include <windows.h>

namespace {

bool isSlash(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The parts of a path between slashes; empty parts and "." are dropped.
std::vector<std::wstring> partsOf(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    // The index runs one past the end so that the last part is stored too: "C:\a\.\b" gives C:, a
    // and b.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isSlash(path[i])) {
            part += path[i];
            continue;
        }
        if (!part.empty() && part != L".")
            parts.push_back(part);
        part.clear();
    }
    return parts;
}

bool isDrive(const std::wstring& part)
{
    const wchar_t c = part.empty() ? 0 : part[0];
    return part.size() == 2 && part[1] == L':' && ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'));
}

bool isNamed(const std::wstring& part, const wchar_t* name)
{
    return TavoSystem::equalsIgnoreCase(part, name);
}

std::wstring fullPath(const std::wstring& path)
{
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!size)
        return std::wstring();
    std::wstring full(size, L'\0');
    // The first call returned the size with the terminating null, this one returns the length
    // without it, so n < size means that the path fitted.
    DWORD n = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    return n && n < size ? full.substr(0, n) : std::wstring();
}

// The folder that holds this one; empty above a root.
std::wstring parentOf(const std::wstring& folder)
{
    std::wstring path = folder;
    while (!path.empty() && isSlash(path.back()))
        path.pop_back();
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    std::wstring parent = path.substr(0, slash);
    // A bare drive gets its slash back, since "C:" would mean the drive's current folder: the
    // parent of "C:\a" is "C:\".
    return parent.size() == 2 && parent[1] == L':' ? parent + L'\\' : parent;
}

} // namespace

TavoFolderGuard::TavoFolderGuard() : TavoFolderGuard(TavoProtectedFolders::ofThisMachine()) {}

TavoFolderGuard::TavoFolderGuard(const std::vector<std::wstring>& protectedFolders)
{
    for (const auto& folder : protectedFolders)
        protect(folder);
    m_visited.clear();
}

bool TavoFolderGuard::visit(const std::wstring& folder)
{
    for (const auto& seen : m_visited) {
        if (TavoSystem::equalsIgnoreCase(seen, folder))
            return false;
    }
    m_visited.push_back(folder);
    return true;
}

// The folder and each of its ancestors, along its own path and along the path it resolves to.
// A folder that does not exist still protects the ancestors that do.
void TavoFolderGuard::protect(const std::wstring& folder)
{
    for (std::wstring path = fullPath(folder); !path.empty() && !namesRoot(path); path = parentOf(path)) {
        // The walk that first saw this path also covers its ancestors, so this one can stop. It
        // also ends the recursion when links lead back to a path already seen.
        if (!visit(path))
            return;
        TavoFolderIdentity identity = TavoFolderIdentity::of(path, true);
        if (!identity.isValid())
            continue;
        m_identities.push_back(identity);
        // The target's ancestors matter as well: if C:\Docs leads to D:\Data\Docs, deleting
        // D:\Data would take the protected contents along.
        if (!identity.finalPath().empty() && !TavoSystem::equalsIgnoreCase(identity.finalPath(), path))
            protect(identity.finalPath());
    }
}

bool TavoFolderGuard::namesRoot(const std::wstring& path)
{
    if (path.size() >= 2 && isSlash(path[0]) && isSlash(path[1])) {
        const bool device = path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && isSlash(path[3]);
        if (!device)
            return partsOf(path.substr(2)).size() <= 2; // \\server\share
        return TavoFolderGuard::namesRoot(L"\\??\\" + path.substr(4));
    }
    const std::vector<std::wstring> parts = partsOf(path);
    const bool ntPrefix = path.size() >= 4 && isSlash(path[0]) && path[1] == L'?' && path[2] == L'?' && isSlash(path[3]);
    if (ntPrefix) {
        // \\?\X:, \\?\Volume{...}, \\?\UNC\server\share, \\?\GLOBALROOT\Device\Volume, ...
        if (parts.size() <= 2)
            return true;
        if (isNamed(parts[1], L"UNC"))
            return parts.size() <= 4;
        if (isNamed(parts[1], L"GLOBALROOT"))
            return parts.size() <= 4 || isDrive(parts.back());
        return false;
    }
    if (path.size() >= 2 && path[1] == L':') {
        if (path.size() == 2)
            return true; // "X:" alone: its drive's current folder, or its root
        return isSlash(path[2]) && parts.size() <= 1; // "X:\"; "X:name" is relative
    }
    if (path.empty())
        return true;
    return isSlash(path[0]) && parts.empty(); // "\" is the current drive's root; others are relative
}

bool TavoFolderGuard::isProtected(const std::wstring& folder) const
{
    TavoFolderIdentity asGiven;
    TavoFolderIdentity resolved;
    return isProtected(folder, asGiven, resolved);
}

bool TavoFolderGuard::isProtected(const std::wstring& folder, TavoFolderIdentity& asGiven,
                                  TavoFolderIdentity& resolved) const
{
    asGiven = resolved = TavoFolderIdentity();
    // Tested on the raw text first, because fullPath would turn "X:" into that drive's current
    // folder, which need not look like a root.
    if (namesRoot(folder))
        return true;
    const std::wstring path = fullPath(folder);
    // The second test catches roots that show only after normalising: "C:\x\.." passes the first
    // one and becomes "C:\" here.
    if (path.empty() || namesRoot(path))
        return true;
    TavoFolderIdentity::ofPath(path, asGiven, resolved);
    if (!asGiven.isValid() || !resolved.isValid())
        return true;
    // A volume mounted in a folder has an ordinary looking path, so its root is recognised by
    // identity and not by text.
    if (asGiven.isVolumeRoot() || resolved.isVolumeRoot())
        return true;
    if (!resolved.finalPath().empty() && namesRoot(resolved.finalPath()))
        return true;
    // The list holds ancestors too, so a match also means that the folder contains a protected
    // one. Folders below a protected folder do not match by that alone.
    for (const auto& identity : m_identities) {
        if (identity.sameAs(asGiven) || identity.sameAs(resolved))
            return true;
    }
    return false;
}
