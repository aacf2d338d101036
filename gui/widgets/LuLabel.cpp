/*
 * Centres a text item in a widget that takes its size from the text, and switches off the widget's
 * own focus, hover and mouse handling.
 */
#include "gui/widgets/LuLabel.h"

#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"

LU_DEFINE_CLASS(LuLabel, LuWidgetItem, "LAEL")

LuLabel::LuLabel(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuWidgetItem(parent, scene)
{
    setFlag(ItemIsFocusable | ItemAcceptsHoverEvents | ItemStopsClickFocusPropagation | ItemStopsEventPropagation,
            false);
    setFocusPolicy(0);
    setAcceptedMouseButtons(0);
    setObjectName(LuString::fromUtf16(L"label"));

    m_text = new LuGraphicsSimpleTextItem(this);
    if (m_text) {
        m_text->setObjectName(LuString::fromUtf16(L"text"));
        m_text->anchors()->setCenterIn(this);
    }
}

LuLabel::~LuLabel() = default;

LuString LuLabel::text() const
{
    return m_text ? m_text->text() : LuString();
}

void LuLabel::setText(const LuString& text)
{
    if (!m_text)
        return;
    m_text->setText(text);
    fitToText();
}

// Runs only from setText, so a font changed through textItem() counts from the next setText on.
// Margins are stored left, top, right, bottom: text of 40x12 with margins of 2 gives a label of
// 44x16.
void LuLabel::fitToText()
{
    const LuRectF bounds = m_text->boundingRect();
    setRect(LuRectF(0, 0, bounds.width + m_margins[0] + m_margins[2], bounds.height + m_margins[1] + m_margins[3]));
}
