#pragma once

#include "app/TavoFolderIdentity.h"

#include <windows.h>

#include <string>

// Keeps a folder open without delete sharing, so that while it is held no one can rename it or
// put something else in its place; where the folder is a link, its target is held the same way.
// Owns its handles: not copyable.
class TavoFolderHold {
public:
    explicit TavoFolderHold(const std::wstring& folder);
    ~TavoFolderHold();
    TavoFolderHold(const TavoFolderHold&) = delete;
    TavoFolderHold& operator=(const TavoFolderHold&) = delete;

    // The folder, and a link's target, could be opened.
    bool isHeld() const { return m_folder != INVALID_HANDLE_VALUE; }
    // The held folder still is what was approved (as given, and where it leads) and its path
    // still names it: nothing was renamed, moved or relinked since.
    bool stillIs(const TavoFolderIdentity& asGiven, const TavoFolderIdentity& resolved) const;
    // Closes the handles, so that the folder itself can be removed.
    void release();

private:
    std::wstring m_path;
    HANDLE m_folder = INVALID_HANDLE_VALUE;
    HANDLE m_target = INVALID_HANDLE_VALUE;
};
