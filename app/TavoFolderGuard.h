#pragma once

#include "app/TavoFolderIdentity.h"

#include <string>
#include <vector>

// Folders the cleaner must never delete: volume and share roots, the protected folders of the
// system and its users, and any folder that contains one of them. Decides on what a path names
// (its identity, as given and as resolved through a link), not on how it is spelled.
class TavoFolderGuard {
public:
    // The protected folders of this machine and user.
    TavoFolderGuard();
    explicit TavoFolderGuard(const std::vector<std::wstring>& protectedFolders);

    // Also true for a folder whose identity cannot be learned.
    bool isProtected(const std::wstring& folder) const;
    // The same, reporting the identities it decided on: the folder as given and where it leads.
    bool isProtected(const std::wstring& folder, TavoFolderIdentity& asGiven, TavoFolderIdentity& resolved) const;

    // The text alone names a drive, volume or share root, in any of the path forms.
    static bool namesRoot(const std::wstring& path);

private:
    void protect(const std::wstring& folder);
    bool visit(const std::wstring& folder);

    std::vector<TavoFolderIdentity> m_identities;
    std::vector<std::wstring> m_visited;
};
