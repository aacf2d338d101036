/*
 * Keeps one item's position and size tied to lines of its parent or siblings, or to a whole fill
 * or centre target. The setters validate a request, record it and count its target in m_targets,
 * then run the matching update; geometry and position notifications from the targets and the item
 * itself come back through itemChanged() and run the same updates. Horizontal and vertical work
 * share one routine driven by an Axis table. A fill outranks a centre target, and either one
 * suspends the edge anchors. Depth counters stop updates that keep triggering each other.
 */
#include "gui/scene/LuAnchors.h"

#include "base/LuDebug.h"
#include "base/LuVariant.h"
#include "gui/scene/LuGraphicsItem.h"

#include <algorithm>
#include <cmath>

namespace {

// Half of an extent as the anchors see it: an odd whole part rounds the centre up.
double halfExtent(double extent)
{
    // Only the whole part decides: 4 gives 2 and 5 gives 3, while 4.6 counts as even and gives
    // 2.3.
    long long whole = static_cast<long long>(extent);
    return whole % 2 == 0 ? extent / 2 : (extent + 1) / 2;
}

bool sameExtent(double a, double b)
{
    // The tolerance is relative to the smaller magnitude, about one part in 1e12. When either
    // value is 0 the right side is 0, so only an exact match passes.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

// What differs between the horizontal and the vertical update.
struct LuAnchors::Axis {
    // The first three fields are LuAnchorLine bits, to be tested against m_usedAnchors or passed
    // through indexOf() before they reach m_lines. The next three are Offset values that index
    // m_offsets directly.
    int first;
    int second;
    int center;
    int firstMargin;
    int secondMargin;
    int centerOffset;
    // A pointer to member lets updateAxis() serve both directions while each keeps its own nesting
    // count, so a width change that leads to a height change does not use up the other's
    // allowance.
    int LuAnchors::*depth;
    const char* loopMessage;
    bool vertical;

    double extent(const LuGraphicsItem* item) const { return vertical ? item->height() : item->width(); }
    double coordinate(const LuGraphicsItem* item) const { return vertical ? item->pos().y : item->pos().x; }
    void setExtent(LuGraphicsItem* item, double v) const
    {
        if (vertical)
            item->setHeight(v);
        else
            item->setWidth(v);
    }
    void setCoordinate(LuGraphicsItem* item, double v) const
    {
        if (vertical)
            item->setY(v);
        else
            item->setX(v);
    }
};

const LuAnchors::Axis& LuAnchors::horizontalAxis()
{
    static const Axis axis { LuAnchorLine::Left, LuAnchorLine::Right, LuAnchorLine::HCenter,
        LeftMargin, RightMargin, HCenterOffset, &LuAnchors::m_horizontalDepth,
        "Possible anchor loop detected on horizontal anchor.", false };
    return axis;
}

const LuAnchors::Axis& LuAnchors::verticalAxis()
{
    static const Axis axis { LuAnchorLine::Top, LuAnchorLine::Bottom, LuAnchorLine::VCenter,
        TopMargin, BottomMargin, VCenterOffset, &LuAnchors::m_verticalDepth,
        "Possible anchor loop detected on vertical anchor.", true };
    return axis;
}

LuAnchors::LuAnchors(LuGraphicsItem* item)
    : LuItemChangeListener(GeometryMask | DestroyedMask | PositionMask)
    , m_item(item)
{
    // The anchors listen to their own item too, because a new width must move an item that is held
    // by its right edge or centre. This registration is not counted in m_targets, which holds
    // relations only.
    m_item->addChangeListener(this);
}

LuAnchors::~LuAnchors()
{
    detachAll();
}

void LuAnchors::detachAll()
{
    m_fill = nullptr;
    m_centerIn = nullptr;
    for (LuAnchorLine& line : m_lines)
        line = LuAnchorLine();
    m_usedAnchors = 0;
    // Forget the targets first: detached() then has nothing left to clear.
    m_targets.clear();
    detachFromAll();
}

// The slot is not simply the bit's number: HCenter is 16, the fifth bit, yet uses the last slot
// but one, after VCenter. A value that is not exactly one known bit gives -1, which callers taking
// an outside edge must check before indexing.
int LuAnchors::indexOf(int edge)
{
    switch (edge) {
    case LuAnchorLine::Left: return LeftIndex;
    case LuAnchorLine::Right: return RightIndex;
    case LuAnchorLine::Top: return TopIndex;
    case LuAnchorLine::Bottom: return BottomIndex;
    case LuAnchorLine::VCenter: return VCenterIndex;
    case LuAnchorLine::HCenter: return HCenterIndex;
    case LuAnchorLine::Baseline: return BaselineIndex;
    default: return -1;
    }
}

LuAnchorLine LuAnchors::anchor(int edge) const
{
    int index = indexOf(edge);
    return index < 0 ? LuAnchorLine() : m_lines[index];
}

int LuAnchors::targetCount(LuGraphicsItem* target) const
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second;
}

bool LuAnchors::isParent(const LuGraphicsItem* target) const
{
    // The null test matters for an item without a parent: null would otherwise compare equal to
    // its missing parent.
    return target && target == m_item->parentItem();
}

bool LuAnchors::isSibling(const LuGraphicsItem* target) const
{
    // Two different items that both have no parent count as siblings, since their parent pointers
    // are equal.
    return target && target != m_item && target->parentItem() == m_item->parentItem();
}

void LuAnchors::warn(const char* text) const
{
    LuDebug() << m_item->objectName() << text << "\n";
}

// Judges a single line by itself; checkCombination() judges it against the anchors already in use.
// Since a null item is refused, passing an empty line does not clear an anchor that is set.
bool LuAnchors::checkTarget(int edge, const LuAnchorLine& line) const
{
    bool horizontalEdge = (edge & LuAnchorLine::HorizontalMask) != 0;
    int ownLines = horizontalEdge ? LuAnchorLine::HorizontalMask : LuAnchorLine::VerticalMask;
    if (!line.item) {
        warn("Cannot anchor to a null item.");
        return false;
    }
    // The baseline belongs to VerticalMask, so it may be tied to a top, bottom or vcenter line but
    // not to a left one.
    if ((line.line & ownLines) == 0) {
        warn(horizontalEdge ? "Cannot anchor a horizontal edge to a vertical edge."
                            : "Cannot anchor a vertical edge to a horizontal edge.");
        return false;
    }
    if (line.item == m_item) {
        warn("Cannot anchor item to self.");
        return false;
    }
    if (!isParent(line.item) && !isSibling(line.item)) {
        warn("Cannot anchor to an item that isn't a parent or sibling.");
        return false;
    }
    return true;
}

// Expects the new edge's bit to be in m_usedAnchors already. Two lines on an axis fix both
// position and extent, so a third could contradict them. The baseline gives a vertical position of
// its own and therefore tolerates no other vertical anchor.
bool LuAnchors::checkCombination(int orientationMask) const
{
    if (orientationMask == LuAnchorLine::HorizontalMask) {
        if ((m_usedAnchors & LuAnchorLine::HorizontalMask) == LuAnchorLine::HorizontalMask) {
            warn("Cannot specify left, right, and hcenter anchors.");
            return false;
        }
        return true;
    }
    // VerticalMask cannot serve here: it includes the baseline, so the test for all three edges
    // would then need a fourth bit.
    constexpr int edges = LuAnchorLine::Top | LuAnchorLine::Bottom | LuAnchorLine::VCenter;
    if ((m_usedAnchors & edges) == edges) {
        warn("Cannot specify top, bottom, and vcenter anchors.");
        return false;
    }
    if ((m_usedAnchors & LuAnchorLine::Baseline) && (m_usedAnchors & edges)) {
        warn("Baseline anchor cannot be used in conjunction with top, bottom, or vcenter anchors.");
        return false;
    }
    return true;
}

void LuAnchors::setAnchor(int edge, const LuAnchorLine& line)
{
    int index = indexOf(edge);
    if (index < 0 || m_lines[index] == line)
        return;
    if (!checkTarget(edge, line))
        return;
    int orientation = (edge & LuAnchorLine::HorizontalMask) ? LuAnchorLine::HorizontalMask
                                                             : LuAnchorLine::VerticalMask;
    // The bit is set on trial. Left and right make 3; adding hcenter makes 19, the whole
    // HorizontalMask, and is refused, which returns the set to 3. Clearing is correct because
    // re-targeting an edge already in use leaves the set as it was and so passes; only a newly
    // added bit can fail.
    m_usedAnchors |= edge;
    if (!checkCombination(orientation)) {
        m_usedAnchors &= ~edge;
        return;
    }
    // Retain before releasing so that re-targeting the same item keeps observing it.
    LuGraphicsItem* old = m_lines[index].item;
    m_lines[index] = line;
    retain(line.item);
    if (old)
        release(old);
    if (orientation == LuAnchorLine::HorizontalMask)
        updateHorizontal();
    else
        updateVertical();
}

// Passing null clears the relation but leaves the item's geometry as it is, because updateFill()
// returns at once without a target.
void LuAnchors::setFill(LuGraphicsItem* target)
{
    if (replaceRelation(m_fill, target))
        updateFill();
}

void LuAnchors::setCenterIn(LuGraphicsItem* target)
{
    if (replaceRelation(m_centerIn, target))
        updateCenterIn();
}

// Points a whole-item relation (fill or centerIn) at target, or clears it for none; false when
// the request is refused or changes nothing.
bool LuAnchors::replaceRelation(LuGraphicsItem*& relation, LuGraphicsItem* target)
{
    // This test also covers clearing a relation that is already empty, so past this point a null
    // target means there is an old one to release.
    if (target == relation)
        return false;
    if (target == m_item) {
        warn("Cannot anchor item to self.");
        return false;
    }
    if (target && !isParent(target) && !isSibling(target)) {
        warn("Cannot anchor to an item that isn't a parent or sibling.");
        return false;
    }
    // The same item may also be the target of edge anchors or of the other relation. The counts in
    // m_targets keep it observed until the last of these lets go.
    LuGraphicsItem* old = relation;
    relation = target;
    if (target)
        retain(target);
    if (old)
        release(old);
    return true;
}

// Stores the value and re-applies just the relation that reads it. Margins go to the fill if there
// is one and centre offsets to the centre target; everything else goes to the axis the offset
// belongs to, with the baseline offset falling to the vertical one.
void LuAnchors::setOffset(int index, double v)
{
    if (m_offsets[index] == v)
        return;
    m_offsets[index] = v;
    bool centre = index == HCenterOffset || index == VCenterOffset;
    if (centre && m_centerIn) {
        updateCenterIn();
        return;
    }
    if (!centre && m_fill) {
        updateFill();
        return;
    }
    if (index == LeftMargin || index == RightMargin || index == HCenterOffset)
        updateHorizontal();
    else
        updateVertical();
}

// Changes only the sides that still follow the common value. After setMargins(10) and
// setLeftMargin(25), setMargins(4) gives 4 on three sides and leaves the left at 25. A side at 0
// counts as not set individually, so it follows as well.
void LuAnchors::setMargins(double v)
{
    double previous = m_offsets[CommonMargins];
    for (int index : { LeftMargin, RightMargin, TopMargin, BottomMargin }) {
        double current = m_offsets[index];
        if (current == 0 || current == previous)
            setOffset(index, v);
    }
    // Stored even when no side took the value, since the next call compares against it to tell
    // which sides follow.
    m_offsets[CommonMargins] = v;
}

// Counts relations per target and registers as listener only for the first. An item used for both
// left and right has a count of 2 but one registration. The map's operator[] starts a new entry at
// 0.
void LuAnchors::retain(LuGraphicsItem* target)
{
    if (++m_targets[target] == 1)
        target->addChangeListener(this);
}

// Undoes one retain(). The listener goes only when the count reaches 0, so dropping the left
// anchor does not silence a right anchor on the same item.
void LuAnchors::release(LuGraphicsItem* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    if (--it->second > 0)
        return;
    m_targets.erase(it);
    target->removeChangeListener(this);
}

void LuAnchors::detached(LuGraphicsItem* item)
{
    // Only a dying target arrives here while still in the map; our own releases erase first.
    auto it = m_targets.find(item);
    if (it == m_targets.end())
        return;
    // The whole entry goes whatever its count, as the loop below clears all relations to this item
    // together. No update follows, so the owner stays where it was last placed.
    m_targets.erase(it);
    if (m_fill == item)
        m_fill = nullptr;
    if (m_centerIn == item)
        m_centerIn = nullptr;
    // Doubling walks the edge bits from 1 to 64, each of which indexOf() knows. Clearing the used
    // bit together with the line keeps later updates from reading a null item.
    for (int edge = LuAnchorLine::Left; edge <= LuAnchorLine::Baseline; edge <<= 1) {
        LuAnchorLine& line = m_lines[indexOf(edge)];
        if (line.item != item)
            continue;
        line = LuAnchorLine();
        m_usedAnchors &= ~edge;
    }
}

// A line of target: relative to target itself, or in the coordinates of target's parent.
double LuAnchors::linePosition(const LuGraphicsItem* target, int line, bool relative) const
{
    // Relative is for the parent, whose children measure from its own corner. For a parent at x 40
    // with width 100, the right line is 100 when relative and 140 otherwise.
    double x = relative ? 0 : target->pos().x;
    double y = relative ? 0 : target->pos().y;
    switch (line) {
    case LuAnchorLine::Left: return x;
    case LuAnchorLine::Right: return x + target->width();
    case LuAnchorLine::Top: return y;
    case LuAnchorLine::Bottom: return y + target->height();
    case LuAnchorLine::HCenter: return x + halfExtent(target->width());
    case LuAnchorLine::VCenter: return y + halfExtent(target->height());
    case LuAnchorLine::Baseline: return y + target->baselineOffset();
    default: return 0;
    }
}

// Where an anchored edge lies in the coordinates of the anchored item's parent.
bool LuAnchors::edgePosition(const LuAnchorLine& line, double* position) const
{
    // False means the target is no longer parent or sibling, as can happen after the owner changes
    // parents. Nothing is written to position then, and the caller leaves the coordinate alone.
    if (isParent(line.item)) {
        *position = linePosition(line.item, line.line, true);
        return true;
    }
    if (isSibling(line.item)) {
        *position = linePosition(line.item, line.line, false);
        return true;
    }
    return false;
}

// Measures the distance between two anchored lines with their offsets applied. Callers must pass
// only lines that are in use, because both items are dereferenced before the relationship tests.
// The result is left unwritten on failure.
bool LuAnchors::stretch(const LuAnchorLine& from, double fromOffset, const LuAnchorLine& to,
                        double toOffset, int originLine, double* result) const
{
    LuGraphicsItem* parent = m_item->parentItem();
    double fromPos = linePosition(from.item, from.line, false) + fromOffset;
    double toPos = linePosition(to.item, to.line, false) + toOffset;
    bool fromParent = isParent(from.item);
    bool toParent = isParent(to.item);
    bool fromSibling = isSibling(from.item);
    bool toSibling = isSibling(to.item);
    // Both lines are in the same coordinate system here, so its origin cancels out in the
    // difference.
    if ((fromParent && toParent) || (fromSibling && toSibling)) {
        *result = toPos - fromPos;
        return true;
    }
    // A sibling line is in the parent's coordinates, a parent line in the grandparent's.
    if (toParent && fromSibling) {
        *result = toPos - (linePosition(parent, originLine, false) + fromPos);
        return true;
    }
    // The parent's origin line lifts the sibling into the grandparent's coordinates. With the
    // parent at x 100, its left line plus a margin of 10 is 110; a sibling line at 200 less a
    // margin of 5 is 195. The extent is 100 + 195 - 110 = 185.
    if (toSibling && fromParent) {
        *result = (linePosition(parent, originLine, false) + toPos) - fromPos;
        return true;
    }
    return false;
}

// An extent follows only from two anchors on the axis; with one or none the item keeps its own
// size and this returns false. On false the output is untouched, which axisWouldChange() relies
// on.
bool LuAnchors::axisExtent(const Axis& axis, double* extent) const
{
    const LuAnchorLine& first = m_lines[indexOf(axis.first)];
    const LuAnchorLine& second = m_lines[indexOf(axis.second)];
    const LuAnchorLine& center = m_lines[indexOf(axis.center)];
    double firstMargin = m_offsets[axis.firstMargin];
    double secondMargin = m_offsets[axis.secondMargin];
    double centerOffset = m_offsets[axis.centerOffset];
    bool hasFirst = m_usedAnchors & axis.first;
    bool hasSecond = m_usedAnchors & axis.second;
    bool hasCenter = m_usedAnchors & axis.center;
    double half = 0;
    // The second margin is negated because it points inward: lines at 0 and 100 with margins of 10
    // and 10 leave 80.
    if (hasFirst && hasSecond)
        return stretch(first, firstMargin, second, -secondMargin, axis.first, extent);
    // The distance from an edge to the centre is half the extent, so it is doubled: left at 10 and
    // centre at 60 give 100.
    if (hasFirst && hasCenter) {
        if (!stretch(first, firstMargin, center, centerOffset, axis.first, &half))
            return false;
        *extent = 2 * half;
        return true;
    }
    if (!hasFirst && hasSecond && hasCenter) {
        if (!stretch(center, centerOffset, second, -secondMargin, axis.first, &half))
            return false;
        *extent = 2 * half;
        return true;
    }
    return false;
}

// The first edge wins, then the second, the centre and the baseline; when two are set, the other
// has already shaped the extent. The extent is a parameter so that a position can be worked out
// for a size not applied yet.
bool LuAnchors::axisPosition(const Axis& axis, double extent, double* position) const
{
    double line = 0;
    if (m_usedAnchors & axis.first) {
        if (!edgePosition(m_lines[indexOf(axis.first)], &line))
            return false;
        *position = line + m_offsets[axis.firstMargin];
        return true;
    }
    // The item hangs from its far edge: a line at 100, an extent of 30 and a margin of 5 put it at
    // 65.
    if (m_usedAnchors & axis.second) {
        if (!edgePosition(m_lines[indexOf(axis.second)], &line))
            return false;
        *position = line - extent - m_offsets[axis.secondMargin];
        return true;
    }
    // Both halves are rounded alike: the centre of a parent 101 wide is 51, and an item 30 wide
    // with an offset of 2 lands at 51 - 15 + 2 = 38.
    if (m_usedAnchors & axis.center) {
        if (!edgePosition(m_lines[indexOf(axis.center)], &line))
            return false;
        *position = line - halfExtent(extent) + m_offsets[axis.centerOffset];
        return true;
    }
    // The baselines are lined up, not the tops, so the item's own baseline offset is subtracted to
    // get its y.
    if (axis.vertical && (m_usedAnchors & LuAnchorLine::Baseline)) {
        if (!edgePosition(m_lines[BaselineIndex], &line))
            return false;
        *position = line - m_item->baselineOffset() + m_offsets[BaselineOffset];
        return true;
    }
    return false;
}

// An update that would set what is already there changes nothing, so it cannot be part of a
// loop; checking first keeps an item's own notification from reporting one.
bool LuAnchors::axisWouldChange(const Axis& axis) const
{
    double extent = axis.extent(m_item);
    // Starts from the current extent, so that the position test below still has a valid one when
    // the anchors do not determine it.
    double newExtent = extent;
    if (axisExtent(axis, &newExtent) && !fuzzyIsNull(newExtent - extent))
        return true;
    double position = 0;
    return axisPosition(axis, newExtent, &position) && !fuzzyIsNull(position - axis.coordinate(m_item));
}

// Lets an update nest once inside itself and refuses a third level, which is reported as a loop.
// Each call that returns true must be matched by a decrement of the same counter; after false the
// counter must be left alone.
bool LuAnchors::enterUpdate(int& depth, const char* loopMessage)
{
    if (depth >= 2) {
        warn(loopMessage);
        return false;
    }
    ++depth;
    return true;
}

void LuAnchors::updateAxis(const Axis& axis)
{
    if (m_fill || m_centerIn || !axisWouldChange(axis))
        return;
    int& depth = this->*axis.depth;
    if (!enterUpdate(depth, axis.loopMessage))
        return;
    double extent = 0;
    // The extent goes first because a position taken from the right edge or the centre depends on
    // it. The position then uses the extent read back from the item, not the one requested.
    if (axisExtent(axis, &extent))
        axis.setExtent(m_item, extent);
    double position = 0;
    if (axisPosition(axis, axis.extent(m_item), &position))
        axis.setCoordinate(m_item, position);
    --depth;
}

void LuAnchors::updateHorizontal()
{
    updateAxis(horizontalAxis());
}

void LuAnchors::updateVertical()
{
    updateAxis(verticalAxis());
}

// Places the item inside the target with all four margins: a target 200 wide with margins of 10
// and 20 gives a width of 170 starting 10 in. If the target is neither parent nor sibling, only
// the size is followed.
void LuAnchors::updateFill()
{
    if (!m_fill)
        return;
    bool hasPosition = true;
    LuPointF position;
    if (isParent(m_fill))
        position = LuPointF(m_offsets[LeftMargin], m_offsets[TopMargin]);
    else if (isSibling(m_fill))
        position = LuPointF(m_fill->pos().x + m_offsets[LeftMargin], m_fill->pos().y + m_offsets[TopMargin]);
    else
        hasPosition = false;
    LuPointF size(m_fill->width() - m_offsets[LeftMargin] - m_offsets[RightMargin],
                  m_fill->height() - m_offsets[TopMargin] - m_offsets[BottomMargin]);
    LuRectF rect = m_item->rect();
    bool unchanged = (!hasPosition || position == m_item->pos()) && size == rect.size();
    if (unchanged || !enterUpdate(m_fillDepth, "Possible anchor loop detected on fill."))
        return;
    if (hasPosition)
        m_item->setPos(position);
    // Read again after the move, so that the origin written back with the new size is the current
    // one.
    rect = m_item->rect();
    m_item->setRect(LuRectF(rect.x, rect.y, size.x, size.y));
    --m_fillDepth;
}

// Sets the position only, and stands back while a fill is active. For a parent the origin keeps
// its default, as the owner is already in that parent's coordinates; a sibling contributes its own
// position.
void LuAnchors::updateCenterIn()
{
    if (!m_centerIn || m_fill)
        return;
    LuPointF origin;
    if (isSibling(m_centerIn))
        origin = m_centerIn->pos();
    else if (!isParent(m_centerIn))
        return;
    LuPointF position(origin.x + halfExtent(m_centerIn->width()) - halfExtent(m_item->width())
                          + m_offsets[HCenterOffset],
                      origin.y + halfExtent(m_centerIn->height()) - halfExtent(m_item->height())
                          + m_offsets[VCenterOffset]);
    if (position == m_item->pos())
        return;
    if (!enterUpdate(m_centerInDepth, "Possible anchor loop detected on centerIn."))
        return;
    m_item->setPos(position);
    --m_centerInDepth;
}

// Calls all updates without choosing, since each checks for itself whether its relation is set and
// whether another one outranks it.
void LuAnchors::parentChanged()
{
    updateFill();
    updateCenterIn();
    updateHorizontal();
    updateVertical();
}

void LuAnchors::itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue,
                            const LuVariant& oldValue)
{
    if (mask == GeometryMask) {
        reactToGeometry(item, newValue.toRectF(), oldValue.toRectF());
        return;
    }
    // A moved parent carries its children along, so their coordinates stay valid. A destroyed
    // notice also ends here; detached() clears the relations.
    if (mask != PositionMask || isParent(item))
        return;
    // A position notice carries points only. Giving both rectangles the current size makes them
    // differ in x and y alone, so only the moved axis is updated.
    LuPointF size = item->rect().size();
    reactToGeometry(item, LuRectF(newValue.toPointF(), size), LuRectF(oldValue.toPointF(), size));
}

void LuAnchors::reactToGeometry(LuGraphicsItem* changed, const LuRectF& newGeometry,
                                const LuRectF& oldGeometry)
{
    // Children live in their parent's coordinates: only a parent's size matters to them.
    if (isParent(changed) && sameExtent(newGeometry.width, oldGeometry.width)
        && sameExtent(newGeometry.height, oldGeometry.height))
        return;
    // Only relations that use the changed item are re-applied (all of them when it is the
    // anchored item itself), so a change does not ripple through unrelated siblings.
    bool self = changed == m_item;
    if (self || changed == m_fill)
        updateFill();
    if (self || changed == m_centerIn)
        updateCenterIn();
    // Each axis reacts to its own coordinate and extent, so a purely vertical move does not re-run
    // the horizontal anchors. When the owner itself was moved, this puts it back on its anchors.
    if ((newGeometry.x != oldGeometry.x || newGeometry.width != oldGeometry.width)
        && (self || usesTarget(LuAnchorLine::HorizontalMask, changed)))
        updateHorizontal();
    if ((newGeometry.y != oldGeometry.y || newGeometry.height != oldGeometry.height)
        && (self || usesTarget(LuAnchorLine::VerticalMask, changed)))
        updateVertical();
}

// Tests the used bits one at a time, so a line counts only while its anchor is in force and lies
// on the requested axis.
bool LuAnchors::usesTarget(int orientationMask, const LuGraphicsItem* target) const
{
    for (int edge = LuAnchorLine::Left; edge <= LuAnchorLine::Baseline; edge <<= 1) {
        if ((edge & orientationMask & m_usedAnchors) && m_lines[indexOf(edge)].item == target)
            return true;
    }
    return false;
}
