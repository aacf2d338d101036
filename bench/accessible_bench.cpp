// Walking the whole accessible tree of the progress window, as a screen reader does on
// focus: per object visited, the name, role, state, value and location, then the children
// through AccessibleChildren. In process, once through the window's object request and once
// on the bridge objects directly, then from the tests' screen reader in another process,
// against reading the same texts straight off the items.
#include "BenchClock.h"

#include "app/TavoMainWindow.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/window/LuAccessibleDispatch.h"
#include "gui/window/LuAccessibleFactory.h"
#include "gui/window/LuApplication.h"
#include "tests/accessible-client/AccessibleClientRun.h"

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using AccessibleChildrenFunction = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);
using ObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

// Loaded at the first call and never freed, so the function pointers main takes from it stay valid
// until the process ends.
HMODULE oleacc()
{
    static HMODULE library = LoadLibraryW(L"oleacc.dll");
    return library;
}

// As a child id, CHILDID_SELF addresses the object itself rather than one of its simple elements.
// The variant holds a plain integer, so callers have nothing to clear.
VARIANT self()
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = CHILDID_SELF;
    return v;
}

// Reads what a reader reads of one object and returns the number of objects visited.
int visit(IAccessible* accessible, AccessibleChildrenFunction children)
{
    BSTR text = nullptr;
    // Compared with S_OK rather than tested with SUCCEEDED: S_FALSE is a success code too, but
    // means that there is no text to free.
    if (accessible->get_accName(self(), &text) == S_OK)
        SysFreeString(text);
    if (accessible->get_accValue(self(), &text) == S_OK)
        SysFreeString(text);
    VARIANT v;
    accessible->get_accRole(self(), &v);
    accessible->get_accState(self(), &v);
    LONG l, t, w, h;
    accessible->accLocation(&l, &t, &w, &h, self());

    int visited = 1;
    LONG count = 0;
    if (FAILED(accessible->get_accChildCount(&count)) || count <= 0)
        return visited;
    // The elements start zeroed, which is VT_EMPTY, so slots that the call leaves unfilled hold
    // nothing to release.
    std::vector<VARIANT> found(static_cast<size_t>(count));
    LONG obtained = 0;
    // Fewer children than asked for is still a success, S_FALSE, so the loop below runs to the
    // obtained number and not to count.
    if (FAILED(children(accessible, 0, count, found.data(), &obtained)))
        return visited;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = found[size_t(i)];
        IAccessible* childAccessible = nullptr;
        // Children given as plain ids rather than objects are neither walked nor counted. A child
        // object carries two references here: the queried one is released after its walk, the
        // variant's own by VariantClear.
        if (V_VT(&child) == VT_DISPATCH && V_DISPATCH(&child)
            && SUCCEEDED(V_DISPATCH(&child)->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&childAccessible)))) {
            // The child's whole subtree is added: a root with two childless objects returns 1 + 1
            // + 1 = 3.
            visited += visit(childAccessible, children);
            childAccessible->Release();
        }
        VariantClear(&child);
    }
    return visited;
}

// The same texts and geometry read off the items, for the cost of the bridge itself.
int visitItems(LuGraphicsItem* item)
{
    // Storing the sum in a volatile keeps the compiler from discarding the reads, which would
    // leave the baseline timing nothing.
    volatile int sink = item->accessibleName().length() + int(item->isVisible()) + int(item->width());
    (void)sink;
    int visited = 1;
    for (LuGraphicsItem* child : item->childItems()) {
        if (child->isVisible())
            visited += visitItems(child);
    }
    return visited;
}

// Median seconds per object over the rounds. Each round is divided by the count its own walk
// returned, so a walk must never return 0; a round of 2 ms over 100 objects gives 20 us. The
// caller is left with the last round's count.
template<class Walk>
double perObject(Walk walk, int rounds, int* objects)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = benchSeconds();
        *objects = walk();
        times.push_back((benchSeconds() - start) / double(*objects));
    }
    return benchMedian(times);
}

} // namespace

int main()
{
    LuApplication application;
    CoInitialize(nullptr);
    TavoMainWindow window;
    window.show(SW_SHOWNOACTIVATE);
    HWND hwnd = window.nativeHandle();
    // The step through void* keeps compilers that check casts between function pointer types from
    // warning.
    auto children = reinterpret_cast<AccessibleChildrenFunction>(
        reinterpret_cast<void*>(GetProcAddress(oleacc(), "AccessibleChildren")));
    auto fromWindow = reinterpret_cast<ObjectFromWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(oleacc(), "AccessibleObjectFromWindow")));
    if (!hwnd || !children || !fromWindow) {
        std::printf("no window or no oleacc\n");
        return 1;
    }
    const int rounds = 50;
    int objects = 0;

    const double throughWindow = perObject(
        [&] {
            // The request for the root is made anew in each round, so its cost is part of the time
            // and is spread over the objects. A failed request counts as one object, which keeps
            // the division in perObject valid.
            IAccessible* root = nullptr;
            if (FAILED(fromWindow(hwnd, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&root))))
                return 1;
            const int n = visit(root, children);
            root->Release();
            return n;
        },
        rounds, &objects);
    // Kept aside because the later measurements overwrite objects with their own counts.
    const int windowObjects = objects;

    const double direct = perObject(
        [&] {
            // Skips the window's object request, so the difference from the figure above is what
            // that request adds. The wrapper's reference can go as soon as root holds its own.
            IDispatch* dispatch = LuAccessibleDispatch::wrap(accessibleFor(&window));
            IAccessible* root = nullptr;
            dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&root));
            dispatch->Release();
            const int n = visit(root, children);
            root->Release();
            return n;
        },
        rounds, &objects);

    // The other process's figure comes in its report; this thread answers its calls meanwhile.
    double otherProcess = -1;
    // Negative means that no figure was obtained; the report below tests otherProcess for this.
    double oneCall = -1;
    {
        AccessibleClientRun client;
        AccessibleClientRun::Options options;
        options.window = hwnd;
        options.walks = rounds;
        options.timeoutMs = 0;
        if (client.start(options) && client.waitUntilReady(60000)) {
            const std::string report = client.finish(nullptr);
            const size_t at = report.find("walk: ");
            // Steps over the six characters of the label, and atof stops at the first character
            // after the number. The report's microseconds become seconds like the other figures:
            // "walk: 12.5" gives 0.0000125.
            if (at != std::string::npos)
                otherProcess = std::atof(report.c_str() + at + 6) * 1e-6;
            const size_t call = report.find("one call: ");
            if (call != std::string::npos)
                oneCall = std::atof(report.c_str() + call + 10) * 1e-6;
        }
    }

    // From here objects holds the number of items, which the baseline line prints; it may differ
    // from the number of accessible objects.
    const double items = perObject([&] { return visitItems(&window); }, rounds, &objects);

    std::printf("accessible tree of the progress window: %d objects\n", windowObjects);
    std::printf("  through the window's object request: %.1f us per object\n", throughWindow * 1e6);
    std::printf("  on the bridge objects directly:      %.1f us per object\n", direct * 1e6);
    // Dividing by the cost of one call shows how many round trips an object takes: 200 us per
    // object at 50 us a call is 4 calls' worth.
    if (otherProcess >= 0)
        std::printf("  from another process (the tests' screen reader): %.1f us per object, %.1f calls' worth\n"
                    "    (one call there and back: %.1f us)\n",
                    otherProcess * 1e6, otherProcess / oneCall, oneCall * 1e6);
    else
        std::printf("  from another process: the client did not run (%ls)\n", AccessibleClientRun::program().c_str());
    std::printf("  items read directly (baseline):      %.2f us per item (%d items)\n", items * 1e6, objects);
    // Only the walk through the window is held to the target, 1e-3 seconds being 1000 us. A miss
    // is printed but leaves the exit code at 0; 1 is returned only when the window or the oleacc
    // functions are missing.
    std::printf("  ratio request / baseline %.0fx, direct / baseline %.0fx; target under 1000 us per object: %s\n",
                throughWindow / items, direct / items, throughWindow < 1e-3 ? "met" : "missed");
    CoUninitialize();
    return 0;
}
