#pragma once

#include <windows.h>

#include <mutex>
#include <set>

// The doubles that travel in WM_TAVO_PROGRESS messages. A receiver reads and frees only values
// posted through here, so a stray or null lParam is never dereferenced; values whose message
// never reached a window (it closed first) are freed by clear().
class TavoProgressValues {
public:
    static TavoProgressValues& instance();

    // Posts a heap double with the message; frees it at once when the post fails.
    bool post(HWND window, UINT message, double value);
    // Reads and frees a value posted here; false for any other lParam.
    bool take(LPARAM handle, double* value);
    void clear();
    size_t pendingCount() const;

private:
    mutable std::mutex m_lock;
    std::set<double*> m_values;
};
