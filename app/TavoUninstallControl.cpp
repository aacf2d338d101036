#include "app/TavoUninstallControl.h"

#include "app/TavoLongPath.h"
#include "app/TavoSystem.h"
#include "app/TavoUninstallCore.h"
#include "app/TavoUninstallUI.h"
#include "base/SetupLog.h"

#include <windows.h>

TavoUninstallControl::TavoUninstallControl() : TavoUninstallControl(GetCommandLineW()) {}

TavoUninstallControl::TavoUninstallControl(const std::wstring& commandLine)
    : m_request(TavoRunRequest::read(commandLine))
    , m_core(new TavoUninstallCore(this))
    , m_ui(new TavoUninstallUI)
{
    m_ui->setListener(this);
}

TavoUninstallControl::~TavoUninstallControl()
{
    // The workers call back into the core and the bridge until they end: join them while both
    // still exist (reset() clears the pointer before the core's destructor runs).
    m_core->stopWorkers();
    m_core.reset();
    m_ui.reset();
}

void TavoUninstallControl::_initPath()
{
    std::wstring folder = TavoSystem::folderOf(TavoSystem::modulePath());
    logPrint(L"TavoUninstallControl::_initPath, current path is : %s", folder.c_str());
    m_core->setPath(folder);
}

void TavoUninstallControl::uninstall()
{
    // The deleting models work on the one absolute path read from the command line.
    if (!m_request.path.empty())
        m_core->setPath(m_request.path);
    logPrint(L"TavoUninstallControl::uninstall, run model is %d.", int(m_request.model));
    switch (m_request.model) {
    case TavoRunRequest::Prompt:
        _initPath();
        m_ui->showPrompt();
        return;
    case TavoRunRequest::Silence:
        _initPath();
        m_core->setSilent(true);
        m_core->prepareUninstall();
        PostQuitMessage(0);
        return;
    case TavoRunRequest::Delete:
        m_ui->showProgress();
        m_core->startClean(true);
        return;
    case TavoRunRequest::SilenceDelete:
        m_core->setSilent(true);
        m_core->startClean(false);
        PostQuitMessage(0);
        return;
    }
}

void TavoUninstallControl::onConfirm()
{
    m_core->startCheck(true);
}

void TavoUninstallControl::onProductRunning()
{
    m_ui->notifyRunning(L"\u8bf7\u9000\u51faVelora\uff0c\u518d\u8fdb\u884c\u5378\u8f7d");
}

void TavoUninstallControl::onCheckPassed()
{
    m_ui->closePrompt();
    m_core->prepareUninstall();
}

void TavoUninstallControl::onProgress(const std::wstring& item, int done, int total)
{
    Sleep(1);
    m_ui->postProgress(item, done, total);
}

void TavoUninstallControl::onCleanFinished()
{
    m_core->removeRegistryEntries();
    m_core->removeShortcuts();
    // A file in use or read-only keeps the folder: the window must not claim a success. The
    // long form also sees a folder whose path is past the plain limit.
    const std::wstring folder = TavoLongPath::toLong(m_core->path());
    m_ui->postFinished(GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES);
}

void TavoUninstallControl::onCleanEnded()
{
    m_ui->postCleanEnded();
}
