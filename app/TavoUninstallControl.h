#pragma once

#include "app/TavoPromptListener.h"
#include "app/TavoRunRequest.h"
#include "app/TavoWorkerListener.h"

#include <memory>
#include <string>

class TavoUninstallCore;
class TavoUninstallUI;

// Acts on the run model that its command line asks for, driving the core and the windows.
class TavoUninstallControl : public TavoPromptListener, public TavoWorkerListener {
public:
    TavoUninstallControl();
    // Takes a command line instead of the process's own (tests).
    explicit TavoUninstallControl(const std::wstring& commandLine);
    ~TavoUninstallControl() override;

    void uninstall();
    const TavoRunRequest& request() const { return m_request; }

    void onConfirm() override;
    void onProductRunning() override;
    void onCheckPassed() override;
    void onProgress(const std::wstring& item, int done, int total) override;
    void onCleanFinished() override;
    void onCleanEnded() override;

private:
    void _initPath();

    const TavoRunRequest m_request;
    std::unique_ptr<TavoUninstallCore> m_core;
    std::unique_ptr<TavoUninstallUI> m_ui;
};
