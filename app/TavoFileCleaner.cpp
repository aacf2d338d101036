#include "app/TavoFileCleaner.h"

#include "app/TavoFolderGuard.h"
#include "app/TavoSystem.h"
#include "app/TavoWorkerListener.h"
#include "base/SetupLog.h"

#include <atomic>

namespace {

std::atomic<int> s_progressCount { 0 };

bool isDotEntry(const wchar_t* name)
{
    return (name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0);
}

void killProcessesIn(const std::wstring& folder)
{
    if (folder.empty())
        return;
    TavoSystem::forEachProcess([&](const PROCESSENTRY32W& entry) {
        std::wstring path = TavoSystem::firstModulePath(entry.th32ProcessID);
        // An unreadable module path says nothing about where the program lies.
        if (path.empty() || !TavoSystem::equalsIgnoreCase(TavoSystem::folderOf(path), folder))
            return true;
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
        if (!process)
            return true;
        if (WaitForSingleObject(process, 500) == WAIT_TIMEOUT)
            TerminateProcess(process, 0);
        CloseHandle(process);
        return true;
    });
}

} // namespace

int TavoFileCleaner::progressCount()
{
    return s_progressCount;
}

void TavoFileCleaner::setPath(const std::wstring& path)
{
    logPrint(L"TavoFileCleaner::setPath, path is %s.", path.c_str());
    if (path.empty()) {
        logPrint(L"TavoFileCleaner::setPath, path is empty.");
        return;
    }
    m_path = path;
}

void TavoFileCleaner::reportProgress(const std::wstring& item)
{
    if (!m_listener)
        return;
    m_listener->onProgress(item, ++s_progressCount, ProgressTotal);
}

void TavoFileCleaner::enterModuleFolder()
{
    std::wstring folder = TavoSystem::folderOf(TavoSystem::modulePath());
    if (!folder.empty())
        folder.pop_back();
    SetCurrentDirectoryW(folder.c_str());
}

void TavoFileCleaner::removeLink(const std::wstring& link)
{
    // A junction or folder link: remove the link itself, never what it points to.
    if (RemoveDirectoryW(link.c_str()))
        logPrint(L"TavoFileCleaner::_deleteDirectory, link %s removed, target not followed", link.c_str());
    else
        logPrint(L"TavoFileCleaner::_deleteDirectory, link %s not removed, target not followed, last error is %d",
                 link.c_str(), int(GetLastError()));
}

void TavoFileCleaner::_deleteDirectory(const std::wstring& folder)
{
    if (folder.empty()) {
        logPrint(L"TavoFileCleaner::_deleteDirectory, directory is empty.");
        return;
    }
    std::wstring base = folder;
    if (base.back() != L'\\')
        base += L'\\';
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((base + L"*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::wstring entry;
    do {
        if (isDotEntry(found.cFileName))
            continue;
        entry.assign(base).append(found.cFileName);
        const DWORD attributes = found.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            removeLink(entry);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            _deleteDirectory(entry);
            RemoveDirectoryW(entry.c_str());
        } else {
            if (DeleteFileW(entry.c_str()))
                logPrint(L"delete file %s success", entry.c_str());
            else
                logPrint(L"delete file %s fail, last error is %d", entry.c_str(), int(GetLastError()));
            reportProgress(entry);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

void TavoFileCleaner::execute()
{
    logPrint(L"TavoFileCleaner::execute begin.");
    enterModuleFolder();
    reportProgress(m_path + L"UnInstall.exe");
    // Checked before any process is touched: a protected folder holds other people's programs.
    if (!m_path.empty() && TavoFolderGuard().isProtected(m_path)) {
        logPrint(L"TavoFileCleaner::execute, refusing protected folder %s", m_path.c_str());
        return;
    }
    killProcessesIn(m_path);
    logPrint(L"Begin delete files, directory is %s", m_path.c_str());
    if (m_path.empty()) {
        logPrint(L"Exception case.");
        return;
    }
    _deleteDirectory(std::wstring(m_path));
    logPrint(L"End delete files.");
    if (!RemoveDirectoryW(m_path.c_str()))
        logPrint(L"RemoveDirectory %s fail, last error is %d", m_path.c_str(), int(GetLastError()));
    if (m_listener)
        m_listener->onCleanFinished();
}
