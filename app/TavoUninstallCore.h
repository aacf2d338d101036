#pragma once

#include <memory>
#include <string>

class TavoFileCleaner;
class TavoRunningChecker;
class TavoWorkerListener;

// Holds the install folder, owns both workers, and makes the changes outside the install
// folder: the staged self-copy and its launch, registry entries and shortcuts.
class TavoUninstallCore {
public:
    explicit TavoUninstallCore(TavoWorkerListener* listener);
    virtual ~TavoUninstallCore();
    TavoUninstallCore(const TavoUninstallCore&) = delete;
    TavoUninstallCore& operator=(const TavoUninstallCore&) = delete;

    void setPath(const std::wstring& path);
    const std::wstring& path() const { return m_path; }
    void setSilent(bool silent);

    // Stops and joins both workers, checker first. The destructor does it as well.
    void stopWorkers();

    void startCheck(bool threaded);
    void startClean(bool threaded);

    void prepareUninstall();
    void removeRegistryEntries();
    void removeShortcuts();

    // The staged copy's command line: model option, "-path" and the quoted folder.
    std::wstring relaunchParameters() const;

    static std::wstring roamingDataFolder();
    static std::wstring stagingFolder();
    static void emptyFolder(const std::wstring& folder);

protected:
    // A shell folder by CSIDL; false when it cannot be resolved.
    virtual bool resolveFolder(int csidl, std::wstring& folder) const;

private:
    bool m_silent = false;
    std::wstring m_path;
    std::unique_ptr<TavoFileCleaner> m_cleaner;
    std::unique_ptr<TavoRunningChecker> m_checker;
};
