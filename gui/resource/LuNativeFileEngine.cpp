/*
 * Carries out file operations on one Win32 handle, which open acquires and close gives back.
 * Position, seek, read and write need that handle, while exists and size ask the file system by
 * path and work on a closed file too.
 */
#include "gui/resource/LuNativeFileEngine.h"

#include "gui/resource/LuFile.h"

namespace {

// One ReadFile or WriteFile moves at most this much.
DWORD clampedCount(int64_t count)
{
    // A request for 3,000,000,000 bytes moves at most 2,147,483,647, so callers must go by the
    // returned count.
    return count > 0x7fffffff ? DWORD(0x7fffffff) : DWORD(count);
}

} // namespace

LuNativeFileEngine::~LuNativeFileEngine() { close(); }

bool LuNativeFileEngine::exists() const
{
    // True for directories as well, since they also have attributes.
    return GetFileAttributesW(path().constData()) != INVALID_FILE_ATTRIBUTES;
}

bool LuNativeFileEngine::atEnd() const { return position() == size(); }

int64_t LuNativeFileEngine::position() const
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER now = {};
    // Moving by zero from the current place changes nothing and reports the offset.
    if (!SetFilePointerEx(m_handle, zero, &now, FILE_CURRENT))
        return 0;
    return now.QuadPart;
}

int64_t LuNativeFileEngine::size() const
{
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    if (!GetFileAttributesExW(path().constData(), GetFileExInfoStandard, &info))
        return -1;
    // The halves are joined: high 1 and low 5 give 4,294,967,301.
    return (int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool LuNativeFileEngine::open(int flags)
{
    // Releases the handle of an earlier open, which would otherwise be overwritten and leak.
    close();
    DWORD access = 0;
    if (flags & LuFile::OpenRead)
        access |= GENERIC_READ;
    if (flags & LuFile::OpenWrite)
        access |= GENERIC_WRITE;
    DWORD creation = OPEN_EXISTING;
    // Truncation wins over plain writing: CREATE_ALWAYS empties an existing file, OPEN_ALWAYS
    // keeps its contents, and OPEN_EXISTING fails when there is none.
    if (flags & LuFile::OpenTruncate)
        creation = CREATE_ALWAYS;
    else if (flags & LuFile::OpenWrite)
        creation = OPEN_ALWAYS;
    SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    m_handle = CreateFileW(path().constData(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &security, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    if (flags & LuFile::OpenAppend) {
        LARGE_INTEGER zero = {};
        SetFilePointerEx(m_handle, zero, nullptr, FILE_END);
    }
    return true;
}

bool LuNativeFileEngine::seek(int64_t position)
{
    LONG high = LONG(position >> 32);
    const DWORD low = SetFilePointer(m_handle, LONG(position & 0xffffffff), &high, FILE_BEGIN);
    // 0xFFFFFFFF can also be the low half of a valid offset, so only the error code tells the two
    // apart.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    return ((int64_t(high) << 32) | low) == position;
}

int64_t LuNativeFileEngine::read(char* buffer, int64_t count)
{
    DWORD done = 0;
    if (!ReadFile(m_handle, buffer, clampedCount(count), &done, nullptr))
        return -1;
    // At the end of the file this is 0, distinct from the -1 of a failure.
    return done;
}

int64_t LuNativeFileEngine::write(const char* buffer, int64_t count)
{
    DWORD done = 0;
    if (!WriteFile(m_handle, buffer, clampedCount(count), &done, nullptr))
        return -1;
    return done;
}

void LuNativeFileEngine::close()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    // Marks the engine closed, so that open and the destructor can call close at any time.
    m_handle = INVALID_HANDLE_VALUE;
}
