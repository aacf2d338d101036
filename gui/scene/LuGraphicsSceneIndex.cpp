/*
 * Answers point and rectangle queries by walking the scene's item tree with a small test object.
 * The public queries fill in a test and pass it to collect, which starts from the scene's sorted
 * top-level items and lets collectFrom recurse. Results arise topmost first and are reversed for
 * ascending order. For lists gathered in other ways, sortGlobally restores the same kind of order
 * by comparing items across the tree.
 */
#include "gui/scene/LuGraphicsSceneIndex.h"

#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"

#include <algorithm>

LU_DEFINE_ABSTRACT_CLASS(LuGraphicsSceneIndex, LuRttiObject, "GSIX")

LuGraphicsSceneIndex::LuGraphicsSceneIndex(LuGraphicsScene* scene) : m_scene(scene) {}

LuGraphicsSceneIndex::~LuGraphicsSceneIndex() = default;

// The scene bounds reject most items cheaply before the exact test. That test maps the point into
// item coordinates, so rotated items are hit correctly; an item whose transform has no inverse,
// such as a zero scale, is not hit.
bool LuGraphicsSceneIndex::PointTest::operator()(LuGraphicsItem* item) const
{
    if (!item->sceneBoundingRect().intersects(rect))
        return false;
    bool invertible = false;
    LuTransform inverse = item->sceneTransform().inverted(&invertible);
    if (!invertible)
        return false;
    return item->rect().contains(inverse.map(rect.topLeft()));
}

bool LuGraphicsSceneIndex::RectTest::operator()(LuGraphicsItem* item) const
{
    LuRectF bounds = item->sceneBoundingRect();
    // Both intersecting modes compare scene bounds only; the remaining modes need the bounds to
    // lie inside the rectangle.
    if (mode == IntersectsShape || mode == IntersectsBoundingRect)
        return rect.intersects(bounds);
    return rect != item->rect() && rect.contains(bounds);
}

template <typename Test>
void LuGraphicsSceneIndex::collectFrom(LuGraphicsItem* item, const Test& test, std::vector<LuGraphicsItem*>& out)
{
    // A hidden item hides its whole subtree from the query.
    if (!item->isVisible())
        return;
    const bool passed = test(item);
    const bool clips = item->testFlag(LuGraphicsItem::ItemClipsChildrenToShape);
    // Children of a clipping item cannot show where it fails the test, so they are skipped.
    // Without clipping they may lie outside the item and are tested anyway.
    if (!clips || passed) {
        // Topmost child first.
        std::vector<LuGraphicsItem*> children = item->childItems();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            collectFrom(*it, test, out);
    }
    // Added after its children because they are stacked above it.
    if (passed)
        out.push_back(item);
}

template <typename Test>
std::vector<LuGraphicsItem*> LuGraphicsSceneIndex::collect(const Test& test, Order order)
{
    std::vector<LuGraphicsItem*> out;
    if (!m_scene)
        return out;
    for (LuGraphicsItem* top : m_scene->topLevelItems(Descending))
        collectFrom(top, test, out);
    if (order == Ascending)
        std::reverse(out.begin(), out.end());
    return out;
}

std::vector<LuGraphicsItem*> LuGraphicsSceneIndex::items(const LuRectF& rect, Mode mode, Order order,
                                                         const LuTransform&)
{
    m_rectTest.rect = rect;
    m_rectTest.mode = mode;
    return collect(m_rectTest, order);
}

std::vector<LuGraphicsItem*> LuGraphicsSceneIndex::items(const LuPointF& point, Mode, Order order, const LuTransform&)
{
    // The point becomes the top-left corner of a 1 by 1 rectangle, which PointTest reads back for
    // its exact check.
    m_pointTest.rect = LuRectF(point.x, point.y, 1, 1);
    return collect(m_pointTest, order);
}

std::vector<LuGraphicsItem*> LuGraphicsSceneIndex::estimateItems(const LuPointF& point, Order order)
{
    return estimateItems(LuRectF(point.x, point.y, 1, 1), order);
}

std::vector<LuGraphicsItem*> LuGraphicsSceneIndex::estimateTopLevelItems(const LuRectF&, Order order)
{
    if (!m_scene)
        return {};
    return m_scene->topLevelItems(order);
}

bool LuGraphicsSceneIndex::stacksBelowGlobally(LuGraphicsItem* a, LuGraphicsItem* b)
{
    if (a == b)
        return false;
    if (a->parentItem() == b->parentItem())
        return LuGraphicsItem::stacksBelow(a, b);
    // Bring the deeper one up to the other's depth; an ancestor is below its descendants.
    const int depthA = a->depth();
    const int depthB = b->depth();
    LuGraphicsItem* x = a;
    LuGraphicsItem* y = b;
    // At most one of the two loops moves, since only the deeper item has to climb.
    while (x->depth() > depthB)
        x = x->parentItem();
    while (y->depth() > depthA)
        y = y->parentItem();
    if (x == b)
        return false;
    if (y == a)
        return true;
    // Both sides are now equally deep and climb in step until they are siblings. Two top-level
    // items share a null parent, which ends the loop at the latest there.
    while (x->parentItem() != y->parentItem()) {
        x = x->parentItem();
        y = y->parentItem();
    }
    return LuGraphicsItem::stacksBelow(x, y);
}

void LuGraphicsSceneIndex::sortGlobally(std::vector<LuGraphicsItem*>& items, Order order)
{
    // Swapping the arguments reverses the order while equal items keep their relative places.
    if (order == Descending)
        std::stable_sort(items.begin(), items.end(), [](LuGraphicsItem* a, LuGraphicsItem* b) {
            return stacksBelowGlobally(b, a);
        });
    else
        std::stable_sort(items.begin(), items.end(), stacksBelowGlobally);
}
