/*
 * Keeps a list of an item's children in step with the actual ones and runs a layout pass over it
 * whenever something relevant changes. Child events arrive through the watcher or itemChange() and
 * end in prePositioning(), which rebuilds the list, hands it to the virtual doPositioning() and
 * turns the size reported there into the implicit size. While the Positioning flag is set, new
 * requests return at once; events that outdate the pass set m_relayoutPending, which makes it run
 * again.
 */
#include "gui/scene/LuBasePositioner.h"

#include "base/LuDebug.h"
#include "gui/scene/LuAnchors.h"

#include <algorithm>

LU_DEFINE_CLASS(LuBasePositioner, LuGraphicsItem, "GBPR")

namespace {

// One zero dimension is enough, so an item with a width but no height is treated like a hidden
// one.
bool takesNoRoom(const LuGraphicsItem* item)
{
    return !item->isVisible() || item->width() == 0 || item->height() == 0;
}

// Passes that each leave the children changed again; a layout feeding itself stops here.
constexpr int kMaxPassDepth = 32;

} // namespace

void LuBasePositioner::ChildWatcher::itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue,
                                                 const LuVariant& oldValue)
{
    switch (mask) {
    case GeometryMask:
        m_owner->childGeometryChanged(item, newValue.toRectF(), oldValue.toRectF());
        break;
    case VisibilityMask:
        m_owner->childVisibilityChanged(item);
        break;
    case DestroyedMask:
        m_owner->childDestroyed(item);
        break;
    default:
        break;
    }
}

LuBasePositioner::LuBasePositioner(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuGraphicsItem(parent, scene)
    , m_childWatcher(this)
{
    setFlag(ItemHasNoContents);
}

LuBasePositioner::~LuBasePositioner()
{
    // The watcher dies before the base destroys the children.
    m_childWatcher.detachFromAll();
}

void LuBasePositioner::setSpacing(double spacing)
{
    m_spacing = spacing;
    prePositioning();
}

// The value is remembered in any case but resizes the item only while the matching flag is on.
void LuBasePositioner::setImplicitWidth(double width)
{
    m_implicitWidth = width;
    if (m_positionerFlags & UseImplicitWidth)
        setWidth(width);
}

void LuBasePositioner::setImplicitHeight(double height)
{
    m_implicitHeight = height;
    if (m_positionerFlags & UseImplicitHeight)
        setHeight(height);
}

// Only switches the flags. A size stored earlier is not applied here; it takes effect at the next
// setImplicitWidth() or setImplicitHeight(), which a layout pass calls.
void LuBasePositioner::setUseImplicitSize(bool width, bool height)
{
    setPositionerFlag(UseImplicitWidth, width);
    setPositionerFlag(UseImplicitHeight, height);
}

LuVariant LuBasePositioner::itemChange(int change, const LuVariant& value)
{
    // During a pass prePositioning() returns without doing anything, so the pending flag is what
    // gets the new child laid out afterwards.
    if (change == ItemChildAddedChange && value.itemValue()) {
        if (m_positionerFlags & Positioning)
            m_relayoutPending = true;
        prePositioning();
    } else if (change == ItemChildRemovedChange && value.itemValue()) {
        // The entry must go before the new pass, which pairs old entries with the remaining
        // children in order and would stall on a leftover one.
        dropPositionedItem(value.itemValue());
        prePositioning();
    }
    return LuGraphicsItem::itemChange(change, value);
}

void LuBasePositioner::dropPositionedItem(LuGraphicsItem* item)
{
    for (size_t i = 0; i < m_positionedItems.size(); ++i) {
        if (m_positionedItems[i].item != item)
            continue;
        // A layout under way walks this list; it skips an emptied entry and runs again.
        if (m_positionerFlags & Positioning) {
            m_positionedItems[i].item = nullptr;
            m_relayoutPending = true;
        } else {
            m_positionedItems.erase(m_positionedItems.begin() + long(i));
        }
        break;
    }
    // Done even when no entry was found, so a removed child stops reporting to this watcher either
    // way.
    item->removeChangeListener(&m_childWatcher);
}

void LuBasePositioner::childGeometryChanged(LuGraphicsItem*, const LuRectF& newGeometry, const LuRectF& oldGeometry)
{
    // A move during the pass is the pass's own; a new size (say from a sibling's handler)
    // makes what it placed out of date.
    if ((m_positionerFlags & Positioning) &&
        (newGeometry.width != oldGeometry.width || newGeometry.height != oldGeometry.height))
        m_relayoutPending = true;
    prePositioning();
}

void LuBasePositioner::childVisibilityChanged(LuGraphicsItem*)
{
    if (m_positionerFlags & Positioning)
        m_relayoutPending = true;
    prePositioning();
}

void LuBasePositioner::childDestroyed(LuGraphicsItem*)
{
    prePositioning();
}

void LuBasePositioner::setPositionerFlag(uint8_t bit, bool on)
{
    m_positionerFlags = on ? uint8_t(m_positionerFlags | bit) : uint8_t(m_positionerFlags & ~bit);
}

// Rebuilds the entry list, lays it out and applies the resulting size. It does not nest inside
// doPositioning(), but it can nest once the flag is cleared, either from the resizing or from the
// pending rerun at the end.
void LuBasePositioner::prePositioning()
{
    if (isDestroying() || (m_positionerFlags & Positioning))
        return;
    // Nested passes hold their count until they return, so 32 may be open at once and the next is
    // refused. Dropping the pending flag keeps the outer passes from starting over as they unwind.
    if (m_passDepth >= kMaxPassDepth) {
        m_relayoutPending = false;
        LuDebug() << objectName() << "Positioning does not settle: each layout pass changes the children again; stopped"
                  << "\n";
        return;
    }
    ++m_passDepth;
    setPositionerFlag(Positioning, true);
    m_relayoutPending = false;

    std::vector<LuGraphicsItem*> children = childItems();
    auto byInsertion = [](const LuGraphicsItem* a, const LuGraphicsItem* b) {
        return a->siblingIndex() < b->siblingIndex();
    };
    // The sort is skipped in the usual ordered case; a stable sort keeps children with equal
    // indexes in their given order.
    if (!std::is_sorted(children.begin(), children.end(), byInsertion))
        std::stable_sort(children.begin(), children.end(), byInsertion);

    // The old entries are in the same insertion order as the children (removed ones were
    // dropped or emptied), so one cursor pairs them up; a child it does not meet is new.
    const std::vector<PositionedItem>& previous = m_positionedItems;
    size_t cursor = 0;
    std::vector<PositionedItem> entries;
    entries.reserve(children.size());
    for (LuGraphicsItem* child : children) {
        while (cursor < previous.size() && !previous[cursor].item)
            ++cursor;
        // With old entries A, an emptied one and C, and children A, C and D, A and C are paired
        // and D is new. Only new children get the watcher, as paired ones already have it.
        if (cursor >= previous.size() || previous[cursor].item != child) {
            child->addChangeListener(&m_childWatcher);
            PositionedItem entry;
            entry.item = child;
            if (takesNoRoom(child))
                entry.isVisible = 0;
            entries.push_back(entry);
            continue;
        }
        PositionedItem entry = previous[cursor++];
        // A child that still takes room stops being new, while one that regains it counts as new
        // again. One without room keeps its isNew value until it returns.
        if (takesNoRoom(child)) {
            entry.isVisible = 0;
        } else if (entry.isVisible) {
            entry.isNew = 0;
        } else {
            entry.isVisible = 1;
            entry.isNew = 1;
        }
        entries.push_back(entry);
    }
    // The reference previous names this same member, so after the swap it no longer refers to the
    // old entries.
    m_positionedItems.swap(entries);

    LuPointF size(0, 0);
    doPositioning(&size);
    setPositionerFlag(Positioning, false);

    // Applied after the Positioning flag is cleared, so a child change caused by the resizing
    // starts a pass of its own instead of being turned away.
    setImplicitHeight(size.y);
    setImplicitWidth(size.x);
    // The list it placed was out of date.
    if (m_relayoutPending && !isDestroying())
        prePositioning();
    --m_passDepth;
}

// The base places nothing and leaves the size at 0 by 0, which then becomes the implicit size.
void LuBasePositioner::doPositioning(LuPointF*)
{
}

const char* LuBasePositioner::conflictText() const
{
    return "";
}

// A mask of LuAnchorLine bits that the layout itself controls; 0 switches the conflict check off.
int LuBasePositioner::conflictingAnchorLines() const
{
    return 0;
}

// Recomputes the AnchorConflict flag from scratch, so an earlier conflict does not linger. The
// first offending child settles it, which gives one message per call however many children
// conflict.
void LuBasePositioner::reportConflictingAnchors()
{
    const int lines = conflictingAnchorLines();
    setPositionerFlag(AnchorConflict, false);
    if (!lines)
        return;
    for (const PositionedItem& entry : m_positionedItems) {
        if (!entry.item)
            continue;
        LuAnchors* anchors = entry.item->anchors();
        // A fill or centre target sets positions on both axes, so it conflicts whichever lines are
        // in the mask.
        if ((anchors->usedAnchors() & lines) || anchors->fill() || anchors->centerIn()) {
            setPositionerFlag(AnchorConflict, true);
            break;
        }
    }
    if (m_positionerFlags & AnchorConflict)
        LuDebug() << objectName() << conflictText() << "\n";
}
