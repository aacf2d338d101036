#include "app/TavoFolderIdentity.h"

#include "app/TavoLongPath.h"
#include "app/TavoSystem.h"

#include <vector>

namespace {

std::wstring finalPathOf(HANDLE handle, DWORD flags)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD n = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), flags);
        if (n == 0)
            return std::wstring();
        if (n < buffer.size())
            return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return std::wstring();
}

} // namespace

HANDLE TavoFolderIdentity::open(const std::wstring& path, bool followLink, DWORD access, DWORD share)
{
    if (path.empty())
        return INVALID_HANDLE_VALUE;
    // Paths in the long form are not normalised: drop trailing separators, but keep a root's own.
    std::wstring name = TavoLongPath::toLong(path);
    while (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/') && name[name.size() - 2] != L':')
        name.pop_back();
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}

TavoFolderIdentity TavoFolderIdentity::of(const std::wstring& path, bool followLink)
{
    HANDLE handle = open(path, followLink, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (handle == INVALID_HANDLE_VALUE)
        return TavoFolderIdentity();
    TavoFolderIdentity identity = ofHandle(handle);
    CloseHandle(handle);
    return identity;
}

TavoFolderIdentity TavoFolderIdentity::ofHandle(HANDLE handle)
{
    TavoFolderIdentity identity;
    // The volume serial number and file index would take a round trip to the mount manager
    // under Wine for every folder; the final path names the folder as well and costs little.
    FILE_BASIC_INFO basic = {};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic)))
        return identity;
    identity.m_attributes = basic.FileAttributes;
    std::wstring reported = finalPathOf(handle, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // Some file systems (network redirectors among them) cannot normalise a name.
    if (reported.empty())
        reported = finalPathOf(handle, FILE_NAME_OPENED | VOLUME_NAME_DOS);
    identity.m_finalPath = TavoLongPath::toPlain(reported);
    identity.m_volumeRoot = finalPathOf(handle, FILE_NAME_NORMALIZED | VOLUME_NAME_NONE) == L"\\";
    return identity;
}

void TavoFolderIdentity::ofPath(const std::wstring& path, TavoFolderIdentity& asGiven, TavoFolderIdentity& resolved)
{
    asGiven = of(path, false);
    resolved = asGiven.isValid() && asGiven.isLink() ? of(path, true) : asGiven;
}

bool TavoFolderIdentity::sameAs(const TavoFolderIdentity& other) const
{
    return isValid() && TavoSystem::equalsIgnoreCase(m_finalPath, other.m_finalPath);
}
