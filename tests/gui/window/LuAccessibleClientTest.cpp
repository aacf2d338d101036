/*
 * Starts the separate screen reader program against the fixture's window, changes the widgets
 * while it listens, then searches the text report it leaves for what it read and heard. The client
 * has to be ready before the changes start: the tree lines expect the old button text and the
 * value 25, the event lines the new text and 75. The window's thread must keep pumping messages
 * meanwhile, because the reader's requests are answered on it.
 */
#include "LuAccessibleTestSupport.h"

#include "tests/accessible-client/AccessibleClientRun.h"
#include "tests/accessible-client/Utf8.h"

#include <string>

// The window read, operated and heard from another process by the tests' screen reader.
namespace {

int s_okClicks = 0;
void countOkClick(LuGraphicsItem*, LuEvent*)
{
    ++s_okClicks;
}

class LuAccessibleClientTest : public AccessibleWindowTest {};

TEST_F(LuAccessibleClientTest, AnotherProcessReadsOperatesAndHearsTheWindow)
{
    s_okClicks = 0;
    okButton->eventHandler()->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &countOkClick);
    bar->setChunkImage(luText(L"lugui:shadow.png"));
    bar->setValue(0.25);
    drainAccessibleMessages();

    AccessibleClientRun client;
    AccessibleClientRun::Options options;
    options.window = hwnd;
    options.pressOk = true;
    ASSERT_TRUE(client.start(options)) << "starting " << toUtf8(AccessibleClientRun::program());
    const bool clientReady = client.waitUntilReady();
    EXPECT_TRUE(clientReady);
    // A client that did not get ready skips the changes, but its report is still collected so that
    // the failures below can print it.
    if (clientReady) {
        okButton->setText(luText(L"重试"));
        bar->setValue(0.75);
        cancelButton->setEnabled(false);
        // OK lies at (20, 200) and is 80 by 30, so its middle is (60, 215); the margin of 8 makes
        // that (68, 223) in client pixels.
        const LPARAM centre = MAKELPARAM(8 + 60, 8 + 215);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, centre);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, centre);
        // The condition never holds, so this pumps for the full 200 ms and gives the reader time
        // to receive the events and call back before finish.
        pumpAccessibleUntil([] { return false; }, 200);
    }
    const std::string report = client.finish(L"accessible-tree-test-window.txt");

    POINT origin = { 8 + 20, 8 + 200 };
    ClientToScreen(hwnd, &origin);
    const std::string okLocation = std::to_string(origin.x) + "," + std::to_string(origin.y) + " 80x30";
    const std::string expectedLines[] = {
        "tree (AccessibleObjectFromWindow ok)\n",
        toUtf8(L"卸载Velora | 10 | 0x160000 | ") + " | ",
        "  " + toUtf8(L"确定 | 43 | 0x100000 | 确定 | ") + okLocation + "\n",
        "  " + toUtf8(L"取消 | 43 | 0x100000 | 取消 | "),
        "  NoNameWidget | 41 | 0x0 | ",
        "  NoNameWidget | 48 | 0x100000 | 25 | ",
        "accDoDefaultAction on OK: S_OK\n",
        toUtf8(L": 重试 | 43 |"),
        "NAMECHANGE " + std::to_string(okButton->itemId()) + ": " + toUtf8(L"重试 | 43 |"),
        "VALUECHANGE " + std::to_string(bar->itemId()) + ": NoNameWidget | 48 | 0x100000 | 75 |",
        "STATECHANGE " + std::to_string(cancelButton->itemId()) + ": " + toUtf8(L"取消 | 43 | 0x100001 |"),
    };
    // Each piece may stand anywhere in the report, so the order of the lines is not checked.
    for (const std::string& line : expectedLines)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- report:\n" << report;
    // The press through the bridge focused OK; the reader may read it before or after the rename.
    EXPECT_TRUE(AccessibleClientRun::heard(report, "FOCUS " + std::to_string(okButton->itemId()) + ": ",
                                           " | 43 | 0x100004 |"))
        << report;
    // One click comes from the reader's accDoDefaultAction, the other from the mouse messages sent
    // above.
    EXPECT_EQ(s_okClicks, 2);
}

} // namespace
