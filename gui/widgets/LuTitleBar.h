#pragma once

#include "gui/core/LuWeakRef.h"
#include "gui/widgets/LuWidgetItem.h"

class LuFrameWindow;
class LuImageWidget;
class LuLabel;
class LuPushButton;
class LuRowPositioner;

// The caption strip of a skinned frame window: icon, title and a row of window buttons at the
// top right. It attaches to the frame window it is placed in, takes its title and turns
// button clicks into window commands; presses on the bar, icon and caption drag the window.
class LuTitleBar : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    static constexpr double kHeight = 50;

    // With a window the bar is its child and attaches at once.
    explicit LuTitleBar(LuFrameWindow* window = nullptr);
    ~LuTitleBar() override;

    LuFrameWindow* window() const;
    // Builds the buttons the window has (minimise, restore and maximise only when it is
    // resizable; close always), takes its title and spans its top edge.
    void setWindow(LuFrameWindow* window);

    LuLabel* caption() const { return m_caption; }
    LuImageWidget* icon() const { return m_icon; }
    LuRowPositioner* buttonList() const { return m_buttonList; }
    LuPushButton* closeButton() const { return m_closeButton; }
    LuPushButton* maximizeButton() const { return m_maximizeButton; }
    LuPushButton* minimizeButton() const { return m_minimizeButton; }
    LuPushButton* restoreButton() const { return m_restoreButton; }

    // Placed into a frame window, the bar attaches to it.
    void itemChanged(int change, const LuVariant& newValue, const LuVariant& oldValue) override;

private:
    LuPushButton* makeButton(const wchar_t* name, const wchar_t* image);

    LuLabel* m_caption = nullptr;
    LuImageWidget* m_icon = nullptr;
    LuRowPositioner* m_buttonList = nullptr;
    LuPushButton* m_closeButton = nullptr;
    LuPushButton* m_maximizeButton = nullptr;
    LuPushButton* m_minimizeButton = nullptr;
    LuPushButton* m_restoreButton = nullptr;
    // Weak: a window that is not the bar's parent may die first.
    LuWeakRef m_window;
};
