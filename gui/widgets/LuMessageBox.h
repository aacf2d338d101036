#pragma once

#include "gui/widgets/LuWidgetItem.h"

#include <cstdint>

class LuGraphicsMarginsPixmapItem;
class LuGraphicsPixmapItem;
class LuGraphicsSimpleTextItem;
class LuPushButton;
class LuRowPositioner;

// An in-window modal box: a transparent overlay over its parent with a 340x200 panel holding
// a title row with a close button, an icon and a message, and "OK" and "Cancle" buttons. A
// button click hides the box, reports the button in a LuMessageBoxEvent on the box's event
// signals and deletes the box later. A click on the overlay flashes the panel's border.
class LuMessageBox : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    static constexpr int kFlashEnd = 30;
    static constexpr int kFlashDurationMs = 1000;

    // Starts hidden; the owner shows it.
    explicit LuMessageBox(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuMessageBox() override;

    int32_t flash() const { return m_flash; }
    // The border shows on even values (negative ones too) and hides on odd ones.
    void setFlash(int32_t value);

    // "flash" is found in the box's own table before the item's.
    void setProperty(const LuString& name, const LuVariant& value) override;
    LuVariant property(const LuString& name) const override;
    bool hasProperty(const LuString& name) const override;
    void ensurePropertiesRegistered() override;
    static bool registerProperties();

    // The parts an owner fills in (title, icons, message); all owned through the item tree.
    LuWidgetItem* panel() const { return m_panel; }
    LuGraphicsMarginsPixmapItem* panelBackground() const { return m_panelBackground; }
    LuGraphicsMarginsPixmapItem* border() const { return m_border; }
    LuGraphicsPixmapItem* titleIcon() const { return m_titleIcon; }
    LuGraphicsSimpleTextItem* titleText() const { return m_titleText; }
    LuRowPositioner* contentRow() const { return m_contentRow; }
    LuGraphicsPixmapItem* messageIcon() const { return m_messageIcon; }
    LuGraphicsSimpleTextItem* messageText() const { return m_messageText; }
    LuPushButton* closeButton() const { return m_closeButton; }
    LuPushButton* okButton() const { return m_okButton; }
    LuPushButton* cancelButton() const { return m_cancelButton; }

private:
    void buildPanel();
    LuPushButton* makeButton(LuGraphicsItem* row, const wchar_t* name, const wchar_t* accessibleName);

    LuGraphicsMarginsPixmapItem* m_panelBackground = nullptr;
    LuWidgetItem* m_panel = nullptr;
    LuGraphicsMarginsPixmapItem* m_border = nullptr;
    LuGraphicsPixmapItem* m_titleIcon = nullptr;
    LuGraphicsSimpleTextItem* m_titleText = nullptr;
    LuRowPositioner* m_contentRow = nullptr;
    LuGraphicsPixmapItem* m_messageIcon = nullptr;
    LuGraphicsSimpleTextItem* m_messageText = nullptr;
    LuPushButton* m_closeButton = nullptr;
    LuPushButton* m_okButton = nullptr;
    LuPushButton* m_cancelButton = nullptr;
    int32_t m_flash = 0;
};

// "flash" is registered before main in every translation unit that sees the box.
static const bool s_luMessageBoxPropertiesRegistered = LuMessageBox::registerProperties();
