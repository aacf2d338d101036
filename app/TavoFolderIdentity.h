#pragma once

#include <windows.h>

#include <string>

// What a path names on disk, independent of its spelling: the final path that the system
// reports for the opened folder (links, short names, case and drive aliases resolved).
class TavoFolderIdentity {
public:
    // Opens the path with backup semantics. followLink false identifies a link itself, true
    // what it leads to. An identity that cannot be learned is not valid.
    static TavoFolderIdentity of(const std::wstring& path, bool followLink);
    // The path as given, and what it resolves to when it is a link.
    static void ofPath(const std::wstring& path, TavoFolderIdentity& asGiven, TavoFolderIdentity& resolved);
    // The identity of an open folder, as of now: a folder renamed while open reports its new path.
    static TavoFolderIdentity ofHandle(HANDLE handle);
    // Opens the path as of() does, with the given access and sharing; INVALID_HANDLE_VALUE on failure.
    static HANDLE open(const std::wstring& path, bool followLink, DWORD access, DWORD share);

    bool isValid() const { return !m_finalPath.empty(); }
    bool isLink() const { return m_attributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    // The root folder of a volume (its path below the volume is "\").
    bool isVolumeRoot() const { return m_volumeRoot; }
    // Final path in plain form ("C:\x", "\\server\share\x").
    const std::wstring& finalPath() const { return m_finalPath; }

    // The same final path, ignoring case as the file system does.
    bool sameAs(const TavoFolderIdentity& other) const;

private:
    DWORD m_attributes = 0;
    bool m_volumeRoot = false;
    std::wstring m_finalPath;
};
