#pragma once

#include "gui/window/LuFrameWindow.h"

#include <cstdint>

class LuEvent;
class LuGraphicsItem;
class LuPushButton;
class TavoPromptListener;

// Asks for confirmation; while the product runs from the install folder it comes back on its
// second page with the OK button as Retry.
class TavoPromptWindow : public LuFrameWindow {
    LU_DECLARE_CLASS
public:
    enum Page { ConfirmPage = 0, RunningPage = 1 };

    static constexpr int Width = 356;
    static constexpr int Height = 216;
    static constexpr int RunningPageHeight = 226;

    TavoPromptWindow();
    ~TavoPromptWindow() override = default;

    // Not owned.
    void setListener(TavoPromptListener* listener) { m_listener = listener; }

    int32_t state() const { return m_state; }
    void setState(int32_t state);

    LuPushButton* okButton() const { return m_okButton; }
    LuGraphicsItem* content() const { return m_content; }
    // Whether OK was taken and no answer of its check has come back yet.
    bool isChecking() const { return m_checking; }

    void onOkClicked(LuGraphicsItem* item, LuEvent* event);
    void onCloseClicked(LuGraphicsItem* item, LuEvent* event);
    void onWindowEvent(LuGraphicsItem* item, LuEvent* event);
    void onResize(LuGraphicsItem* item, LuEvent* event);

private:
    TavoPromptListener* m_listener = nullptr;
    LuPushButton* m_okButton = nullptr;
    LuGraphicsItem* m_content = nullptr;
    int32_t m_state = ConfirmPage;
    bool m_checking = false;
};
