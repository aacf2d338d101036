/*
 * Shows a prompt or progress window in the test's own thread, lets the client process read it, and
 * searches the returned report for expected lines. runClient orders the steps: the client walks
 * the tree and tries OK, then the test changes the window, then the client is stopped. The
 * expected texts follow the client's line format of name, role, state, value and location, and
 * leave out the coordinates.
 */
#include "TavoWindowTestSupport.h"

#include "app/TavoMainWindow.h"
#include "app/TavoPromptWindow.h"
#include "app/TavoUninstallUI.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "tests/accessible-client/AccessibleClientRun.h"
#include "tests/accessible-client/Utf8.h"

#include <cstdio>
#include <functional>
#include <string>

// The uninstaller's windows read and operated from another process: the tests' screen reader
// walks the window, presses its "确定" through accDoDefaultAction and reports the events of
// what the test changes next.
namespace {

// Runs the client against the window; change() runs once the client has walked it.
std::string runClient(HWND hwnd, const std::function<void()>& change, const wchar_t* keptAs)
{
    AccessibleClientRun client;
    AccessibleClientRun::Options options;
    options.window = hwnd;
    options.pressOk = true;
    if (!client.start(options))
        return "client not started\n";
    // The client signals ready after its walk and its attempt at OK, so change() cannot alter the
    // tree being read. If ready does not come, the change is skipped and finish still returns what
    // was written.
    if (client.waitUntilReady()) {
        change();
        // The changes are posted messages and take effect only when dispatched here. The pause and
        // second drain handle messages that arrive a little later.
        drainWindowMessages();
        Sleep(50);
        drainWindowMessages();
    }
    return client.finish(keptAs);
}

class TavoAccessibleClientTest : public TavoWindowTest {};

TEST_F(TavoAccessibleClientTest, PromptReadOkPressedAndRunningPageHeard)
{
    auto* prompt = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
    ASSERT_NE(prompt, nullptr);
    showWindow(prompt);
    HWND hwnd = prompt->nativeHandle();
    // Posted once the client's OK press has been answered, so the running page follows the prompt
    // as it does in the expected lines.
    const std::string report = runClient(
        hwnd, [&] { PostMessageW(hwnd, WM_TAVO_RUNNING, 0, 0); }, L"accessible-client-prompt.txt");

    // Each entry is searched for on its own, so their order is not checked. Two leading spaces
    // mean a direct child of the root, and -4 is OBJID_CLIENT, the window's client object.
    const std::string expected[] = {
        "tree (AccessibleObjectFromWindow ok)\n",
        toUtf8(L"SORVEL \u5378\u8f7d | 10 | 0x140000 | "),
        toUtf8(L"  \u5173\u95ed | 43 | 0x100000 | "),
        toUtf8(L"  \u53d6\u6d88 | 43 | 0x100000 | \u53d6\u6d88 | "),
        toUtf8(L"  \u786e\u5b9a | 43 | 0x100000 | \u786e\u5b9a | "),
        toUtf8(L"\u786e\u5b9a\u5378\u8f7dVelora\u5417\uff1f | 41 | "),
        "accDoDefaultAction on OK: S_OK\n",
        // OK hid the prompt; the running page comes up as a new dialog.
        "DIALOGSTART -4: " + toUtf8(L"SORVEL \u5378\u8f7d | 10 | 0x140000 |"),
    };
    // EXPECT lets the test go on after a miss, so each missing line is reported and the delete at
    // the end is still reached.
    for (const std::string& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- report:\n" << report;
    EXPECT_EQ(report.find("NoNameWidget"), std::string::npos) << report;
    delete prompt;
}

TEST_F(TavoAccessibleClientTest, ProgressWindowReadAndItsFinishHeard)
{
    auto* window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
    ASSERT_NE(window, nullptr);
    showWindow(window);
    HWND hwnd = window->nativeHandle();
    const std::string report = runClient(
        hwnd, [&] { PostMessageW(hwnd, WM_TAVO_FINISHED, 0, 0); }, L"accessible-client-progress.txt");

    // Event lines carry item ids, so they are built from the live window. The close button goes
    // from 0x100001 in the tree to 0x100000 in its event: the unavailable bit, 1, is cleared when
    // the work finishes. The HIDE entry ends after the id, leaving open how a hidden object reads.
    const std::string expected[] = {
        "tree (AccessibleObjectFromWindow ok)\n",
        toUtf8(L"\u6b63\u5728\u5378\u8f7dVelora | 41 | 0x0 | "),
        toUtf8(L"\u5173\u95ed | 43 | 0x100001 | "),
        // The sure button is hidden while the cleaner works.
        "accDoDefaultAction on OK: not found\n",
        "NAMECHANGE " + std::to_string(window->statusText()->itemId()) + ": " + toUtf8(L"\u5df2\u6210\u529f\u5378\u8f7dVelora | 41 |"),
        "SHOW " + std::to_string(window->sureButton()->itemId()) + ": " + toUtf8(L"\u786e\u5b9a | 43 | 0x100000 |"),
        "STATECHANGE " + std::to_string(window->closeButton()->itemId()) + ": " + toUtf8(L"\u5173\u95ed | 43 | 0x100000 |"),
        "HIDE " + std::to_string(window->progressBar()->itemId()) + ": ",
    };
    for (const std::string& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- report:\n" << report;
    EXPECT_EQ(report.find("NoNameWidget"), std::string::npos) << report;
    // The client has ended by now, since runClient returns only after finish, so no call from it
    // can reach the window being deleted.
    delete window;
}

} // namespace
