/*
 * Loops on a worker thread until no matching process is left, then reports that the check passed;
 * a stop during the wait ends it without that report.
 */
#include "app/TavoRunningChecker.h"

#include "app/TavoSystem.h"
#include "app/TavoWorkerListener.h"

void TavoRunningChecker::run()
{
    if (!m_listener)
        return;
    while (isProductRunning()) {
        // Cleared before reporting, so a retry that answers at once is not lost.
        m_retryRequested = false;
        m_listener->onProductRunning();
        while (!m_retryRequested && !stopRequested())
            Sleep(10);
        if (stopRequested())
            return;
    }
    m_listener->onCheckPassed();
}

bool TavoRunningChecker::isProductRunning() const
{
    // Joined without a separator, so m_path must end with one.
    const std::wstring productPath = m_path + ProductExe;
    bool running = false;
    TavoSystem::forEachProcess([&](const PROCESSENTRY32W& entry) {
        if (!TavoSystem::equalsIgnoreCase(entry.szExeFile, ProductExe))
            return true;
        running = TavoSystem::equalsIgnoreCase(TavoSystem::imagePath(entry.th32ProcessID), productPath);
        return !running;
    });
    return running;
}
