#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Where the built programs and the scratch space lie, as the prefix sees them.
namespace AppTestPaths {

std::wstring buildRoot();        // y:\... with a trailing backslash
std::wstring uninstallExe();
std::wstring velcastExe();
// A fresh, empty scratch folder z:\<name> (removed first if it exists).
std::wstring freshScratch(const std::wstring& name);
// Deletes a folder tree, clearing read-only attributes; never follows folder links.
void removeTree(const std::wstring& folder);
bool exists(const std::wstring& path);
void writeFile(const std::wstring& path, const std::string& text);

// Starts a program with the given parameters (the program path is put in front, quoted), in the
// given current folder or this process's own.
HANDLE startProgram(const std::wstring& exe, const std::wstring& params, const std::wstring& currentFolder = std::wstring());
// Terminates a process and closes its handle.
void terminate(HANDLE process);
// Whether a process of this executable name runs, optionally from this exact path.
bool isRunning(const std::wstring& exeName, const std::wstring& fullPath = std::wstring());
// Polls until pred() holds or the limit passes; pred()'s last answer.
template <typename Pred> bool waitFor(Pred pred, DWORD limitMs)
{
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    while (!pred()) {
        if (GetTickCount64() > deadline)
            return pred();
        Sleep(20);
    }
    return true;
}

}
