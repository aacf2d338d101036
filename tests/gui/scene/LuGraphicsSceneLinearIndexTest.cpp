/*
 * Checks the scene's linear index: the order in which it keeps items, the stacking order the scene
 * derives from it, and its rectangle and point queries. Items are made through a small helper and
 * belong to the fixture's scene, which deletes those still in it at the end.
 */
#include "gui/scene/LuGraphicsSceneLinearIndex.h"

#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Items = std::vector<LuGraphicsItem*>;

// Only a root item is handed the scene; a child gets null there and reaches the scene through its
// parent.
LuGraphicsItem* item(LuGraphicsScene* scene, LuGraphicsItem* parent, const LuRectF& geometry, double z = 0)
{
    auto* it = new LuGraphicsItem(parent, parent ? nullptr : scene);
    it->setGeometry(geometry);
    it->setZValue(z);
    return it;
}

class LuGraphicsSceneLinearIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.reset(new LuGraphicsScene());
        scene->setFlag(LuGraphicsScene::OwnsItems);
    }
    std::unique_ptr<LuGraphicsScene> scene;
};

TEST_F(LuGraphicsSceneLinearIndexTest, AllItemsInGlobalStackingOrder)
{
    // a (z 1) above b; b's child c above b; a's child d above a even with a lower z.
    LuGraphicsItem* b = item(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    LuGraphicsItem* a = item(scene.get(), nullptr, LuRectF(0, 0, 10, 10), 1);
    LuGraphicsItem* c = item(scene.get(), b, LuRectF(0, 0, 5, 5), 5);
    LuGraphicsItem* d = item(scene.get(), a, LuRectF(0, 0, 5, 5), -3);
    LuGraphicsItem* e = item(scene.get(), c, LuRectF(0, 0, 2, 2));

    auto* index = objectCast<LuGraphicsSceneLinearIndex>(scene->index());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->allItems(), (Items{b, a, c, d, e})) << "in order of addition";
    // Siblings are ordered by z and a whole subtree stays together: b (z 0) comes first with c and
    // e, then a (z 1) with d. The z of -3 on d counts only among the children of a, so d still
    // follows a.
    EXPECT_EQ(scene->items(LuGraphicsSceneIndex::Ascending), (Items{b, c, e, a, d}));
    EXPECT_EQ(scene->items(LuGraphicsSceneIndex::Descending), (Items{d, a, e, c, b}));
    EXPECT_EQ(scene->estimateItems(LuRectF(100, 100, 1, 1), LuGraphicsSceneIndex::Ascending),
              (Items{b, c, e, a, d}))
        << "the linear index does not narrow by rectangle";

    // Deleting c takes its child e along, so both must vanish from the index.
    delete c;
    EXPECT_EQ(index->allItems(), (Items{b, a, d}));
}

TEST_F(LuGraphicsSceneLinearIndexTest, RectangleQueriesContainOrIntersect)
{
    // Against the query from 0 to 30, this item spans 10 to 20 and is contained, while the next
    // spans 25 to 35 and only intersects. The one at 60 lies clear of the query and must not turn
    // up in any mode.
    LuGraphicsItem* inside = item(scene.get(), nullptr, LuRectF(10, 10, 10, 10));
    LuGraphicsItem* across = item(scene.get(), nullptr, LuRectF(25, 10, 10, 10));
    item(scene.get(), nullptr, LuRectF(60, 60, 5, 5));
    // The query itself as an item's rectangle does not count as contained.
    LuGraphicsItem* same = item(scene.get(), nullptr, LuRectF(0, 0, 30, 30));
    const LuRectF query(0, 0, 30, 30);
    const struct {
        LuGraphicsSceneIndex::Mode mode;
        Items expected;
    } cases[] = {
        {LuGraphicsSceneIndex::ContainsShape, {inside}},
        {LuGraphicsSceneIndex::IntersectsShape, {same, across, inside}},
        {LuGraphicsSceneIndex::ContainsBoundingRect, {inside}},
        {LuGraphicsSceneIndex::IntersectsBoundingRect, {same, across, inside}},
    };
    // Descending order lists the topmost item first, and at equal z that is the one added last,
    // hence same before across before inside.
    for (const auto& c : cases)
        EXPECT_EQ(scene->items(query, c.mode, LuGraphicsSceneIndex::Descending), c.expected) << c.mode;
    EXPECT_EQ(scene->items(query, LuGraphicsSceneIndex::IntersectsShape, LuGraphicsSceneIndex::Ascending),
              (Items{inside, across, same}));
}

TEST_F(LuGraphicsSceneLinearIndexTest, PointQueryUsesTheItemsOwnRectangle)
{
    LuGraphicsItem* moved = item(scene.get(), nullptr, LuRectF(0, 0, 10, 10));
    moved->setRect(LuRectF(5, 5, 10, 10)); // local rectangle away from the origin
    const struct {
        // The local rectangle runs from 5 to 15 on both axes and its edges count as hits: 15, 10
        // is still inside, 16, 10 is not.
        LuPointF point;
        bool hit;
    } cases[] = {{LuPointF(2, 2), false}, {LuPointF(5, 5), true}, {LuPointF(15, 10), true}, {LuPointF(16, 10), false}};
    for (const auto& c : cases)
        EXPECT_EQ(!scene->items(c.point, LuGraphicsSceneIndex::IntersectsShape, LuGraphicsSceneIndex::Descending).empty(), c.hit)
            << c.point.x << "," << c.point.y;
}

} // namespace
