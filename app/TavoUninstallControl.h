#pragma once

#include "app/TavoPromptListener.h"
#include "app/TavoWorkerListener.h"

#include <memory>
#include <string>

class TavoUninstallCore;
class TavoUninstallUI;

// Chooses the run model from the command line and drives the core and the windows through it.
class TavoUninstallControl : public TavoPromptListener, public TavoWorkerListener {
public:
    enum RunModel { Prompt = 0, Silence = 1, Delete = 2, SilenceDelete = 3 };

    TavoUninstallControl();
    // Takes a command line instead of the process's own (tests).
    explicit TavoUninstallControl(const std::wstring& commandLine);
    ~TavoUninstallControl() override;

    void uninstall();
    RunModel parseRunModel();

    void onConfirm() override;
    void onProductRunning() override;
    void onCheckPassed() override;
    void onProgress(const std::wstring& item, int done, int total) override;
    void onCleanFinished() override;
    void onCleanEnded() override;

private:
    std::wstring pathArgument() const;
    void _initPath();

    std::wstring m_commandLine;
    std::unique_ptr<TavoUninstallCore> m_core;
    std::unique_ptr<TavoUninstallUI> m_ui;
};
