#pragma once

#include "app/TavoThread.h"

#include <atomic>
#include <string>

class TavoWorkerListener;

// Looks for "velcast.exe" running from the install folder; while one runs it reports that and
// waits for a retry or a stop.
class TavoRunningChecker final : public TavoThread {
public:
    static constexpr const wchar_t* ProductExe = L"velcast.exe";

    void setPath(const std::wstring& path) { m_path = path; }
    void setListener(TavoWorkerListener* listener) { m_listener = listener; }

    void run() override;
    bool isProductRunning() const;
    // Wakes a run that waits after finding the product running.
    void requestRetry() { m_retryRequested = true; }

private:
    std::atomic<bool> m_retryRequested { false };
    std::wstring m_path;
    TavoWorkerListener* m_listener = nullptr;
};
