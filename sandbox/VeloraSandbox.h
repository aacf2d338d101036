#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Installs the Velora product into the current user's profile the way its installer would:
// an install folder, registry entries and shortcuts. Also reports what of it exists.
class VeloraSandbox {
public:
    static const wchar_t* const RunKey;
    static const wchar_t* const ProductKey;
    static const wchar_t* const UninstallKey;

    explicit VeloraSandbox(std::wstring folder);

    // The files only; false when a file could not be made.
    bool installFiles(const std::wstring& velcastExe, const std::wstring& uninstallExe) const;
    bool installRegistry() const;
    bool installShortcuts() const;

    // The four shortcut files, desktop first.
    static std::vector<std::wstring> shortcutPaths();
    static std::wstring programGroup();
    static std::wstring shellFolder(int csidl);
    // Relative paths of the files and folders below the install folder, folders ending in "\".
    std::vector<std::wstring> tree() const;
    std::wstring report() const;

    // Starts a program detached; its process id, or 0.
    static DWORD start(const std::wstring& exe);
    // Terminates every process whose executable lies at or below the folder; how many.
    static int stopAllIn(const std::wstring& folder);
    // Waits, polling, until no process named uninstall.exe runs; false after the limit.
    static bool waitForUninstallers(DWORD limitMs);
    // Full path of a process's first module, or empty when it cannot be read.
    static std::wstring modulePathOf(DWORD processId);

private:
    std::wstring path(const std::wstring& relative) const { return m_folder + L"\\" + relative; }

    std::wstring m_folder;
};
