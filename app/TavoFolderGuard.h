#pragma once

#include <string>
#include <vector>

// Folders the cleaner must never delete: drive and share roots, the system and user shell
// folders, and any folder that contains one of them.
class TavoFolderGuard {
public:
    // The shell folders of this machine and user.
    TavoFolderGuard();
    explicit TavoFolderGuard(std::vector<std::wstring> protectedFolders);

    bool isProtected(const std::wstring& folder) const;

private:
    // Full path without trailing separators, trailing spaces or dots; for comparisons only.
    static std::wstring normalized(const std::wstring& folder);
    static bool isRoot(const std::wstring& normalizedFolder);

    std::vector<std::wstring> m_folders;
};
