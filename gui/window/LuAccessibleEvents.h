#pragma once

#include "base/LuString.h"

#include <windows.h>

#include <cstdint>
#include <unordered_map>

class LuGraphicsItem;
class LuGraphicsScene;

// Tells screen readers what changed in one host window: focus moves, names (text items,
// buttons, the title), progress values by at least a hundredth of the range, items shown,
// hidden, enabled or disabled, and the window itself coming up as a dialog. The window's
// items are compared with the last look a short timer tick after something was repainted,
// so no widget needs a hook of its own.
class LuAccessibleEvents {
public:
    // The host window's timer that runs refresh.
    static constexpr UINT_PTR TimerId = 0x4C41;

    // Asks for a refresh on the next timer tick; repeated calls before it make one.
    void schedule(HWND hwnd);
    // The same for the window that shows the item, from code that changes what a reader
    // sees without repainting (the focus taken through the bridge).
    static void scheduleFor(LuGraphicsItem* item);
    // Messages after which the window may read differently: input, focus, text, worker posts.
    static bool mayChange(UINT message);
    // Compares and sends the events; a window not visible only takes the look.
    void refresh(HWND hwnd, LuGraphicsScene* scene);
    // The window was shown: the dialog start, and the look from which later changes count.
    void windowShown(HWND hwnd, LuGraphicsScene* scene);

private:
    struct Look {
        LuString name;
        double progress = 0;
        bool isProgress = false;
        bool visible = false;
        bool enabled = false;
        bool seen = false;
    };

    static Look lookAt(LuGraphicsItem* item);
    static bool insideControl(const LuGraphicsItem* item);
    static void send(DWORD event, HWND hwnd, const LuGraphicsItem* item);

    std::unordered_map<uint32_t, Look> m_looks;
    uint32_t m_focusId = 0;
    bool m_timerPending = false;
};
