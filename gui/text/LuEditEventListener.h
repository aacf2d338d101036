#pragma once

#include "gui/text/LuDocumentValidater.h"

class LuGraphicsItem;

// Tells an edit widget, after the fact, about every unit its document inserted (change kind 1)
// or removed (2), as a LuTextEditEvent sent to the widget. Vetoes nothing.
class LuEditEventListener : public LuDocumentValidater {
    LU_DECLARE_CLASS
public:
    explicit LuEditEventListener(LuGraphicsItem* widget = nullptr);
    ~LuEditEventListener() override;

    LuGraphicsItem* widget() const { return m_widget; }

    bool checkInsert(wchar_t unit, int position) override;
    bool checkRemove(wchar_t unit, int position) override;

private:
    void notify(int changeKind, wchar_t unit);

    LuGraphicsItem* m_widget = nullptr;
};
