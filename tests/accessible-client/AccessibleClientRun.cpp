/*
 * Launches the accessibility client as a child process, waits for it and collects the report it
 * writes to a temporary file. The constructor makes two named events and the report's path; start
 * passes their names on the command line, the client sets the ready event, and finish sets the
 * stop event and reads the file. The window being read may belong to the calling thread, so the
 * waits for the client dispatch messages; plain blocking would leave the client's calls into that
 * window unanswered.
 */
#include "AccessibleClientRun.h"

#include <algorithm>
#include <cstdio>

namespace {

// Names unique to one run of one test process.
std::wstring uniqueName(const wchar_t* what)
{
    // Counts calls, not objects: in process 1234 the first object gets the numbers 1 for ready, 2
    // for stop and 3 for report.
    static LONG runs = 0;
    return L"AccessibleClient-" + std::to_wstring(GetCurrentProcessId()) + L"-"
        + std::to_wstring(InterlockedIncrement(&runs)) + L"-" + what;
}

void drainMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::string readFile(const std::wstring& path)
{
    std::string text;
    // Binary mode keeps the UTF-8 bytes and line ends as written. A file that cannot be opened
    // reads as empty text, as before the client has created it.
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

} // namespace

AccessibleClientRun::AccessibleClientRun()
    : m_readyName(L"Local\\" + uniqueName(L"ready")), m_stopName(L"Local\\" + uniqueName(L"stop"))
{
    // Manual-reset, so a wait that sees a signal does not consume it. Both events must exist
    // before start, since the client only opens them by name and exits if it cannot.
    m_ready = CreateEventW(nullptr, TRUE, FALSE, m_readyName.c_str());
    m_stop = CreateEventW(nullptr, TRUE, FALSE, m_stopName.c_str());
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    m_out = std::wstring(temp) + uniqueName(L"report") + L".txt";
}

AccessibleClientRun::~AccessibleClientRun()
{
    // Still set only if the client was started and finish did not run. Termination is
    // asynchronous; the wait lets the client's file handle close before the report is deleted.
    if (m_process) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 5000);
        CloseHandle(m_process);
    }
    if (m_ready)
        CloseHandle(m_ready);
    if (m_stop)
        CloseHandle(m_stop);
    DeleteFileW(m_out.c_str());
}

std::wstring AccessibleClientRun::program()
{
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring path(self);
    // Keeps the directory with its separator, so the macro's path is taken relative to the test
    // executable and not to the current directory.
    path.erase(path.find_last_of(L"\\/") + 1);
    path += ACCESSIBLE_CLIENT_FROM_TEST;
    wchar_t full[MAX_PATH * 2] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return full;
}

bool AccessibleClientRun::heard(const std::string& report, const std::string& event, const std::string& text)
{
    const size_t events = report.find("events\n");
    if (events == std::string::npos)
        return false;
    // Skips the 7 characters of "events\n", so tree lines cannot match. A last line without a line
    // end is still compared, because npos is cut down to the report's size.
    for (size_t line = events + 7; line < report.size();) {
        const size_t end = std::min(report.find('\n', line), report.size());
        const std::string heardLine = report.substr(line, end - line);
        if (heardLine.rfind(event, 0) == 0 && heardLine.find(text) != std::string::npos)
            return true;
        line = end + 1;
    }
    return false;
}

bool AccessibleClientRun::start(const Options& options)
{
    if (m_process || !m_ready || !m_stop)
        return false;
    // An old report must not be taken for this client's output by reportSoFar.
    DeleteFileW(m_out.c_str());
    std::wstring commandLine = L"\"" + program() + L"\" --out \"" + m_out + L"\" --timeout "
        + std::to_wstring(options.timeoutMs) + L" --ready " + m_readyName + L" --stop " + m_stopName;
    if (options.window) {
        wchar_t handle[32];
        // The client parses this as hexadecimal; window handles have 32 significant bits, so
        // unsigned long holds them on 64-bit Windows too.
        swprintf(handle, 32, L"%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(options.window)));
        commandLine += std::wstring(L" --window ") + handle;
    } else {
        commandLine += L" --title \"" + options.title + L"\"";
    }
    if (options.pressOk)
        commandLine += L" --press-ok";
    if (options.walks > 1)
        commandLine += L" --walks " + std::to_wstring(options.walks);

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. On
    // failure m_process stays null and finish answers "client not started".
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    m_process = process.hProcess;
    return true;
}

bool AccessibleClientRun::pumpUntilSignalled(HANDLE handle, DWORD boundMs)
{
    const ULONGLONG end = GetTickCount64() + boundMs;
    while (GetTickCount64() < end) {
        // A message ends the wait with WAIT_OBJECT_0 + 1, which falls through to the drain; the 10
        // ms slice keeps the time limit checked when nothing arrives.
        if (MsgWaitForMultipleObjects(1, &handle, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0)
            return true;
        drainMessages();
    }
    return false;
}

bool AccessibleClientRun::waitUntilReady(DWORD boundMs)
{
    if (!m_process)
        return false;
    // The lowest signalled index is returned, so ready wins when the client has also ended. The
    // client sets ready even when it found no window; only the report tells the two apart.
    HANDLE either[] = { m_ready, m_process };
    const ULONGLONG end = GetTickCount64() + boundMs;
    while (GetTickCount64() < end) {
        const DWORD woke = MsgWaitForMultipleObjects(2, either, FALSE, 10, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0)
            return true;
        if (woke == WAIT_OBJECT_0 + 1)
            return WaitForSingleObject(m_ready, 0) == WAIT_OBJECT_0; // ended early
        drainMessages();
    }
    return false;
}

std::string AccessibleClientRun::reportSoFar() const
{
    return readFile(m_out);
}

std::string AccessibleClientRun::finish(const wchar_t* keptAs, DWORD boundMs)
{
    std::string report;
    if (m_process) {
        SetEvent(m_stop);
        // The client goes on reading objects for a short while after the stop event, so messages
        // must keep moving until it exits.
        if (!pumpUntilSignalled(m_process, boundMs)) {
            TerminateProcess(m_process, 1);
            WaitForSingleObject(m_process, 5000);
            report = "client did not end\n";
        }
        CloseHandle(m_process);
        m_process = nullptr;
        // Read only after the process has ended, so nothing more can be added; after a forced end
        // the partial report follows the "did not end" line.
        report += readFile(m_out);
        DeleteFileW(m_out.c_str());
    } else {
        report = "client not started\n";
    }
    if (!keptAs)
        return report;
    // Kept for people to read beside the screenshots.
    CreateDirectoryW(L"y:\\screenshots", nullptr);
    if (FILE* kept = _wfopen((std::wstring(L"y:\\screenshots\\") + keptAs).c_str(), L"wb")) {
        std::fwrite(report.data(), 1, report.size(), kept);
        std::fclose(kept);
    }
    return report;
}
