/*
 * Gives each widget its common parts, a background frame that fills it and the event handler that
 * drives that frame. The widget's state and its focus neighbours are not stored: state() reads the
 * frame's bits and the focus chain is collected from the scene on each request.
 */
#include "gui/widgets/LuWidgetItem.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/widgets/LuWidgetEventHandler.h"

#include <algorithm>
#include <vector>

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
    // The handler is handed the background's pointer, so the frame has to be created first.
    setEventHandler(new LuWidgetEventHandler(this, m_background));
    setFlag(ItemIsWidget);
}

LuWidgetItem::~LuWidgetItem() = default;

namespace {

void collectWidgets(LuGraphicsItem* item, std::vector<LuGraphicsItem*>& widgets)
{
    if (item->testFlag(LuGraphicsItem::ItemIsWidget))
        widgets.push_back(item);
    // Children of plain items are searched as well, so a widget nested in a non-widget is still
    // part of the ring.
    for (LuGraphicsItem* child : std::vector<LuGraphicsItem*>(item->childItems()))
        collectWidgets(child, widgets);
}

} // namespace

LuGraphicsItem* LuWidgetItem::nextInFocusChain()
{
    return neighbourInFocusChain(true);
}

LuGraphicsItem* LuWidgetItem::previousInFocusChain()
{
    return neighbourInFocusChain(false);
}

LuGraphicsItem* LuWidgetItem::neighbourInFocusChain(bool next)
{
    // A widget outside any scene is its own neighbour, as is one that the walk does not find.
    if (!scene())
        return this;
    std::vector<LuGraphicsItem*> widgets;
    for (LuGraphicsItem* top : scene()->topLevelItems(LuGraphicsSceneIndex::Ascending))
        collectWidgets(top, widgets);
    auto it = std::find(widgets.begin(), widgets.end(), this);
    if (it == widgets.end())
        return this;
    const size_t count = widgets.size();
    const size_t index = size_t(it - widgets.begin());
    // Going back adds count - 1 instead of subtracting 1, which would wrap the unsigned index.
    // With 5 widgets, back from 0 gives (0 + 4) % 5 = 4, and forward from 4 gives 0.
    return widgets[(index + (next ? 1 : count - 1)) % count];
}

LuEventSignalDispatch* LuWidgetItem::eventSignals()
{
    auto* handler = objectCast<LuWidgetEventHandler>(eventHandler());
    return handler ? handler->eventSignals() : nullptr;
}

LuWidgetItem::WidgetState LuWidgetItem::state() const
{
    if (!m_background)
        return StateNormal;
    // Several bits can be set at once and the first match wins: pressed and hovered together give
    // StatePressed.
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
