#pragma once

#include "app/TavoThread.h"
#include "app/TavoWorkerListener.h"

#include <string>

class TavoWorkerListener;

// Terminates the programs running from the install folder, then deletes the folder with one log
// line per file, reporting each handled file to the listener.
class TavoFileCleaner final : public TavoThread {
public:
    static constexpr int ProgressTotal = 200;

    void setPath(const std::wstring& path);
    void setListener(TavoWorkerListener* listener) { m_listener = listener; }
    const std::wstring& path() const { return m_path; }

    void run() override
    {
        execute();
        if (m_listener)
            m_listener->onCleanEnded();
    }
    void execute();

    // Process-wide count of reported items; never reset.
    static int progressCount();

private:
    void reportProgress(const std::wstring& item);
    void enterModuleFolder();
    void refuse();
    void _deleteDirectory(const std::wstring& folder);
    void removeLink(const std::wstring& link);

    std::wstring m_path;
    TavoWorkerListener* m_listener = nullptr;
};
