/*
 * Checks the life of the application object: what it publishes, when its loop ends, and in which
 * order windows and GDI+ go away. Most tests put the application in a scope of its own, so that
 * the state after its destructor can be checked as well. The loop tests start a timer before run,
 * whose callback acts from inside the loop. The thread's queue is shared by all tests, so a quit
 * message has to be consumed before the next run.
 */
#include "WindowTestSupport.h"

#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/window/LuPlatformModule.h"

namespace {

bool quitPosted(int* code = nullptr)
{
    MSG msg = {};
    // The filter lets only WM_QUIT through, and PM_REMOVE takes it out, so the same quit is
    // reported once. Without a quit message the code is left unchanged.
    if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    if (code)
        *code = int(msg.wParam);
    return true;
}

TEST(LuApplicationTest, PublishesItselfAndTheExecutableFolder)
{
    EXPECT_EQ(LuApplication::instance(), nullptr);
    {
        LuApplication app;
        EXPECT_EQ(LuApplication::instance(), &app);
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder(path);
        // Cuts the path before its last separator, the same result dirPathOf is expected to give.
        folder.resize(folder.find_last_of(L"\\/"));
        EXPECT_EQ(app.applicationDirPath(), LuString::fromUtf16(folder.c_str()));
        EXPECT_EQ(LuPlatformModule::instance().mainThreadId(), GetCurrentThreadId());
        EXPECT_EQ(LuPlatformModule::instance().moduleInstance(), GetModuleHandleW(nullptr));
    }
    EXPECT_EQ(LuApplication::instance(), nullptr);
}

TEST(LuApplicationTest, DirectoryIsEverythingBeforeTheLastSeparator)
{
    // Both kinds of separator count, even mixed: in C:/a\b/c.exe the last one is the slash after
    // b. A path without a separator comes back whole.
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Program Files\\Velora\\uninstall.exe", L"C:\\Program Files\\Velora"},
        {L"C:/a\\b/c.exe", L"C:/a\\b"},
        {L"uninstall.exe", L"uninstall.exe"},
        {L"\\x", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LuApplication::dirPathOf(LuString::fromUtf16(c.path)), LuString::fromUtf16(c.folder)) << c.path;
}

TEST(LuApplicationTest, RunWithoutAWindowReturnsAtOnce)
{
    // With no window there is nothing that could end a loop, so run has to return 0 without
    // waiting, and leave no quit message behind.
    LuApplication app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(quitPosted());
}

// A run that never shows a window never starts GDI+; the first window does, and the
// application shuts it down.
TEST(LuApplicationTest, GraphicsStartWithTheFirstWindow)
{
    {
        LuApplication app;
        EXPECT_FALSE(LuGdiplus::isRunning());
        // Declared after the application and so destroyed before it. Constructing a window does
        // not start GDI+ yet; showing it does.
        LuWindow window;
        EXPECT_FALSE(LuGdiplus::isRunning());
        window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(0, 0, 50, 50));
        EXPECT_TRUE(LuGdiplus::isRunning());
    }
    EXPECT_FALSE(LuGdiplus::isRunning());
}

TEST(LuApplicationTest, OnlyTheLastWindowPostsQuit)
{
    LuApplication app;
    LuWindow first;
    LuWindow second;
    first.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(0, 0, 50, 50));
    second.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(60, 0, 50, 50));
    drainMessages();
    EXPECT_EQ(app.windows().size(), 2u);
    first.destroy();
    EXPECT_FALSE(quitPosted());
    second.destroy();
    // Starts at -1 so that a 0 read afterwards must have come from the quit message.
    int code = -1;
    EXPECT_TRUE(quitPosted(&code));
    EXPECT_EQ(code, 0);
}

// What a timer callback does inside the running loop.
void (*s_duringLoop)() = nullptr;

void CALLBACK onLoopTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed, so this one ends itself first and the action runs once.
    // The id is the one SetTimer made up, as the timer belongs to no window.
    KillTimer(nullptr, id);
    if (s_duringLoop)
        s_duringLoop();
}

// The action in the table below cannot capture the test's local window, so it finds it here.
LuWindow* s_window = nullptr;

TEST(LuApplicationTest, RunEndsWithTheQuitCodeOrTheLastWindow)
{
    const struct {
        const char* name;
        void (*action)();
        int exitCode;
    } cases[] = {
        {"quit with a code", [] { LuApplication::instance()->quit(7); }, 7},
        {"last window destroyed", [] { s_window->destroy(); }, 0},
    };
    for (const auto& c : cases) {
        LuApplication app;
        LuWindow window;
        s_window = &window;
        window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(0, 0, 50, 50));
        s_duringLoop = c.action;
        // The timer message waits in this thread's queue until run dispatches it, which puts the
        // action inside the loop.
        ASSERT_NE(SetTimer(nullptr, 0, 10, onLoopTimer), 0u);
        EXPECT_EQ(app.run(), c.exitCode) << c.name;
        EXPECT_EQ(LuPlatformModule::instance().messageLoop(), nullptr) << c.name << ": the loop has left the table";
        // After quit(7) the window is still open. It is closed here and a leftover quit message
        // removed, since that would end the next case's run at once.
        window.destroy();
        drainMessages();
        quitPosted();
    }
    s_window = nullptr;
}

struct DestroyWatcher : LuSlotTarget {
    void onDestroyed()
    {
        ++destroyed;
        // Samples GDI+ at the moment of the signal, which is how the test learns which of the two
        // went first.
        gdiplusRunning = LuGdiplus::isRunning();
    }
    int destroyed = 0;
    bool gdiplusRunning = false;
};

TEST(LuApplicationTest, DestroyingTheApplicationDestroysOpenWindowsFirst)
{
    // Declared outside the application's scope, so the object outlives it and can be asked
    // afterwards whether its native window is gone.
    LuWindow window;
    DestroyWatcher watcher;
    window.destroyed.connect(&watcher, &DestroyWatcher::onDestroyed);
    HWND hwnd = nullptr;
    {
        LuApplication app;
        window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(0, 0, 50, 50));
        hwnd = window.nativeHandle();
        ASSERT_TRUE(IsWindow(hwnd));
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(watcher.destroyed, 1);
    EXPECT_TRUE(watcher.gdiplusRunning) << "the window went before GDI+";
    EXPECT_FALSE(LuGdiplus::isRunning());
    EXPECT_FALSE(window.hasNativeWindow());
}

} // namespace
