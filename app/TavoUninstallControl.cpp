#include "app/TavoUninstallControl.h"

#include "app/LuCommandLine.h"
#include "app/TavoSystem.h"
#include "app/TavoUninstallCore.h"
#include "app/TavoUninstallUI.h"
#include "base/SetupLog.h"

#include <windows.h>
#include <shlwapi.h>

TavoUninstallControl::TavoUninstallControl() : TavoUninstallControl(GetCommandLineW()) {}

TavoUninstallControl::TavoUninstallControl(const std::wstring& commandLine)
    : m_commandLine(commandLine)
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

std::wstring TavoUninstallControl::pathArgument() const
{
    LuCommandLine arguments(LuString::fromUtf16(m_commandLine.c_str(), int(m_commandLine.size())));
    LuString value = arguments.value(LuString::fromUtf16(L"-path"), LuString::fromUtf16(L""));
    return std::wstring(value.constData(), value.length());
}

TavoUninstallControl::RunModel TavoUninstallControl::parseRunModel()
{
    LuCommandLine arguments(LuString::fromUtf16(m_commandLine.c_str(), int(m_commandLine.size())));
    if (arguments.contains(LuString::fromUtf16(L"-silence")))
        return Silence;
    if (arguments.contains(LuString::fromUtf16(L"-delete")) && PathFileExistsW(pathArgument().c_str())) {
        m_core->setPath(pathArgument());
        return Delete;
    }
    if (arguments.contains(LuString::fromUtf16(L"-silencedelete")) && PathFileExistsW(pathArgument().c_str())) {
        m_core->setPath(pathArgument());
        return SilenceDelete;
    }
    return Prompt;
}

void TavoUninstallControl::_initPath()
{
    std::wstring folder = TavoSystem::folderOf(TavoSystem::modulePath());
    logPrint(L"TavoUninstallControl::_initPath, current path is : %s", folder.c_str());
    m_core->setPath(folder);
}

void TavoUninstallControl::uninstall()
{
    RunModel model = parseRunModel();
    logPrint(L"TavoUninstallControl::uninstall, run model is %d.", int(model));
    switch (model) {
    case Prompt:
        _initPath();
        m_ui->showPrompt();
        return;
    case Silence:
        _initPath();
        m_core->setSilent(true);
        m_core->prepareUninstall();
        PostQuitMessage(0);
        return;
    case Delete:
        m_ui->showProgress();
        m_core->startClean(true);
        return;
    case SilenceDelete:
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
    // A file in use or read-only keeps the folder: the window must not claim a success.
    m_ui->postFinished(PathFileExistsW(m_core->path().c_str()) != FALSE);
}

void TavoUninstallControl::onCleanEnded()
{
    m_ui->postCleanEnded();
}
