#pragma once

#include "gui/scene/LuGraphicsSceneIndex.h"

// The index every scene uses: one list of all items, sorted on demand; rectangles are not used
// to narrow the search.
class LuGraphicsSceneLinearIndex : public LuGraphicsSceneIndex {
    LU_DECLARE_CLASS
public:
    explicit LuGraphicsSceneLinearIndex(LuGraphicsScene* scene = nullptr);

    using LuGraphicsSceneIndex::estimateItems;
    using LuGraphicsSceneIndex::items;
    std::vector<LuGraphicsItem*> items(Order order) override;
    std::vector<LuGraphicsItem*> estimateItems(const LuRectF& rect, Order order) override;
    void clear() override;
    void addItem(LuGraphicsItem* item) override;
    void removeItem(LuGraphicsItem* item) override;
    void deleteItem(LuGraphicsItem* item) override;

    // Every item of the scene in order of addition.
    const std::vector<LuGraphicsItem*>& allItems() const { return m_items; }

private:
    std::vector<LuGraphicsItem*> m_items;
};
