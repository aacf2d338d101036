/*
 * Assembles the edit field in its constructor: the theme images for the background states, a child
 * item that holds the text, a listener that its document consults on changes, and the handler that
 * turns input into edits.
 */
#include "gui/text/LuSimpleEdit.h"

#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/text/LuEditEventListener.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEditEventHandler.h"
#include "gui/text/LuTextDocument.h"
#include "gui/text/LuTextLayoutEngine.h"

LU_DEFINE_CLASS(LuSimpleEdit, LuWidgetItem, "SEIT")

LuSimpleEdit::LuSimpleEdit(LuGraphicsItem* parent) : LuWidgetItem(parent)
{
    setObjectName(LuString::fromUtf16(L"SimpleEdit"));
    resize(102, 23);
    setFocusPolicy(11);

    if (LuGraphicsFrameItem* frame = background()) {
        frame->setImageName(StateNormal, LuString::fromUtf16(L"lugui:edit_normal.png"));
        frame->setImageName(StateHover, LuString::fromUtf16(L"lugui:edit_hover.png"));
        frame->setImageName(StateFocus, LuString::fromUtf16(L"lugui:edit_focus.png"));
        frame->setImageName(StatePressed, LuString::fromUtf16(L"lugui:edit_pressdown.png"));
        frame->setImageName(StateDisabled, LuString::fromUtf16(L"lugui:edit_disable.png"));
        frame->setMargins(LuMargins(6, 6, 6, 6));
    }

    m_editText = new LuGraphicsEditText(this);
    if (m_editText) {
        m_editText->setObjectName(LuString::fromUtf16(L"text"));
        m_editText->anchors()->setMargins(2);
        m_editText->anchors()->setFill(this);
        // boundingRect of the layout engine starts from this rectangle, so it is set before
        // anything is measured.
        m_editText->layoutEngine()->setRect(m_editText->rect());
        // The document stores only a raw pointer to the listener; ownership stays with this
        // widget.
        m_listener.reset(new LuEditEventListener(this));
        if (m_listener)
            m_editText->document()->addValidater(m_listener.get());
    }
    setEventHandler(new LuSimpleEditEventHandler(this, background()));
}

// Defined here because deleting the listener through its unique_ptr needs the complete type, which
// the header only declares.
LuSimpleEdit::~LuSimpleEdit() = default;
