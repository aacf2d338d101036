#pragma once

// A real host window showing a scene, for the benchmarks that go through the window: the scene
// with the default scene and view handlers, its view, and the native window the view creates.
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuWindow.h"

#include <windows.h>

struct BenchWindow {
    LuGraphicsScene scene;
    LuGraphicsView view;

    BenchWindow()
    {
        scene.setFlag(LuGraphicsScene::OwnsItems);
        scene.setEventHandler(new LuDefaultSceneEventHandler);
        view.setEventHandler(new LuDefaultViewEventHandler);
    }

    // Shows the view's host window without activating it; true when it exists.
    bool show(int width, int height)
    {
        view.setScene(&scene);
        view.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(40, 40, width, height));
        return hwnd() != nullptr;
    }

    HWND hwnd() const { return view.host() ? view.host()->nativeHandle() : nullptr; }

    // Dispatches this thread's messages for the given time.
    static void pump(int milliseconds)
    {
        const ULONGLONG end = GetTickCount64() + ULONGLONG(milliseconds);
        while (GetTickCount64() < end) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
};
