#include "LuAccessibleTestSupport.h"

#include "gui/window/LuAccessibleRequest.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A screen reader's view from another process: this test program started again in client
// mode finds the window, walks its tree with AccessibleChildren, presses OK through
// accDoDefaultAction and records the window's events with an out-of-context hook.
namespace {

std::string utf8(const std::wstring& s)
{
    if (s.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, 1024);
    return n && n < 1024 ? std::wstring(value, n) : std::wstring();
}

std::wstring eventName(DWORD pid, const wchar_t* what)
{
    return L"Local\\LuAccessibleClient-" + std::to_wstring(pid) + L"-" + what;
}

// --- The client side ------------------------------------------------------------------------

struct HeardEvent {
    DWORD event;
    HWND hwnd;
    LONG objectId;
    LONG childId;
};
std::vector<HeardEvent> s_heard;
HWND s_target = nullptr;

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG childId, DWORD, DWORD)
{
    if (hwnd == s_target)
        s_heard.push_back({ event, hwnd, objectId, childId });
}

std::wstring textOf(IAccessible* accessible, HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, BSTR*))
{
    BSTR text = nullptr;
    const HRESULT hr = (accessible->*getter)(childVariant(0), &text);
    if (hr == S_FALSE)
        return L"<none>";
    if (FAILED(hr))
        return L"<failed>";
    return fromBstr(text);
}

LONG i4Of(IAccessible* accessible, HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, VARIANT*))
{
    VARIANT v;
    VariantInit(&v);
    if (FAILED((accessible->*getter)(childVariant(0), &v)) || V_VT(&v) != VT_I4)
        return 0;
    return V_I4(&v);
}

// One line per object: name | role | state | value | left,top widthxheight.
std::string describe(IAccessible* accessible)
{
    LONG l = 0, t = 0, w = 0, h = 0;
    accessible->accLocation(&l, &t, &w, &h, childVariant(0));
    char numbers[160];
    std::snprintf(numbers, sizeof(numbers), " | %ld | 0x%lx | ", long(i4Of(accessible, &IAccessible::get_accRole)),
                  long(i4Of(accessible, &IAccessible::get_accState)));
    char location[96];
    std::snprintf(location, sizeof(location), " | %ld,%ld %ldx%ld", long(l), long(t), long(w), long(h));
    return utf8(textOf(accessible, &IAccessible::get_accName)) + numbers
        + utf8(textOf(accessible, &IAccessible::get_accValue)) + location;
}

using AccessibleChildrenFunction = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);

void walk(IAccessible* accessible, int depth, std::string* out, IAccessible** okButton)
{
    const std::string line = describe(accessible);
    *out += std::string(size_t(depth) * 2, ' ') + line + "\n";
    if (!*okButton && line.rfind(utf8(L"确定") + " | 43 |", 0) == 0) {
        accessible->AddRef();
        *okButton = accessible;
    }
    static auto children = oleaccFunction<AccessibleChildrenFunction>("AccessibleChildren");
    LONG count = 0;
    if (!children || FAILED(accessible->get_accChildCount(&count)) || count <= 0 || depth > 12)
        return;
    std::vector<VARIANT> found(static_cast<size_t>(count));
    LONG obtained = 0;
    if (FAILED(children(accessible, 0, count, found.data(), &obtained)))
        return;
    for (LONG i = 0; i < obtained; ++i) {
        if (V_VT(&found[size_t(i)]) == VT_DISPATCH && V_DISPATCH(&found[size_t(i)])) {
            ComRef<IAccessible> child(accessibleOf(V_DISPATCH(&found[size_t(i)])));
            if (child)
                walk(child.get(), depth + 1, out, okButton);
        }
        VariantClear(&found[size_t(i)]);
    }
}

const char* eventLabel(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_FOCUS: return "FOCUS";
    case EVENT_OBJECT_NAMECHANGE: return "NAMECHANGE";
    case EVENT_OBJECT_VALUECHANGE: return "VALUECHANGE";
    case EVENT_OBJECT_STATECHANGE: return "STATECHANGE";
    case EVENT_OBJECT_SHOW: return "SHOW";
    case EVENT_OBJECT_HIDE: return "HIDE";
    case EVENT_SYSTEM_DIALOGSTART: return "DIALOGSTART";
    default: return nullptr;
    }
}

void pumpFor(DWORD milliseconds, HANDLE until = nullptr)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        drainAccessibleMessages();
        if (until && WaitForSingleObject(until, 0) == WAIT_OBJECT_0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Runs only as the child process the test below starts.
TEST(LuAccessibleClientProcess, DISABLED_Client)
{
    const std::wstring target = environment(L"LU_ACCESSIBLE_CLIENT_WINDOW");
    if (target.empty())
        GTEST_SKIP() << "client mode only";
    s_target = reinterpret_cast<HWND>(std::wcstoul(target.c_str(), nullptr, 16));
    const DWORD parent = DWORD(std::wcstoul(environment(L"LU_ACCESSIBLE_CLIENT_PARENT").c_str(), nullptr, 10));
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName(parent, L"ready").c_str());
    HANDLE changed = OpenEventW(SYNCHRONIZE, FALSE, eventName(parent, L"changed").c_str());
    ASSERT_TRUE(ready && changed);
    CoInitialize(nullptr);
    DWORD targetProcess = 0;
    GetWindowThreadProcessId(s_target, &targetProcess);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &hear, targetProcess, 0, WINEVENT_OUTOFCONTEXT);

    std::string report;
    IAccessible* okButton = nullptr;
    {
        ComRef<IAccessible> root;
        const HRESULT hr = objectFromWindow(s_target, OBJID_CLIENT, root.out());
        report += "tree (AccessibleObjectFromWindow " + std::string(SUCCEEDED(hr) ? "ok" : "failed") + ")\n";
        if (root)
            walk(root.get(), 0, &report, &okButton);
    }
    report += std::string("accDoDefaultAction on OK: ")
        + (okButton ? (okButton->accDoDefaultAction(childVariant(0)) == S_OK ? "S_OK" : "refused") : "not found") + "\n";
    if (okButton)
        okButton->Release();

    SetEvent(ready);
    pumpFor(10000, changed);
    // Late events of the last change.
    pumpFor(300);

    report += "events\n";
    for (const HeardEvent& e : s_heard) {
        const char* label = eventLabel(e.event);
        if (!label)
            continue;
        ComRef<IAccessible> object;
        VARIANT child;
        VariantInit(&child);
        std::string line = std::string(label) + " " + std::to_string(e.objectId) + ": ";
        if (SUCCEEDED(objectFromEvent(e.hwnd, e.objectId, e.childId, object.out(), &child)) && object)
            line += describe(object.get());
        else
            line += "<no object>";
        report += line + "\n";
    }
    if (hook)
        UnhookWinEvent(hook);

    FILE* file = _wfopen(environment(L"LU_ACCESSIBLE_CLIENT_OUT").c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(report.data(), 1, report.size(), file);
    std::fclose(file);
    CoUninitialize();
}

// --- The window side ------------------------------------------------------------------------

int s_okClicks = 0;
void countOkClick(LuGraphicsItem*, LuEvent*)
{
    ++s_okClicks;
}

std::string readFile(const std::wstring& path)
{
    std::string text;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

class LuAccessibleClientTest : public AccessibleWindowTest {};

TEST_F(LuAccessibleClientTest, AnotherProcessReadsOperatesAndHearsTheWindow)
{
    s_okClicks = 0;
    okButton->eventHandler()->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &countOkClick);
    bar->setChunkImage(luText(L"lugui:shadow.png"));
    bar->setValue(0.25);
    drainAccessibleMessages();

    const DWORD pid = GetCurrentProcessId();
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName(pid, L"ready").c_str());
    HANDLE changed = CreateEventW(nullptr, TRUE, FALSE, eventName(pid, L"changed").c_str());
    wchar_t outPath[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, outPath);
    const std::wstring out = std::wstring(outPath) + L"lu-accessible-client-" + std::to_wstring(pid) + L".txt";
    DeleteFileW(out.c_str());
    wchar_t handleText[32];
    swprintf(handleText, 32, L"%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_WINDOW", handleText);
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_PARENT", std::to_wstring(pid).c_str());
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_OUT", out.c_str());

    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self)
        + L"\" --gtest_filter=LuAccessibleClientProcess.DISABLED_Client --gtest_also_run_disabled_tests";
    STARTUPINFOW startup = { sizeof(startup) };
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    SetEnvironmentVariableW(L"LU_ACCESSIBLE_CLIENT_WINDOW", nullptr);

    // The client's calls arrive as messages of this thread: keep pumping while it works.
    auto pumpUntilSignalled = [](HANDLE handle, DWORD bound) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < bound) {
            if (MsgWaitForMultipleObjects(1, &handle, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0)
                return true;
            drainAccessibleMessages();
        }
        return false;
    };
    const bool clientReady = pumpUntilSignalled(ready, 20000);
    EXPECT_TRUE(clientReady);
    if (clientReady) {
        okButton->setText(luText(L"重试"));
        bar->setValue(0.75);
        cancelButton->setEnabled(false);
        const LPARAM centre = MAKELPARAM(8 + 60, 8 + 215);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, centre);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, centre);
        pumpAccessibleUntil([] { return false; }, 200);
        SetEvent(changed);
    }
    const bool ended = pumpUntilSignalled(process.hProcess, 20000);
    EXPECT_TRUE(ended);
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(ready);
    CloseHandle(changed);

    const std::string report = readFile(out);
    DeleteFileW(out.c_str());
    // Kept for people to read beside the screenshots.
    CreateDirectoryW(L"y:\\screenshots", nullptr);
    if (FILE* kept = _wfopen(L"y:\\screenshots\\accessible-tree-test-window.txt", L"wb")) {
        std::fwrite(report.data(), 1, report.size(), kept);
        std::fclose(kept);
    }

    POINT origin = { 8 + 20, 8 + 200 };
    ClientToScreen(hwnd, &origin);
    const std::string okLocation = std::to_string(origin.x) + "," + std::to_string(origin.y) + " 80x30";
    const std::string expectedLines[] = {
        "tree (AccessibleObjectFromWindow ok)\n",
        utf8(L"卸载Velora | 10 | 0x160000 | ") + " | ",
        "  " + utf8(L"确定 | 43 | 0x100000 | 确定 | ") + okLocation + "\n",
        "  " + utf8(L"取消 | 43 | 0x100000 | 取消 | "),
        "  NoNameWidget | 41 | 0x0 | ",
        "  NoNameWidget | 48 | 0x100000 | 25 | ",
        "accDoDefaultAction on OK: S_OK\n",
        utf8(L": 重试 | 43 |"),
        "NAMECHANGE " + std::to_string(okButton->itemId()) + ": " + utf8(L"重试 | 43 |"),
        "VALUECHANGE " + std::to_string(bar->itemId()) + ": NoNameWidget | 48 | 0x100000 | 75 |",
        "STATECHANGE " + std::to_string(cancelButton->itemId()) + ": " + utf8(L"取消 | 43 | 0x100001 |"),
        "FOCUS " + std::to_string(okButton->itemId()) + ": " + utf8(L"重试 | 43 | 0x100004 |"),
    };
    for (const std::string& line : expectedLines)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n--- report:\n" << report;
    EXPECT_EQ(s_okClicks, 2);
}

} // namespace
