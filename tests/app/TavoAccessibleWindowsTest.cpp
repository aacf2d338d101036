/*
 * Opens the prompt and the progress window and checks them from the outside, through their
 * accessible objects and through key messages. walk flattens an accessible tree into Seen records,
 * treeOf starts it at a window's client object and keeps a text copy, and has and unnamed search
 * the flat list. The tests create a window through its class record, show it, act on it and delete
 * it at the end. Whether a window was closed is judged by its native handle, since the C++ object
 * outlives the native window and still has to be deleted.
 */
#include "TavoWindowTestSupport.h"

#include "app/TavoMainWindow.h"
#include "app/TavoPromptWindow.h"
#include "app/TavoUninstallUI.h"
#include "tests/accessible-client/Utf8.h"
#include "tests/gui/window/LuAccessibleTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

// The uninstaller's two windows as a screen reader and a keyboard user meet them.
namespace {

// One accessible object as it was when walk reached it. The fields are copies, so a record stays
// usable after the window has changed state or is gone.
struct Seen {
    std::wstring name;
    LONG role = 0;
    LONG state = 0;
    std::wstring line;
};

// Depth first, parent before children, so the first record is the root; the prompt test relies on
// this when it compares seen.front() with the window title.
void walk(IAccessible* accessible, int depth, std::vector<Seen>* seen)
{
    Seen s;
    s.name = nameOf(accessible);
    s.role = roleOf(accessible);
    VARIANT state;
    accessible->get_accState(childVariant(0), &state);
    s.state = V_VT(&state) == VT_I4 ? V_I4(&state) : 0;
    BSTR value = nullptr;
    std::wstring valueText = accessible->get_accValue(childVariant(0), &value) == S_OK ? fromBstr(value) : L"<none>";
    LONG l = 0, t = 0, w = 0, h = 0;
    accessible->accLocation(&l, &t, &w, &h, childVariant(0));
    wchar_t numbers[160];
    // Role in decimal, state in hex: a push button (role 43) with no state flags gives " | 43 |
    // 0x0 | ". Name and value are joined outside the fixed buffers, so their length is not limited
    // by them.
    swprintf(numbers, 160, L" | %ld | 0x%lx | ", long(s.role), long(s.state));
    wchar_t location[96];
    swprintf(location, 96, L" | %ld,%ld %ldx%ld", long(l), long(t), long(w), long(h));
    s.line = std::wstring(size_t(depth) * 2, L' ') + s.name + numbers + valueText + location;
    seen->push_back(s);
    LONG count = 0;
    accessible->get_accChildCount(&count);
    // Child ids count from 1, because 0 stands for the object itself. The depth limit makes a tree
    // that loops back on itself end: objects at depth 12 are still recorded, but their children
    // are not asked for.
    for (LONG i = 1; i <= count && depth < 12; ++i) {
        ComRef<IDispatch> child;
        // A child without an object of its own gives something other than S_OK here and is left
        // out, so has and unnamed see only children that are full objects.
        if (accessible->get_accChild(childVariant(i), child.out()) != S_OK)
            continue;
        ComRef<IAccessible> childAccessible(accessibleOf(child.get()));
        if (childAccessible)
            walk(childAccessible.get(), depth + 1, seen);
    }
}

// The window's tree through its object request, kept in screenshots/ under the name.
std::vector<Seen> treeOf(LuFrameWindow* window, const wchar_t* keptAs)
{
    std::vector<Seen> seen;
    ComRef<IAccessible> root;
    // On failure the list comes back empty, which is why callers assert that it is not empty
    // before they use seen.front().
    if (objectFromWindow(window->nativeHandle(), OBJID_CLIENT, root.out()) != S_OK)
        return seen;
    walk(root.get(), 0, &seen);
    std::string text;
    for (const Seen& s : seen)
        text += toUtf8(s.line) + "\n";
    // The result is ignored because the folder may exist already. The kept text is only an aid: if
    // the file cannot be opened, the tree is still returned and the test goes on.
    CreateDirectoryW(L"y:\\screenshots", nullptr);
    // Binary mode writes the UTF-8 bytes as they are, without turning line feeds into carriage
    // return pairs.
    if (FILE* file = _wfopen((std::wstring(L"y:\\screenshots\\") + keptAs).c_str(), L"wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return seen;
}

// Name and role must match on the same object, so a static text with a button's caption does not
// pass for the button.
bool has(const std::vector<Seen>& seen, const wchar_t* name, LONG role)
{
    for (const Seen& s : seen) {
        if (s.name == name && s.role == role)
            return true;
    }
    return false;
}

// Collects visible objects that still answer with the name NoNameWidget; invisible ones are let
// through. Returning whole lines instead of a flag makes a failed comparison with the empty string
// print role, state and place of each one.
std::wstring unnamed(const std::vector<Seen>& seen)
{
    std::wstring lines;
    for (const Seen& s : seen) {
        if (s.name == L"NoNameWidget" && !(s.state & STATE_SYSTEM_INVISIBLE))
            lines += s.line + L"\n";
    }
    return lines;
}

void pressKey(HWND hwnd, UINT key)
{
    SendMessageW(hwnd, WM_KEYDOWN, key, 0);
    // The bits Windows sets for a released key: repeat count 1, key was down before (bit 30), key
    // is going up (bit 31). If the key down has already destroyed the window, this send merely
    // fails.
    SendMessageW(hwnd, WM_KEYUP, key, LPARAM(0xC0000001));
    drainWindowMessages();
}

class TavoAccessibleWindowsTest : public TavoWindowTest {};

TEST_F(TavoAccessibleWindowsTest, PromptWindowReadsWithNamesAndRoles)
{
    auto* prompt = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
    ASSERT_NE(prompt, nullptr);
    showWindow(prompt);
    const std::vector<Seen> seen = treeOf(prompt, L"accessible-tree-prompt.txt");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().name, prompt->title().constData());
    EXPECT_TRUE(has(seen, L"\u5173\u95ed", ROLE_SYSTEM_PUSHBUTTON));
    EXPECT_TRUE(has(seen, L"\u786e\u5b9a", ROLE_SYSTEM_PUSHBUTTON));
    EXPECT_TRUE(has(seen, L"\u53d6\u6d88", ROLE_SYSTEM_PUSHBUTTON));
    EXPECT_TRUE(has(seen, L"\u786e\u5b9a\u5378\u8f7dVelora\u5417\uff1f", ROLE_SYSTEM_STATICTEXT));
    EXPECT_EQ(unnamed(seen), L"");
    delete prompt;
}

TEST_F(TavoAccessibleWindowsTest, ProgressWindowReadsWithNamesAndRolesWorkingAndFinished)
{
    auto* window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
    ASSERT_NE(window, nullptr);
    showWindow(window);
    std::vector<Seen> seen = treeOf(window, L"accessible-tree-progress-working.txt");
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(has(seen, L"\u5173\u95ed", ROLE_SYSTEM_PUSHBUTTON));
    EXPECT_TRUE(has(seen, L"\u6b63\u5728\u5378\u8f7dVelora", ROLE_SYSTEM_STATICTEXT));
    // The progress bar has no caption of its own, so it is expected to read with the window's
    // title as its name.
    EXPECT_TRUE(has(seen, window->title().constData(), ROLE_SYSTEM_PROGRESSBAR));
    EXPECT_EQ(unnamed(seen), L"");

    // The message is posted, not sent, so the tree may be read again only after the queue has been
    // drained. A wParam of 0 selects the plain success text.
    ASSERT_TRUE(PostMessageW(window->nativeHandle(), WM_TAVO_FINISHED, 0, 0));
    drainWindowMessages();
    seen = treeOf(window, L"accessible-tree-progress-finished.txt");
    EXPECT_TRUE(has(seen, L"\u5df2\u6210\u529f\u5378\u8f7dVelora", ROLE_SYSTEM_STATICTEXT));
    EXPECT_TRUE(has(seen, L"\u786e\u5b9a", ROLE_SYSTEM_PUSHBUTTON));
    EXPECT_EQ(unnamed(seen), L"");
    delete window;
}

// A reader also goes up from the window's object (to say where the focus is): every object on
// the way to the application is named too.
TEST_F(TavoAccessibleWindowsTest, TheWayUpFromEitherWindowReadsNoUnnamedObject)
{
    LuFrameWindow* windows[] = {
        objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance()),
        objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance()),
    };
    for (LuFrameWindow* window : windows) {
        ASSERT_NE(window, nullptr);
        showWindow(window);
        ComRef<IAccessible> at;
        ASSERT_EQ(objectFromWindow(window->nativeHandle(), OBJID_CLIENT, at.out()), S_OK);
        std::wstring way = nameOf(at.get());
        int steps = 0;
        // Climbs until an object has no parent, leaving at on the topmost one, whose role is
        // checked below. The limit of ten steps turns a circle of parents into a failed
        // expectation instead of a test that hangs.
        for (; steps < 10; ++steps) {
            ComRef<IDispatch> parent;
            if (at->get_accParent(parent.out()) != S_OK || !parent)
                break;
            at.reset(accessibleOf(parent.get()));
            ASSERT_TRUE(at);
            way += L" < " + nameOf(at.get());
        }
        EXPECT_LT(steps, 10) << "the way up ends";
        EXPECT_EQ(way.find(L"NoNameWidget"), std::wstring::npos) << toUtf8(way);
        EXPECT_EQ(roleOf(at.get()), ROLE_SYSTEM_APPLICATION) << toUtf8(way);
        delete window;
    }
}

TEST_F(TavoAccessibleWindowsTest, PromptKeysEnterIsOkEscapeIsCancel)
{
    struct Case {
        const char* what;
        UINT key;
        bool stillOpen;
        bool stillVisible;
    };
    const Case cases[] = {
        { "Enter confirms: the prompt hides for the check", VK_RETURN, true, false },
        { "Escape cancels: the prompt closes", VK_ESCAPE, false, false },
        { "another key does nothing", 'A', true, true },
    };
    // A new prompt for each key, as Escape destroys the native window. Enter only hides it, so
    // there the handle must stay valid while the window is not visible.
    for (const Case& c : cases) {
        auto* prompt = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
        ASSERT_NE(prompt, nullptr);
        showWindow(prompt);
        // Read before the key is pressed: afterwards the window may be gone, and the old handle is
        // what IsWindow has to be asked about.
        HWND hwnd = prompt->nativeHandle();
        pressKey(hwnd, c.key);
        EXPECT_EQ(IsWindow(hwnd) != 0, c.stillOpen) << c.what;
        EXPECT_EQ(IsWindow(hwnd) && IsWindowVisible(hwnd), c.stillVisible) << c.what;
        delete prompt;
    }
}

// Closable once the cleaner has finished, or has ended without finishing.
TEST_F(TavoAccessibleWindowsTest, ProgressKeysCloseOnlyTheFinishedWindow)
{
    for (UINT ending : { UINT(WM_TAVO_FINISHED), UINT(WM_TAVO_CLEAN_ENDED) }) {
        // Two endings times three keys make six windows. The same key is pressed twice on each:
        // while working it must change nothing, and after the ending message it must destroy the
        // window. Without the first press, a window that closes too early would go unnoticed.
        for (UINT key : { UINT(VK_RETURN), UINT(VK_ESCAPE), UINT(VK_SPACE) }) {
            SCOPED_TRACE(testing::Message() << "ending message " << ending << ", key " << key);
            auto* window = objectCast<TavoMainWindow>(TavoMainWindow::staticClassRecord()->createInstance());
            ASSERT_NE(window, nullptr);
            showWindow(window);
            HWND hwnd = window->nativeHandle();
            pressKey(hwnd, key);
            EXPECT_TRUE(IsWindow(hwnd) && IsWindowVisible(hwnd)) << "working";
            ASSERT_TRUE(PostMessageW(hwnd, ending, 0, 0));
            drainWindowMessages();
            pressKey(hwnd, key);
            EXPECT_FALSE(IsWindow(hwnd)) << "closable";
            delete window;
        }
    }
}

} // namespace
