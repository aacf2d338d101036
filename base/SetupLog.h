#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "base/CriticalSection.h"

#include <windows.h>

// The uninstaller's log file: UTF-16LE with a byte-order mark, one time-stamped line per
// message, restarted by the first run that finds it past 1 MiB.
class SetupLog {
public:
    static constexpr LONGLONG SizeLimit = 0x100000;
    static constexpr int FormatBufferSize = 2048;

    // The process's log, in "kestrin\velcast\setup\" below the roaming application data.
    static SetupLog& global();

    SetupLog();
    // A log in the given folder (a backslash is added when missing); the folder is created.
    explicit SetupLog(const std::wstring& folder);
    ~SetupLog();
    SetupLog(const SetupLog&) = delete;
    SetupLog& operator=(const SetupLog&) = delete;

    void setFileName(const wchar_t* name);
    void print(const wchar_t* format, ...);
    void printV(const wchar_t* format, va_list args);
    // Serialised: the worker and the UI thread may log at the same time.
    void writeLine(const wchar_t* message);

    // Lines written from here to the matching endBatch reach the file in groups of up to
    // BatchLines, one locked write each: for runs that log a line per file. Batches nest.
    static constexpr int BatchLines = 64;
    void beginBatch();
    void endBatch();
    class Batch {
    public:
        explicit Batch(SetupLog& log) : m_log(log) { m_log.beginBatch(); }
        ~Batch() { m_log.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SetupLog& m_log;
    };

    const std::wstring& folder() const { return m_folder; }
    const std::wstring& fullPath() const { return m_fullPath; }
    bool isOpen() const { return m_opened != 0; }

    // "[yyyy-mm-dd hh:mm:ss] message\r\n", cut like every formatted text.
    static std::wstring formatLine(const SYSTEMTIME& time, const wchar_t* message);
    static bool fileExists(const std::wstring& path);

private:
    bool ensureOpen();
    void openFile();
    HANDLE openShared(DWORD access, DWORD disposition) const;
    void flushPending();
    void appendAtEnd(const std::wstring& lines);
    bool lockAcrossRuns();
    void unlockAcrossRuns();
    static LONGLONG fileSize(HANDLE file);
    static void restartFile(HANDLE file);
    void writeBytes(const void* bytes, DWORD count);
    void closeFile();

    HANDLE m_file = INVALID_HANDLE_VALUE;     // append only
    HANDLE m_lockFile = INVALID_HANDLE_VALUE; // may cut the file; holds the lock between runs
    std::wstring m_openPath;
    int32_t m_opened = 0;
    std::wstring m_fullPath;
    std::wstring m_folder;
    int m_batchDepth = 0;
    std::wstring m_pending;
    int m_pendingLines = 0;
    CriticalSection m_lock;
};

// Formats into a 2048-unit buffer (at most 2046 characters survive) and assigns to result.
std::wstring& formatString(std::wstring& result, const wchar_t* format, ...);
std::wstring& formatStringV(std::wstring& result, const wchar_t* format, va_list args);

void logSetFileName(const wchar_t* name);
void logPrint(const wchar_t* format, ...);
