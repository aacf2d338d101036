#include "gui/widgets/LuWidgetItem.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/widgets/LuWidgetEventHandler.h"

LU_DEFINE_CLASS(LuWidgetItem, LuGraphicsItem, "WTIM")

LuWidgetItem::LuWidgetItem(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuGraphicsItem(parent, scene)
{
    setFlag(ItemIsFocusable | ItemAcceptsHoverEvents | ItemStopsClickFocusPropagation | ItemStopsEventPropagation
            | ItemContainsChildrenInShape | ItemHasNoContents);
    setFocusPolicy(ClickFocus);
    setAcceptedMouseButtons(LuMouseEvent::LeftButton);

    m_background = new LuGraphicsFrameItem(this);
    if (m_background) {
        m_background->setObjectName(LuString::fromUtf16(L"background"));
        m_background->anchors()->setFill(this);
    }
    setEventHandler(new LuWidgetEventHandler(this, m_background));
    setFlag(ItemIsWidget);
}

LuWidgetItem::~LuWidgetItem() = default;

LuEventSignalDispatch* LuWidgetItem::eventSignals()
{
    auto* handler = objectCast<LuWidgetEventHandler>(eventHandler());
    return handler ? handler->eventSignals() : nullptr;
}

LuWidgetItem::WidgetState LuWidgetItem::state() const
{
    if (!m_background)
        return StateNormal;
    const uint8_t bits = m_background->frameFlags();
    if (bits & LuGraphicsFrameItem::Disabled)
        return StateDisabled;
    if (bits & LuGraphicsFrameItem::Pressed)
        return StatePressed;
    if (bits & LuGraphicsFrameItem::Focused)
        return StateFocus;
    if (bits & LuGraphicsFrameItem::Hovered)
        return StateHover;
    return StateNormal;
}
