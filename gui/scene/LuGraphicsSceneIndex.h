#pragma once

#include "base/LuVariant.h"
#include "gui/core/LuRttiObject.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRectF.h"
#include "gui/scene/LuTransform.h"

#include <vector>

class LuClassRecord;
class LuGraphicsScene;

// Answers which items of a scene lie in a rectangle or at a point. The order argument is
// Ascending (bottom first, painting) or Descending (topmost first, hit testing); the mode asks
// for containment (0, 2) or intersection (1, 3).
class LuGraphicsSceneIndex : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum Order : int { Ascending = 0, Descending = 1 };
    enum Mode : int {
        ContainsShape = 0,
        IntersectsShape = 1,
        ContainsBoundingRect = 2,
        IntersectsBoundingRect = 3,
    };

    explicit LuGraphicsSceneIndex(LuGraphicsScene* scene = nullptr);
    ~LuGraphicsSceneIndex() override;

    virtual std::vector<LuGraphicsItem*> items(const LuRectF& rect, Mode mode, Order order,
                                               const LuTransform& transform = LuTransform());
    virtual std::vector<LuGraphicsItem*> items(const LuPointF& point, Mode mode, Order order,
                                               const LuTransform& transform = LuTransform());
    virtual std::vector<LuGraphicsItem*> items(Order order) = 0;
    virtual std::vector<LuGraphicsItem*> estimateItems(const LuRectF& rect, Order order) = 0;
    virtual std::vector<LuGraphicsItem*> estimateItems(const LuPointF& point, Order order);
    virtual std::vector<LuGraphicsItem*> estimateTopLevelItems(const LuRectF& rect, Order order);
    virtual void clear() = 0;
    virtual void addItem(LuGraphicsItem* item) = 0;
    virtual void removeItem(LuGraphicsItem* item) = 0;
    virtual void deleteItem(LuGraphicsItem* item) = 0;
    virtual void updateSceneRect() {}
    virtual void itemChange(LuGraphicsItem*, LuGraphicsItem::Change, const LuVariant&, const LuVariant&) {}

    LuGraphicsScene* scene() const { return m_scene; }

    // Bottom to top across the whole tree: siblings by (z, insertion index), an ancestor below
    // its descendants.
    static bool stacksBelowGlobally(LuGraphicsItem* a, LuGraphicsItem* b);
    static void sortGlobally(std::vector<LuGraphicsItem*>& items, Order order);

private:
    // The item passes when its scene rectangle and shape meet the query.
    struct PointTest {
        LuRectF rect;
        bool operator()(LuGraphicsItem* item) const;
    };
    struct RectTest {
        LuRectF rect;
        Mode mode;
        bool operator()(LuGraphicsItem* item) const;
    };
    template <typename Test>
    std::vector<LuGraphicsItem*> collect(const Test& test, Order order);
    template <typename Test>
    static void collectFrom(LuGraphicsItem* item, const Test& test, std::vector<LuGraphicsItem*>& out);

    LuGraphicsScene* m_scene = nullptr;
    PointTest m_pointTest;
    RectTest m_rectTest{LuRectF(), IntersectsShape};
};
