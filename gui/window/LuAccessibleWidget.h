#pragma once

#include "gui/window/LuAccessibleInterface.h"

#include <vector>

class LuGraphicsItem;
class LuGraphicsView;

// The accessibility interface of an item: texts, role and state from its class and flags,
// screen geometry through the first view of its scene, neighbours among its parent's children.
class LuAccessibleWidget : public LuAccessibleInterface {
public:
    LuAccessibleWidget(LuGraphicsItem* item, int32_t role, const LuString& name);

    // The item still exists and its window, once shown, was not closed since.
    bool isAlive() const override;
    int32_t childCount() const override;
    int32_t indexOfChild(const LuAccessibleInterface* other) const override;
    uint32_t relationWith(int32_t childId, const LuAccessibleInterface* other, int32_t otherChildId) const override;
    int32_t childIndexAt(int32_t x, int32_t y) const override;
    int32_t navigate(uint32_t relation, int32_t entry, Pointer* out) const override;
    LuString text(int32_t kind, int32_t childId) const override;
    LuRect screenRect(int32_t childId) const override;
    int32_t role(int32_t childId) const override;
    uint32_t state(int32_t childId) const override;
    void setValueText(const LuString& text) override;
    int32_t actionCount(int32_t) const override { return 0; }
    LuString actionString(int32_t action, int32_t kind, int32_t childId) const override;
    bool performAction(int32_t action, int32_t childId) override;

    // Visible children that are not frame windows, in child order.
    virtual std::vector<LuGraphicsItem*> accessibleChildren() const;

    // The item, none once it is gone.
    LuGraphicsItem* item() const;

    // A progress value with two decimals and no decimal point: 0.5 reads "50", 0.07 "7".
    static LuString progressText(double value);

protected:
    static void appendVisibleChildren(LuGraphicsItem* parent, std::vector<LuGraphicsItem*>* list);

private:
    int32_t ownRole() const;
    LuString storedName() const;
    LuString valueText() const;
    Pointer parentInterface() const;
    int32_t navigateDirection(uint32_t relation, Pointer* out) const;
    int32_t navigateCovering(uint32_t relation, int32_t entry, Pointer* out) const;
    static LuGraphicsView* firstView(LuGraphicsItem* item);

    int32_t m_storedRole = 0;
    LuString m_storedName;
    LuString m_storedValue;
};
