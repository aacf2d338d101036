#include "tests/gallery/Gallery.h"

#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuColumnPositioner.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuRowPositioner.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"
#include "gui/widgets/LuCheckBox.h"
#include "gui/widgets/LuImageWidget.h"
#include "gui/widgets/LuLabel.h"
#include "gui/widgets/LuMessageBox.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuScrollArea.h"
#include "gui/widgets/LuScrollBar.h"
#include "gui/widgets/LuTitleBar.h"
#include "gui/window/LuFrameWindow.h"

#include <windows.h>

#include <string>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

LuLabel* label(LuGraphicsItem* parent, const wchar_t* s, int pointSize = 0)
{
    auto* item = new LuLabel(parent);
    if (pointSize > 0)
        item->textItem()->setPointSize(pointSize);
    item->setText(text(s));
    return item;
}

} // namespace

Gallery::Gallery()
{
    // The progress chunk is the uninstaller's picture.
    registerAppPack();
    LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
    m_window = new LuFrameWindow;
    m_window->setTitle(text(kTitle));
    m_window->setAttribute(LuFrameWindow::Resizable);
    m_window->setBackgroundColor(LuColor(236, 240, 244, 255));
    m_window->setCentreOnShow(false);
    m_window->setGeometry(20, 20, kWidth, kHeight);
    new LuTitleBar(m_window);
    addButtons();
    addProgressAndLabels();
    addPictures();
    addRowAndColumn();
    addScrollArea();
    addEditFields();
    addMessageBox();
}

Gallery::~Gallery()
{
    delete m_window;
}

LuFrameWindow* Gallery::window() const
{
    return m_window;
}

void Gallery::show()
{
    m_window->show(SW_SHOW);
}

// A column of the push button and check box states.
void Gallery::addButtons()
{
    auto* column = new LuColumnPositioner(m_window);
    column->setObjectName(text(L"buttonColumn"));
    column->setSpacing(10);
    column->setPos(20, 70);
    label(column, L"Buttons and check boxes");

    auto* normal = new LuPushButton(column);
    normal->setText(text(L"Normal"));
    auto* disabled = new LuPushButton(column);
    disabled->setText(text(L"Disabled"));
    disabled->setEnabled(false);
    auto* pressed = new LuPushButton(column);
    pressed->setText(text(L"Pressed"));
    pressed->background()->setPressed(true);
    pressed->shiftContent(1, 1);

    const struct {
        const wchar_t* name;
        bool checked;
        bool enabled;
    } boxes[] = {{L"Unchecked", false, true}, {L"Checked", true, true}, {L"Disabled, checked", true, false}};
    for (const auto& b : boxes) {
        auto* box = new LuCheckBox(column);
        box->setText(text(b.name));
        box->setChecked(b.checked);
        if (!b.enabled)
            box->setEnabled(false);
    }
}

void Gallery::addProgressAndLabels()
{
    auto* column = new LuColumnPositioner(m_window);
    column->setObjectName(text(L"progressColumn"));
    column->setSpacing(8);
    column->setPos(330, 70);
    label(column, L"Progress bars and labels");
    for (double value : {0.0, 0.35, 1.0}) {
        auto* bar = new LuProgressBar(column);
        bar->resize(220, 22);
        bar->setChunkImage(text(L"uninstall:progressbar.png"));
        bar->setValue(value);
    }
    label(column, L"A plain label");
    // Clear of the message box's panel.
    LuLabel* large = label(m_window, L"A large label", 18);
    large->textItem()->setColor(LuColor(30, 90, 160, 255));
    large->setPos(20, 340);
}

void Gallery::addPictures()
{
    auto* row = new LuRowPositioner(m_window);
    row->setObjectName(text(L"imageRow"));
    row->setSpacing(12);
    row->setPos(20, 450);
    for (const wchar_t* name : {L"lugui:head.png", L"lugui:icon.png", L"lugui:icon_notice.png"}) {
        auto* image = new LuImageWidget(row);
        image->setImage(text(name));
    }
    label(row, L"Image widgets in a row");
}

// A row with a hidden member (its gap closed) and a column of coloured blocks.
void Gallery::addRowAndColumn()
{
    auto* row = new LuRowPositioner(m_window);
    row->setObjectName(text(L"colourRow"));
    row->setSpacing(6);
    row->setPos(20, 540);
    const LuColor colours[] = {LuColor(220, 80, 60, 255), LuColor(240, 180, 40, 255), LuColor(80, 170, 90, 255),
                               LuColor(60, 120, 210, 255), LuColor(150, 90, 200, 255)};
    int index = 0;
    for (const LuColor& colour : colours) {
        auto* block = new LuGraphicsRectItem(row, nullptr, colour);
        block->resize(40, 30 + 6 * index);
        block->setVisible(index != 2);
        ++index;
    }

    auto* column = new LuColumnPositioner(m_window);
    column->setObjectName(text(L"colourColumn"));
    column->setSpacing(4);
    column->setPos(330, 450);
    label(column, L"A column");
    for (int i = 0; i < 4; ++i) {
        auto* block = new LuGraphicsRectItem(column, nullptr, colours[4 - i]);
        block->resize(60 + 30 * i, 18);
    }
}

void Gallery::addScrollArea()
{
    label(m_window, L"A scroll area")->setPos(700, 70);
    m_scrollArea = new LuScrollArea(m_window);
    m_scrollArea->setGeometry(LuRectF(700, 100, 250, 320));
    auto* content = new LuColumnPositioner();
    content->setSpacing(6);
    content->anchors()->setLeftMargin(10);
    content->anchors()->setTopMargin(8);
    content->anchors()->setBottomMargin(8);
    for (int line = 1; line <= 40; ++line) {
        const std::wstring s = L"Line " + std::to_wstring(line) + L" of a long content";
        label(content, s.c_str());
    }
    m_scrollArea->setContentItem(content);
    if (LuScrollBar* bar = m_scrollArea->verticalBar())
        bar->setValue(0.25);
}

// Empty, with text and a selection, disabled.
void Gallery::addEditFields()
{
    auto* column = new LuColumnPositioner(m_window);
    column->setObjectName(text(L"editColumn"));
    column->setSpacing(8);
    column->setPos(700, 450);
    label(column, L"Edit fields");
    auto field = [column](const wchar_t* content) {
        auto* edit = new LuSimpleEdit(column);
        edit->setWidth(220);
        if (content)
            edit->editText()->document()->insertText(text(content), -1);
        return edit;
    };
    field(nullptr);
    LuTextDocument* selected = field(L"Velora \x5378\x8F7D text")->editText()->document();
    selected->anchor().setPosition(7);
    selected->cursor().setPosition(9);
    field(L"Disabled")->setEnabled(false);
}

void Gallery::addMessageBox()
{
    m_messageBox = new LuMessageBox(m_window);
    // The box leaves its panel bare; an owner gives it a face.
    m_messageBox->panelBackground()->setImageName(text(L"lugui:edit_normal.png"));
    m_messageBox->panelBackground()->setMargins(LuMargins(6, 6, 6, 6));
    m_messageBox->titleIcon()->setImageName(text(L"lugui:icon.png"));
    m_messageBox->titleText()->setText(text(L"Message box"));
    m_messageBox->messageIcon()->setImageName(text(L"lugui:icon_notice.png"));
    m_messageBox->messageText()->setText(text(L"A message over the window."));
    m_messageBox->setVisible(true);
}
