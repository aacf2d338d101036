/*
 * Turns a document's after-change checks into LuTextEditEvent messages for one widget, with both
 * checks going through notify().
 */
#include "gui/text/LuEditEventListener.h"

#include "gui/core/LuWidgetEvent.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"

LU_DEFINE_CLASS(LuEditEventListener, LuDocumentValidater, "EELR")

LuEditEventListener::LuEditEventListener(LuGraphicsItem* widget) : m_widget(widget)
{
    // A base validater starts disabled and without operations, so asks() would stay false without
    // these calls.
    setEnabled(true);
    setOperations(Insertions | Removals);
    setPhases(AfterChange);
}

LuEditEventListener::~LuEditEventListener() = default;

bool LuEditEventListener::checkInsert(wchar_t unit, int)
{
    notify(1, unit);
    return true;
}

bool LuEditEventListener::checkRemove(wchar_t unit, int)
{
    notify(2, unit);
    return true;
}

void LuEditEventListener::notify(int changeKind, wchar_t unit)
{
    if (!m_widget || !m_widget->scene())
        return;
    // The event lives on the stack and is gone once this call returns.
    LuTextEditEvent event;
    event.changeKind = changeKind;
    event.character = unit;
    m_widget->scene()->sendEventTo(m_widget, &event);
}
