#include "base/SetupLog.h"

#include <cwchar>

#include <shlobj.h>

namespace {

const wchar_t* const DefaultFileName = L"setupV2.log";

std::wstring appDataLogFolder()
{
    wchar_t appData[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
    std::wstring folder;
    return formatString(folder, L"%s\\kestrin\\velcast\\setup\\", appData);
}

std::wstring withBackslash(const std::wstring& folder)
{
    if (!folder.empty() && folder.back() == L'\\')
        return folder;
    return folder + L'\\';
}

} // namespace

std::wstring& formatStringV(std::wstring& result, const wchar_t* format, va_list args)
{
    wchar_t buffer[SetupLog::FormatBufferSize] = {};
    if (!format)
        return result.assign(L"");
    int written = _vsnwprintf(buffer, SetupLog::FormatBufferSize - 1, format, args);
    if (written < 0 || written >= SetupLog::FormatBufferSize - 1)
        buffer[SetupLog::FormatBufferSize - 2] = 0;
    result.assign(buffer);
    return result;
}

std::wstring& formatString(std::wstring& result, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    formatStringV(result, format, args);
    va_end(args);
    return result;
}

SetupLog& SetupLog::global()
{
    static SetupLog log;
    return log;
}

// The log exists, with its folder, before the entry function runs.
static SetupLog& s_startupLog = SetupLog::global();

SetupLog::SetupLog() : SetupLog(appDataLogFolder()) {}

SetupLog::SetupLog(const std::wstring& folder) : m_folder(withBackslash(folder))
{
    SHCreateDirectory(nullptr, m_folder.c_str());
    formatString(m_fullPath, L"%s%s", m_folder.c_str(), DefaultFileName);
}

SetupLog::~SetupLog()
{
    {
        CriticalSection::Locker locker(m_lock);
        if (m_opened)
            flushPending();
    }
    closeFile();
}

void SetupLog::setFileName(const wchar_t* name)
{
    CriticalSection::Locker locker(m_lock);
    m_fullPath = m_folder + (name ? name : L"");
}

void SetupLog::print(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    printV(format, args);
    va_end(args);
}

void SetupLog::printV(const wchar_t* format, va_list args)
{
    std::wstring message;
    formatStringV(message, format, args);
    writeLine(message.c_str());
}

std::wstring SetupLog::formatLine(const SYSTEMTIME& time, const wchar_t* message)
{
    std::wstring line;
    return formatString(line, L"[%4d-%.2d-%.2d %.2d:%.2d:%.2d] %s\r\n", time.wYear, time.wMonth,
                        time.wDay, time.wHour, time.wMinute, time.wSecond, message);
}

void SetupLog::writeLine(const wchar_t* message)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::wstring line = formatLine(now, message);
    CriticalSection::Locker locker(m_lock);
    if (!ensureOpen())
        return;
    if (m_batchDepth == 0) {
        appendAtEnd(line);
        return;
    }
    m_pending += line;
    if (++m_pendingLines >= BatchLines)
        flushPending();
}

void SetupLog::beginBatch()
{
    CriticalSection::Locker locker(m_lock);
    ++m_batchDepth;
}

void SetupLog::endBatch()
{
    CriticalSection::Locker locker(m_lock);
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        flushPending();
}

void SetupLog::flushPending()
{
    if (!m_pending.empty())
        appendAtEnd(m_pending);
    m_pending.clear();
    m_pendingLines = 0;
}

// Wine moves to the end and writes in two steps even for an append-only handle, so another run
// may write between them: the lock between runs keeps the two together.
void SetupLog::appendAtEnd(const std::wstring& lines)
{
    const bool locked = lockAcrossRuns();
    writeBytes(lines.data(), DWORD(lines.size() * sizeof(wchar_t)));
    if (locked)
        unlockAcrossRuns();
}

bool SetupLog::fileExists(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&found.ftLastWriteTime, &local)
        || !FileTimeToDosDateTime(&local, &date, &time))
        return false;
    return !(date == 0xFFFF && time == 0xFFFF);
}

bool SetupLog::ensureOpen()
{
    if (m_opened)
        return true;
    openFile();
    m_opened = m_file != INVALID_HANDLE_VALUE;
    return m_opened != 0;
}

namespace {

// The byte that runs writing to one log lock among themselves; it lies far past any data, so
// the lock never stands in a write's way.
OVERLAPPED lockedByte()
{
    OVERLAPPED at = {};
    at.OffsetHigh = 0x40000000;
    return at;
}

} // namespace

// Two handles: one that may cut the file and holds the lock between runs, and one that may only
// append. Several runs may write to the log at once (the Silence model's two processes, a
// program started twice); each line is written under the lock at the end of the file, so the
// lines of all of them interleave whole.
void SetupLog::openFile()
{
    m_openPath = m_fullPath;
    HANDLE file = openShared(GENERIC_READ | GENERIC_WRITE, fileExists(m_openPath) ? OPEN_EXISTING : CREATE_NEW);
    // Another run made the file meanwhile: open it instead of losing this line.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS && fileExists(m_openPath))
        file = openShared(GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return;
    m_lockFile = file;
    lockAcrossRuns();
    // Under the lock, each run measures the size that the one before it left.
    LONGLONG size = fileSize(file);
    if (size <= 0 || size > SizeLimit)
        restartFile(file);
    m_file = openShared(FILE_APPEND_DATA | SYNCHRONIZE, OPEN_EXISTING);
    unlockAcrossRuns();
}

bool SetupLog::lockAcrossRuns()
{
    OVERLAPPED at = lockedByte();
    return LockFileEx(m_lockFile, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at);
}

void SetupLog::unlockAcrossRuns()
{
    OVERLAPPED at = lockedByte();
    UnlockFileEx(m_lockFile, 0, 1, 0, &at);
}

HANDLE SetupLog::openShared(DWORD access, DWORD disposition) const
{
    return CreateFileW(m_openPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

LONGLONG SetupLog::fileSize(HANDLE file)
{
    LARGE_INTEGER size = {};
    return GetFileSizeEx(file, &size) ? size.QuadPart : 0;
}

void SetupLog::restartFile(HANDLE file)
{
    LARGE_INTEGER zero = {};
    SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    static const unsigned char byteOrderMark[2] = { 0xFF, 0xFE };
    DWORD written = 0;
    WriteFile(file, byteOrderMark, sizeof(byteOrderMark), &written, nullptr);
}

void SetupLog::writeBytes(const void* bytes, DWORD count)
{
    DWORD written = 0;
    WriteFile(m_file, bytes, count, &written, nullptr);
}

void SetupLog::closeFile()
{
    if (m_lockFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_lockFile);
    m_lockFile = INVALID_HANDLE_VALUE;
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

void logSetFileName(const wchar_t* name) { SetupLog::global().setFileName(name); }

void logPrint(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    SetupLog::global().printV(format, args);
    va_end(args);
}
