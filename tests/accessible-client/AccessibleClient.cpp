// A screen reader's view of a window from another process, for the tests: finds the window,
// walks its tree with AccessibleChildren, can press its "确定" through accDoDefaultAction, and
// hears the window's process through an out-of-context event hook, reading each changed object
// through AccessibleObjectFromEvent as soon as it has heard of it, as a screen reader does.
//
//   accessible_client.exe --out FILE (--window HEX | --title TEXT) [--press-ok]
//                         [--ready EVENT] [--stop EVENT] [--timeout MS] [--walks N]
//
// Its report goes to FILE (UTF-8): the tree, the time a walk takes per object (the median of N
// walks, one by default), the action's answer, then one line per event as it is read. It
// listens until the stop event is set, the window is destroyed or the timeout passes.
#include "Utf8.h"

#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

VARIANT self()
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = CHILDID_SELF;
    return v;
}

template<class Function>
Function oleacc(const char* name)
{
    static HMODULE library = LoadLibraryW(L"oleacc.dll");
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using FromEvent = HRESULT(WINAPI*)(HWND, DWORD, DWORD, IAccessible**, VARIANT*);
using Children = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);

std::wstring text(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, BSTR*))
{
    BSTR value = nullptr;
    const HRESULT hr = (object->*getter)(self(), &value);
    if (hr == S_FALSE)
        return L"<none>";
    if (FAILED(hr))
        return L"<failed>";
    std::wstring s = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
    SysFreeString(value);
    return s;
}

long number(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, VARIANT*))
{
    VARIANT v;
    VariantInit(&v);
    if (FAILED((object->*getter)(self(), &v)) || V_VT(&v) != VT_I4) {
        VariantClear(&v);
        return 0;
    }
    return long(V_I4(&v));
}

// name | role | state | value | left,top widthxheight
std::string describe(IAccessible* object)
{
    LONG l = 0, t = 0, w = 0, h = 0;
    object->accLocation(&l, &t, &w, &h, self());
    char numbers[64];
    std::snprintf(numbers, sizeof(numbers), " | %ld | 0x%lx | ", number(object, &IAccessible::get_accRole),
                  number(object, &IAccessible::get_accState));
    char location[64];
    std::snprintf(location, sizeof(location), " | %ld,%ld %ldx%ld", long(l), long(t), long(w), long(h));
    return toUtf8(text(object, &IAccessible::get_accName)) + numbers + toUtf8(text(object, &IAccessible::get_accValue))
        + location;
}

IAccessible* accessibleOf(IDispatch* dispatch)
{
    IAccessible* object = nullptr;
    if (dispatch)
        dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
    return object;
}

// Appends the object and its descendants; keeps a reference to the first "确定" push button.
void walk(IAccessible* object, int depth, std::string* out, IAccessible** ok)
{
    const std::string line = describe(object);
    *out += std::string(size_t(depth) * 2, ' ') + line + "\n";
    if (!*ok && line.rfind(toUtf8(L"\u786e\u5b9a") + " | 43 |", 0) == 0) {
        object->AddRef();
        *ok = object;
    }
    static const Children children = oleacc<Children>("AccessibleChildren");
    LONG count = 0;
    if (!children || FAILED(object->get_accChildCount(&count)) || count <= 0 || depth > 12)
        return;
    std::vector<VARIANT> found(static_cast<size_t>(count));
    LONG obtained = 0;
    if (FAILED(children(object, 0, count, found.data(), &obtained)))
        return;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& v = found[size_t(i)];
        if (V_VT(&v) == VT_DISPATCH) {
            if (IAccessible* child = accessibleOf(V_DISPATCH(&v))) {
                walk(child, depth + 1, out, ok);
                child->Release();
            }
        }
        VariantClear(&v);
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

HWND s_target = nullptr;

struct Heard {
    DWORD event;
    HWND hwnd;
    LONG objectId;
    LONG childId;
};
// The report as written so far; each event's line goes out as soon as it is read, so that a
// test can wait for what the reader has taken in before it goes on.
FILE* s_report = nullptr;
bool s_reportFailed = false;

void write(const std::string& text)
{
    if (!s_report || std::fwrite(text.data(), 1, text.size(), s_report) != text.size() || std::fflush(s_report) != 0)
        s_reportFailed = true;
}

// Heard, not yet read. The hook only queues: reading an object inside the callback would call
// out of the middle of another call, which COM refuses; the listening loop reads them in turn.
std::vector<Heard> s_heard;

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG childId, DWORD, DWORD)
{
    if (eventLabel(event) && hwnd == s_target)
        s_heard.push_back({ event, hwnd, objectId, childId });
}

// One line per event heard, in order, with the object as it reads now.
void readHeard()
{
    static const FromEvent fromEvent = oleacc<FromEvent>("AccessibleObjectFromEvent");
    while (!s_heard.empty()) {
        const Heard e = s_heard.front();
        s_heard.erase(s_heard.begin());
        std::string line = std::string(eventLabel(e.event)) + " " + std::to_string(e.objectId) + ": ";
        IAccessible* object = nullptr;
        VARIANT child;
        VariantInit(&child);
        if (fromEvent && SUCCEEDED(fromEvent(e.hwnd, DWORD(e.objectId), DWORD(e.childId), &object, &child))
            && object) {
            line += describe(object);
            object->Release();
        } else {
            line += "<no object>";
        }
        VariantClear(&child);
        write(line + "\n");
    }
}

void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps messages (the hook's callbacks arrive as messages) until the handle is set, the target
// window is gone or the time is up.
void listen(DWORD milliseconds, HANDLE until)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end && IsWindow(s_target)) {
        pump();
        readHeard();
        if (until && WaitForSingleObject(until, 0) == WAIT_OBJECT_0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    pump();
    readHeard();
}

struct Options {
    std::wstring out, title, ready, stop;
    HWND window = nullptr;
    bool pressOk = false;
    DWORD timeout = 20000;
    int walks = 1;
};

bool parse(int argc, wchar_t** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == L"--press-ok")
            o->pressOk = true;
        else if (a == L"--out" && hasValue)
            o->out = argv[++i];
        else if (a == L"--title" && hasValue)
            o->title = argv[++i];
        else if (a == L"--ready" && hasValue)
            o->ready = argv[++i];
        else if (a == L"--stop" && hasValue)
            o->stop = argv[++i];
        else if (a == L"--window" && hasValue)
            o->window = reinterpret_cast<HWND>(std::wcstoul(argv[++i], nullptr, 16));
        else if (a == L"--timeout" && hasValue)
            o->timeout = DWORD(std::wcstoul(argv[++i], nullptr, 10));
        else if (a == L"--walks" && hasValue)
            o->walks = int(std::wcstol(argv[++i], nullptr, 10));
        else
            return false;
    }
    return !o->out.empty() && (o->window || !o->title.empty()) && o->walks >= 1;
}

HWND findWindow(const Options& o)
{
    if (o.window)
        return IsWindow(o.window) ? o.window : nullptr;
    const ULONGLONG end = GetTickCount64() + o.timeout;
    do {
        HWND hwnd = FindWindowW(nullptr, o.title.c_str());
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
        Sleep(20);
    } while (GetTickCount64() < end);
    return nullptr;
}

double seconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// Walks the window's tree from its object request on; the first walk's text goes to the report.
std::string walkWindow(const Options& o, std::string* report, IAccessible** ok)
{
    static const FromWindow fromWindow = oleacc<FromWindow>("AccessibleObjectFromWindow");
    std::vector<double> perObject;
    for (int i = 0; i < o.walks; ++i) {
        const double start = seconds();
        IAccessible* root = nullptr;
        const HRESULT hr = fromWindow ? fromWindow(s_target, DWORD(OBJID_CLIENT), IID_IAccessible,
                                                   reinterpret_cast<void**>(&root))
                                      : E_NOTIMPL;
        std::string tree;
        IAccessible* found = nullptr;
        if (SUCCEEDED(hr) && root) {
            walk(root, 0, &tree, &found);
            root->Release();
        }
        const size_t objects = size_t(std::count(tree.begin(), tree.end(), '\n'));
        if (objects)
            perObject.push_back((seconds() - start) / double(objects));
        if (i == 0) {
            *report += "tree (AccessibleObjectFromWindow " + std::string(SUCCEEDED(hr) && root ? "ok" : "failed")
                + ")\n" + tree;
            *ok = found;
        } else if (found) {
            found->Release();
        }
    }
    if (perObject.empty() || o.walks == 1)
        return std::string();
    std::sort(perObject.begin(), perObject.end());
    // One call that does nothing but cross to the window's thread and back, for scale.
    double perCall = -1;
    IAccessible* root = nullptr;
    if (fromWindow && SUCCEEDED(fromWindow(s_target, DWORD(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&root))) && root) {
        const int calls = 200;
        LONG count = 0;
        const double start = seconds();
        for (int i = 0; i < calls; ++i)
            root->get_accChildCount(&count);
        perCall = (seconds() - start) / calls;
        root->Release();
    }
    char line[160];
    std::snprintf(line, sizeof(line), "walk: %.1f us per object (median of %d); one call: %.1f us\n",
                  perObject[perObject.size() / 2] * 1e6, int(perObject.size()), perCall * 1e6);
    return line;
}

HANDLE openEvent(const std::wstring& name, DWORD access)
{
    return name.empty() ? nullptr : OpenEventW(access, FALSE, name.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr, "usage: accessible_client --out FILE (--window HEX | --title TEXT) [--press-ok] "
                             "[--ready EVENT] [--stop EVENT] [--timeout MS] [--walks N]\n");
        return 2;
    }
    HANDLE ready = openEvent(options.ready, EVENT_MODIFY_STATE);
    HANDLE stop = openEvent(options.stop, SYNCHRONIZE);
    if ((!options.ready.empty() && !ready) || (!options.stop.empty() && !stop)) {
        std::fprintf(stderr, "accessible_client: cannot open the events\n");
        return 2;
    }
    s_report = _wfopen(options.out.c_str(), L"wb");
    if (!s_report) {
        std::fprintf(stderr, "accessible_client: cannot write the report\n");
        return 1;
    }
    CoInitialize(nullptr);
    s_target = findWindow(options);
    HWINEVENTHOOK hook = nullptr;
    if (!s_target) {
        write("no window\n");
    } else {
        DWORD process = 0;
        GetWindowThreadProcessId(s_target, &process);
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &hear, process, 0, WINEVENT_OUTOFCONTEXT);

        std::string report;
        IAccessible* ok = nullptr;
        const std::string timing = walkWindow(options, &report, &ok);
        report += timing;
        if (options.pressOk) {
            report += "accDoDefaultAction on OK: ";
            report += ok ? (ok->accDoDefaultAction(self()) == S_OK ? "S_OK\n" : "refused\n") : "not found\n";
        }
        if (ok)
            ok->Release();
        write(report + "events\n");
    }
    if (ready)
        SetEvent(ready);
    if (s_target) {
        listen(options.timeout, stop);
        // The last change's late events.
        listen(300, nullptr);
    }
    if (hook)
        UnhookWinEvent(hook);
    CoUninitialize();
    if (std::fclose(s_report) != 0 || s_reportFailed) {
        std::fprintf(stderr, "accessible_client: cannot write the report\n");
        return 1;
    }
    return s_target ? 0 : 1;
}
