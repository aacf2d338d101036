/*
 * Declares a fixed-size window that starts in the Working state, holds its timer by value and
 * keeps raw pointers to the items it shows. The tick handler takes no arguments, while the window,
 * resize, click and system-command handlers share one item-and-event signature. Accessors expose
 * the state and the items without changing them; only timer() hands out a reference that lets the
 * caller alter a member.
 */
#pragma once

#include "gui/core/LuTimer.h"
#include "gui/window/LuFrameWindow.h"

class LuEvent;
class LuGraphicsItem;
class LuGraphicsPixmapItem;
class LuGraphicsSimpleTextItem;
class LuProgressBar;
class LuPushButton;

// The window of the deleting run: the bar creeps on a timer and follows the cleaner's progress
// messages; the finished message (or the cleaner ending without it) makes the window closable.
class TavoMainWindow : public LuFrameWindow {
    LU_DECLARE_CLASS
public:
    enum State { Working = 0, Finished = 1, NotCompleted = 2 };

    static constexpr int Width = 538;
    static constexpr int Height = 342;
    static constexpr int TickMs = 300;
    // One step per tick adds up to 1.0 after 100 ticks, which at 300 ms each is 30 seconds.
    static constexpr double TickStep = 0.01;

    TavoMainWindow();
    ~TavoMainWindow() override;

    State state() const { return m_state; }
    LuTimer& timer() { return m_timer; }
    LuPushButton* closeButton() const { return m_closeButton; }
    LuPushButton* sureButton() const { return m_sureButton; }
    LuGraphicsSimpleTextItem* statusText() const { return m_statusText; }
    LuProgressBar* progressBar() const { return m_progressBar; }
    LuGraphicsPixmapItem* backgroundPicture() const { return m_background; }

    void onTick();
    void onWindowEvent(LuGraphicsItem* item, LuEvent* event);
    void onResize(LuGraphicsItem* item, LuEvent* event);
    void onCloseClicked(LuGraphicsItem* item, LuEvent* event);
    void onSysCommand(LuGraphicsItem* item, LuEvent* event);

private:
    void finish(bool folderLeft);
    void endWithoutFinish();
    void showClosable(const wchar_t* status);

    LuTimer m_timer;
    // The pointers start null and the accessors return them as they are, so callers must allow for
    // null.
    LuPushButton* m_closeButton = nullptr;
    LuPushButton* m_sureButton = nullptr;
    LuGraphicsSimpleTextItem* m_statusText = nullptr;
    LuProgressBar* m_progressBar = nullptr;
    LuGraphicsPixmapItem* m_background = nullptr;
    State m_state = Working;
};
