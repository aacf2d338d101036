#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Runs the tests' screen reader (accessible_client.exe) against a window and hands back its
// report. While it waits it keeps this thread's messages moving: a window of this thread answers
// the client's calls through them.
class AccessibleClientRun {
public:
    struct Options {
        HWND window = nullptr;    // this window, or
        std::wstring title;       // the first visible window with this title
        bool pressOk = false;     // accDoDefaultAction on its "确定"
        DWORD timeoutMs = 20000;  // how long the client listens at most
        int walks = 1;            // walks of the tree, for its time per object
    };

    AccessibleClientRun();
    ~AccessibleClientRun();
    AccessibleClientRun(const AccessibleClientRun&) = delete;
    AccessibleClientRun& operator=(const AccessibleClientRun&) = delete;

    static std::wstring program();
    // Whether one of the report's event lines starts with the event's name and holds the text.
    static bool heard(const std::string& report, const std::string& event, const std::string& text);

    bool start(const Options& options);
    // Until the client has walked the tree (and pressed OK), with the message pump running.
    bool waitUntilReady(DWORD boundMs = 20000);
    // The report as far as the client has written it: the tree, then the events read so far.
    std::string reportSoFar() const;
    // Tells the client to stop listening, waits for it and returns its report; a client that
    // does not end in time is terminated. The report is also kept as y:\screenshots\<keptAs>
    // unless keptAs is null.
    std::string finish(const wchar_t* keptAs, DWORD boundMs = 20000);

private:
    bool pumpUntilSignalled(HANDLE handle, DWORD boundMs);

    std::wstring m_readyName;
    std::wstring m_stopName;
    HANDLE m_ready = nullptr;
    HANDLE m_stop = nullptr;
    HANDLE m_process = nullptr;
    std::wstring m_out;
};
