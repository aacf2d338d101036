#include "app/TavoFileCleaner.h"

#include "app/TavoFolderGuard.h"
#include "app/TavoFolderHold.h"
#include "app/TavoLongPath.h"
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

// Programs whose executable lies directly in the folder, under either spelling of it (the path
// as given, or where a link at its top leads). Never this process: it may run from the folder.
void killProcessesIn(const std::wstring& folder, const std::wstring& resolvedFolder)
{
    if (folder.empty())
        return;
    const DWORD self = GetCurrentProcessId();
    TavoSystem::forEachProcess([&](const PROCESSENTRY32W& entry) {
        if (entry.th32ProcessID == self)
            return true;
        const std::wstring path = TavoSystem::imagePath(entry.th32ProcessID);
        // An unreadable image path says nothing about where the program lies.
        if (path.empty())
            return true;
        const std::wstring programFolder = TavoSystem::folderOf(path);
        if (!TavoSystem::equalsIgnoreCase(programFolder, folder)
            && (resolvedFolder.empty() || !TavoSystem::equalsIgnoreCase(programFolder, resolvedFolder)))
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

std::wstring withBackslash(const std::wstring& folder)
{
    return folder.empty() || folder.back() == L'\\' ? folder : folder + L'\\';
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

void TavoFileCleaner::refuse()
{
    logPrint(L"TavoFileCleaner::execute, refusing protected folder %s", m_path.c_str());
}

void TavoFileCleaner::removeLink(const std::wstring& link)
{
    // A junction or folder link: remove the link itself, never what it points to.
    const std::wstring shown = TavoLongPath::toPlain(link);
    if (RemoveDirectoryW(link.c_str()))
        logPrint(L"TavoFileCleaner::_deleteDirectory, link %s removed, target not followed", shown.c_str());
    else
        logPrint(L"TavoFileCleaner::_deleteDirectory, link %s not removed, target not followed, last error is %d",
                 shown.c_str(), int(GetLastError()));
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
            // The log and the listener get the plain spelling of the long one used here.
            const BOOL deleted = DeleteFileW(entry.c_str());
            const DWORD error = GetLastError();
            const std::wstring shown = TavoLongPath::toPlain(entry);
            if (deleted)
                logPrint(L"delete file %s success", shown.c_str());
            else
                logPrint(L"delete file %s fail, last error is %d", shown.c_str(), int(error));
            reportProgress(shown);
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
    // The guard reads the machine's protected folders once per run. The folder is held open from
    // before the check until its contents are gone, so what the guard approved is what goes.
    TavoFolderHold hold(m_path);
    TavoFolderIdentity approved;
    TavoFolderIdentity approvedTarget;
    if (!m_path.empty()
        && (!hold.isHeld() || TavoFolderGuard().isProtected(m_path, approved, approvedTarget)
            || !hold.stillIs(approved, approvedTarget))) {
        refuse();
        return;
    }
    // A link at the top passed the guard with its target: programs may run from either path.
    killProcessesIn(m_path, withBackslash(approvedTarget.finalPath()));
    logPrint(L"Begin delete files, directory is %s", m_path.c_str());
    if (m_path.empty()) {
        logPrint(L"Exception case.");
        return;
    }
    // Waiting for the programs took time: the folder must not have changed meanwhile.
    if (!hold.stillIs(approved, approvedTarget)) {
        refuse();
        return;
    }
    // The long form reaches files past the 260-character limit of plain paths.
    const std::wstring folder = TavoLongPath::toLong(m_path);
    {
        SetupLog::Batch lineEachFile(SetupLog::global());
        _deleteDirectory(folder);
    }
    hold.release();
    logPrint(L"End delete files.");
    std::wstring top = folder;
    while (top.size() > 1 && top.back() == L'\\' && top[top.size() - 2] != L':')
        top.pop_back();
    if (!RemoveDirectoryW(top.c_str()))
        logPrint(L"RemoveDirectory %s fail, last error is %d", m_path.c_str(), int(GetLastError()));
    if (m_listener)
        m_listener->onCleanFinished();
}
