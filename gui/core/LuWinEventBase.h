#pragma once

#include "gui/core/LuSceneEvent.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRect.h"

#include <windows.h>

#include <cstdint>

// Events of the host window. They go to the scene's frame window (role 6).
class LuWinEventBase : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
};

// Delivered down from the frame window to its visible descendants.
class LuResizeEvent : public LuWinEventBase {
    LU_DECLARE_CLASS
public:
    enum SizeType : int32_t {
        Restored = 0,
        Minimized = 1,
        Maximized = 2,
        OtherRestored = 3,
        OtherMaximized = 4,
    };

    LuResizeEvent() { flags |= DeliverDown; }

    bool canDeliverTo(LuGraphicsItem* item) override;

    HWND hwnd = nullptr;
    int32_t sizeType = Restored;
    LuPointF windowSize;
    LuPointF clientSize;
    LuRect windowRect;
};

class LuMoveEvent : public LuWinEventBase {
    LU_DECLARE_CLASS
public:
    // Left and top from the message, width and height of the outer rectangle.
    LuRect windowRect;
};

class LuWinOnShowEvent : public LuWinEventBase {
    LU_DECLARE_CLASS
public:
    HWND hwnd = nullptr;
    LuWeakRef window;
    int32_t shown = 1;
};

class LuWinEvent : public LuWinEventBase {
    LU_DECLARE_CLASS
public:
    HWND hwnd = nullptr;
};

// The native hit test, answered in result. Mapped like a mouse event and aimed at the topmost
// widget under the cursor.
class LuNcHitTestEvent : public LuWinEvent {
    LU_DECLARE_CLASS
public:
    void prepareForView(LuGraphicsView* view) override;
    void prepareForItem(LuGraphicsItem* item) override;
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    bool canDeliverTo(LuGraphicsItem* item) override;

    LuRect windowRect;
    LuPoint screenPos;
    LuPoint windowPos;
    LuPoint viewPos;
    LuPoint scenePos;
    LuPoint itemPos;
    int32_t result = HTCLIENT;
    uint8_t targetResolved = 0;
};

class LuWinCommandEventBase : public LuWinEventBase {
    LU_DECLARE_CLASS
public:
    int32_t wParam = 0;
    int32_t lParam = 0;
    int32_t result = 1;
};

class LuWinCommandEvent : public LuWinCommandEventBase {
    LU_DECLARE_CLASS
};

class LuWinSysCommandEvent : public LuWinCommandEventBase {
    LU_DECLARE_CLASS
};

// Any message from WM_USER up, before other handling.
class LuWindowEvent : public LuWinEventBase {
    LU_DECLARE_CLASS
public:
    HWND hwnd = nullptr;
    uint32_t message = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
    int32_t result = 0;
};
