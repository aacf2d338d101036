/*
 * Answers accessibility queries about a scene item by reading the live item, through a weak
 * reference, at the time of the call. Child numbers, roles of children and hit tests rest on
 * accessibleChildren, a virtual list that is rebuilt for each query, so a number is good just as
 * long as the children stay as they are. Neighbours are reached through accessibleFor, which makes
 * a new interface owned by the caller, and searches among siblings go through the parent's
 * interface. The role and name given at construction are fallbacks, while a value set by a client
 * outranks the item's own.
 */
#include "gui/window/LuAccessibleWidget.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"
#include "gui/widgets/LuCheckBox.h"
#include "gui/widgets/LuImageWidget.h"
#include "gui/widgets/LuLabel.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuScrollBar.h"
#include "gui/widgets/LuTitleBar.h"
#include "gui/window/LuAccessibleEvents.h"
#include "gui/window/LuAccessibleFactory.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuFrameWindow.h"
#include "gui/window/LuWindow.h"

#include <windows.h>
#include <oleacc.h>

#include <cmath>
#include <cstdio>

namespace {

LuString str(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Swaps a null string for an empty one, so an item without text reports an empty text rather than
// none.
LuString nonNull(const LuString& s)
{
    return s.isNull() ? str(L"") : s;
}

// Edges are inclusive, so rectangles sharing a single pixel column meet: spans 0 to 9 and 9 to 20
// do, spans 0 to 9 and 10 to 20 do not. An invalid rectangle meets nothing.
bool rectsMeet(const LuRect& a, const LuRect& b)
{
    return a.isValid() && b.isValid() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom
        && b.top <= a.bottom;
}

LuString labelText(LuPushButton* button)
{
    LuGraphicsSimpleTextItem* label = button->textItem();
    return label ? nonNull(label->text()) : str(L"");
}

} // namespace

LuAccessibleWidget::LuAccessibleWidget(LuGraphicsItem* item, int32_t role, const LuString& name)
    : LuAccessibleInterface(item), m_storedRole(role), m_storedName(name)
{
}

LuGraphicsItem* LuAccessibleWidget::item() const
{
    return m_object.as<LuGraphicsItem>();
}

// An item with no view, or whose view has no host window, counts as alive for as long as it
// exists. With a host, the native window must exist as well.
bool LuAccessibleWidget::isAlive() const
{
    LuGraphicsItem* self = item();
    if (!self)
        return false;
    // A closed window never comes back: its items are out of a client's reach, even when
    // the window object lives on.
    LuGraphicsView* view = firstView(self);
    LuWindow* host = view ? view->host() : nullptr;
    return !host || host->hasNativeWindow();
}

// One view decides the geometry, so an item shown in several views still has one screen position.
// The result is null for an item outside a scene, a scene without views or a first view of another
// class, and callers have to cope with that.
LuGraphicsView* LuAccessibleWidget::firstView(LuGraphicsItem* item)
{
    LuGraphicsScene* scene = item ? item->scene() : nullptr;
    if (!scene || scene->views().empty())
        return nullptr;
    return dynamic_cast<LuGraphicsView*>(scene->views().front());
}

// Appends without clearing the list, so that a subclass can gather the children of several
// parents. A null parent adds nothing.
void LuAccessibleWidget::appendVisibleChildren(LuGraphicsItem* parent, std::vector<LuGraphicsItem*>* list)
{
    if (!parent)
        return;
    for (LuGraphicsItem* child : parent->childItems()) {
        if (child->isVisible() && !objectCast<LuFrameWindow>(child))
            list->push_back(child);
    }
}

std::vector<LuGraphicsItem*> LuAccessibleWidget::accessibleChildren() const
{
    std::vector<LuGraphicsItem*> list;
    appendVisibleChildren(item(), &list);
    return list;
}

int32_t LuAccessibleWidget::childCount() const
{
    return int32_t(accessibleChildren().size());
}

// Compares the objects behind the interfaces and not the interfaces themselves, since two
// interfaces can stand for the same item.
int32_t LuAccessibleWidget::indexOfChild(const LuAccessibleInterface* other) const
{
    LuRttiObject* target = other ? other->object() : nullptr;
    if (!target)
        return 0;
    const std::vector<LuGraphicsItem*> children = accessibleChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == target)
            return int32_t(i + 1);
    }
    return 0;
}

// The application stands in as the parent of an item that has none, which lets callers walk
// top-level items like other siblings. The result can be null, so they test it.
LuAccessibleInterface::Pointer LuAccessibleWidget::parentInterface() const
{
    LuGraphicsItem* self = item();
    if (!self)
        return nullptr;
    if (LuGraphicsItem* parent = self->parentItem())
        return accessibleFor(parent);
    return accessibleFor(LuApplication::instance());
}

// Tries the kinships in turn and returns at the first that fits. The answer describes this item as
// seen from the other: a button asked about the panel that holds it says Child, and the panel
// asked about the button says Ancestor. FocusChild is worked out before that and is kept beside
// the kinship bit; it needs this item to hold the focus and the other to be the same item or one
// above it.
uint32_t LuAccessibleWidget::relationWith(int32_t childId, const LuAccessibleInterface* other, int32_t otherChildId) const
{
    LuRttiObject* otherObject = other ? other->object() : nullptr;
    LuGraphicsItem* self = item();
    if (!otherObject || !self)
        return 0;
    auto* otherItem = objectCast<LuGraphicsItem>(otherObject);

    uint32_t relation = 0;
    LuGraphicsScene* scene = self->scene();
    if (scene && scene->focusItem() == self && otherItem && (otherItem == self || otherItem->isAncestorOf(self)))
        relation |= FocusChild;

    if (otherObject == self) {
        if (childId == 0 && otherChildId == 0)
            return relation | Self;
        if (childId == 0)
            return relation | Ancestor;
        if (otherChildId == 0)
            return relation | Child;
    }
    if (!otherItem)
        return relation;
    if (otherItem == self->parentItem())
        return relation | Child;
    // Two items without a parent count as siblings too, since both parents are then null.
    if (otherItem != self && otherItem->parentItem() == self->parentItem()) {
        relation |= Sibling;
        const LuRect mine = screenRect(0);
        const LuRect theirs = other->screenRect(0);
        const bool bothShown = !(state(0) & STATE_SYSTEM_INVISIBLE) && !(other->state(0) & STATE_SYSTEM_INVISIBLE);
        if (rectsMeet(mine, theirs) && bothShown) {
            // Siblings that meet get a covering bit and no direction. The one that comes later in
            // the parent's child list counts as lying on top.
            Pointer parent;
            other->navigate(Ancestor, 1, &parent);
            if (parent)
                relation |= parent->indexOfChild(this) > parent->indexOfChild(other) ? Covers : Covered;
            return relation;
        }
        // Otherwise the centres are compared, with up to one bit per axis. Centres at (10, 50) for
        // this item and (40, 20) for the other give Left and Down; equal coordinates on an axis
        // add no bit.
        const LuPoint a = mine.center();
        const LuPoint b = theirs.center();
        if (a.x < b.x)
            relation |= Left;
        else if (a.x > b.x)
            relation |= Right;
        if (a.y < b.y)
            relation |= Up;
        else if (a.y > b.y)
            relation |= Down;
        return relation;
    }
    if (otherItem == self || otherItem->isAncestorOf(self))
        return relation | Descendant;
    if (self->isAncestorOf(otherItem))
        return relation | Ancestor;
    return relation;
}

int32_t LuAccessibleWidget::childIndexAt(int32_t x, int32_t y) const
{
    LuGraphicsItem* self = item();
    if (!self || !self->isVisible() || !screenRect(0).contains(x, y))
        return -1;
    LuPointF local;
    // Undoes the mapping steps of screenRect in reverse order, so that the children's geometry is
    // tested in this item's own coordinates. The two methods must change together, or hits would
    // land beside the rectangles a client was told.
    if (LuGraphicsView* view = firstView(self)) {
        const LuPoint window = view->mapFromScreen(LuPoint(x, y));
        local = self->mapFromScene(view->mapToScene(view->mapFromWindow(LuPointF(window))));
    } else {
        // Without a view, scene coordinates are taken as screen coordinates, as in screenRect.
        local = self->mapFromScene(LuPointF(x, y));
    }
    const std::vector<LuGraphicsItem*> children = accessibleChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        LuGraphicsItem* child = children[i];
        if (!objectCast<LuFrameWindow>(child) && child->isVisible() && child->geometry().contains(local))
            return int32_t(i + 1);
    }
    return 0;
}

// Empties out first and judges success at the end by whether it was filled, so a case that finds
// nothing just leaves it empty. Entry counts from 1; Self, FocusChild and the four directions
// ignore it.
int32_t LuAccessibleWidget::navigate(uint32_t relation, int32_t entry, Pointer* out) const
{
    if (!out)
        return -1;
    out->reset();
    LuGraphicsItem* self = item();
    if (!self)
        return -1;
    switch (relation) {
    case Self:
        *out = accessibleFor(self);
        break;
    case Ancestor: {
        if (entry < 1)
            break;
        LuGraphicsItem* ancestor = self;
        // Climbs one parent per step, with the application as one more level above the topmost
        // item. For an item whose parent is a top-level window, entry 1 gives the window, 2 the
        // application, and 3 fails.
        for (int32_t step = 1; step <= entry; ++step) {
            LuGraphicsItem* next = ancestor->parentItem();
            if (!next) {
                if (step == entry)
                    *out = accessibleFor(LuApplication::instance());
                return *out ? 0 : -1;
            }
            ancestor = next;
        }
        *out = accessibleFor(ancestor);
        break;
    }
    case Child: {
        const std::vector<LuGraphicsItem*> children = accessibleChildren();
        if (entry >= 1 && entry <= int32_t(children.size()))
            *out = accessibleFor(children[size_t(entry - 1)]);
        break;
    }
    // Entry is a position in the parent's child list, not a distance from this item.
    case Sibling:
        if (Pointer parent = parentInterface())
            parent->navigate(Child, entry, out);
        break;
    // The focus is reported just when it lies on this item or below it; focus elsewhere in the
    // scene counts as not found.
    case FocusChild: {
        LuGraphicsItem* focus = self->scene() ? self->scene()->focusItem() : nullptr;
        if (self->hasFocus())
            *out = accessibleFor(self);
        else if (focus && (focus == self || self->isAncestorOf(focus)))
            *out = accessibleFor(focus);
        break;
    }
    case Up:
    case Down:
    case Left:
    case Right:
        navigateDirection(relation, out);
        break;
    case Covers:
    case Covered:
        navigateCovering(relation, entry, out);
        break;
    default:
        break;
    }
    return *out ? 0 : -1;
}

// Finds the nearest visible sibling whose centre lies beyond this item's centre in the wanted
// direction. Distance runs from the middle of this item's edge on that side to the middle of the
// candidate's facing edge. Going Right, edge middles at (99, 20) and (129, 60) differ by 30 and
// 40, which makes a distance of 50.
int32_t LuAccessibleWidget::navigateDirection(uint32_t relation, Pointer* out) const
{
    Pointer parent = parentInterface();
    if (!parent)
        return -1;
    const LuRect s = screenRect(0);
    const LuPoint startCentre = s.center();
    LuPoint start;
    switch (relation) {
    case Up: start = LuPoint(s.left + s.width() / 2, s.top); break;
    case Down: start = LuPoint(s.left + s.width() / 2, s.bottom); break;
    case Left: start = LuPoint(s.left, s.top + s.height() / 2); break;
    default: start = LuPoint(s.right, s.top + s.height() / 2); break;
    }

    // A candidate has to be nearer than this to be taken at all. The comparison below is strict,
    // so of two at the same whole-pixel distance the earlier child stays.
    int32_t best = 100000;
    const int32_t count = parent->childCount();
    for (int32_t i = 1; i <= count; ++i) {
        Pointer candidate;
        if (parent->navigate(Child, i, &candidate) != 0)
            continue;
        // The parent's list can hold this item as well, and the Self bit is what leaves it out.
        if ((relationWith(0, candidate.get(), 0) & Self) || (candidate->state(0) & STATE_SYSTEM_INVISIBLE))
            continue;
        const LuRect c = candidate->screenRect(0);
        const LuPoint centre = c.center();
        LuPoint point;
        bool beyond = false;
        switch (relation) {
        case Up:
            point = LuPoint(c.left + c.width() / 2, c.bottom);
            beyond = centre.y < startCentre.y;
            break;
        case Down:
            point = LuPoint(c.left + c.width() / 2, c.top);
            beyond = centre.y > startCentre.y;
            break;
        case Left:
            point = LuPoint(c.right, c.top + c.height() / 2);
            beyond = centre.x < startCentre.x;
            break;
        default:
            point = LuPoint(c.left, c.top + c.height() / 2);
            beyond = centre.x > startCentre.x;
            break;
        }
        if (!beyond)
            continue;
        const double dx = double(point.x) - start.x;
        const double dy = double(point.y) - start.y;
        const auto distance = int32_t(std::sqrt(dx * dx + dy * dy));
        if (distance < best) {
            best = distance;
            *out = std::move(candidate);
        }
    }
    return *out ? 0 : -1;
}

// Child order serves as stacking order: later siblings can cover this item, earlier ones can be
// covered by it. At position 3 of 5, Covers looks at children 4 and 5 and Covered at 1 and 2.
// Entry then picks the first, second or later match among those that are visible and meet this
// item's rectangle.
int32_t LuAccessibleWidget::navigateCovering(uint32_t relation, int32_t entry, Pointer* out) const
{
    Pointer parent = parentInterface();
    if (!parent || entry < 1)
        return -1;
    const int32_t position = parent->indexOfChild(this);
    const LuRect mine = screenRect(0);
    const int32_t first = relation == Covers ? position + 1 : 1;
    const int32_t last = relation == Covers ? parent->childCount() : position - 1;
    int32_t found = 0;
    for (int32_t i = first; i <= last; ++i) {
        Pointer candidate;
        if (parent->navigate(Child, i, &candidate) != 0)
            continue;
        if ((candidate->state(0) & STATE_SYSTEM_INVISIBLE) || !rectsMeet(mine, candidate->screenRect(0)))
            continue;
        if (++found == entry) {
            *out = std::move(candidate);
            return 0;
        }
    }
    return -1;
}

LuString LuAccessibleWidget::text(int32_t kind, int32_t childId) const
{
    LuGraphicsItem* self = item();
    switch (kind) {
    // The name does not come back empty: the item's own accessible name goes first, then the
    // stored name, then a frame window's title, and last a fixed text.
    case Name: {
        if (self) {
            const LuString own = self->accessibleName();
            if (!own.isEmpty())
                return own;
        }
        const LuString stored = storedName();
        if (!stored.isEmpty())
            return stored;
        // An untitled window still reads as something.
        auto* frame = objectCast<LuFrameWindow>(self);
        if (frame && childId == 0 && !frame->title().isEmpty())
            return frame->title();
        return str(L"NoNameWidget");
    }
    case Description: {
        if (!self)
            return LuString();
        const LuString own = self->accessibleDescription();
        // The tool tip fills in for an item without a description of its own.
        return own.isEmpty() ? self->toolTip() : own;
    }
    case Value:
        return valueText();
    case Help:
        return self ? self->helpText() : LuString();
    default:
        return LuString();
    }
}

LuString LuAccessibleWidget::storedName() const
{
    // Buttons and text items are named by their text when the interface is made; a client
    // may hold the object while that text changes.
    LuGraphicsItem* self = item();
    if (auto* button = objectCast<LuPushButton>(self))
        return labelText(button);
    if (auto* simpleText = objectCast<LuGraphicsSimpleTextItem>(self))
        return nonNull(simpleText->text());
    return m_storedName;
}

LuString LuAccessibleWidget::progressText(double value)
{
    char digits[64] = {};
    std::snprintf(digits, sizeof(digits), "%.2f", value);
    std::wstring result;
    // Zeros are dropped just while the result is still empty, so those after the first digit stay:
    // 1.0 prints as 1.00 and reads "100", 1.05 reads "105".
    for (const char* c = digits; *c; ++c) {
        if (*c == '.' || (result.empty() && *c == '0'))
            continue;
        result.push_back(wchar_t(*c));
    }
    // A bar at zero reads "0", not nothing.
    if (result.empty())
        result = L"0";
    return LuString::fromUtf16(result.c_str(), int(result.size()));
}

LuString LuAccessibleWidget::valueText() const
{
    // A value set by a client hides the item's own text for as long as it is not empty.
    if (!m_storedValue.isEmpty())
        return m_storedValue;
    LuGraphicsItem* self = item();
    if (auto* simpleText = objectCast<LuGraphicsSimpleTextItem>(self))
        return nonNull(simpleText->text());
    // A check box is a push button too, so it must be tested first or its checked state would be
    // lost from the value.
    if (auto* box = objectCast<LuCheckBox>(self))
        return str(box->isChecked() ? L"$Checked" : L"Unchecked") + labelText(box);
    if (auto* button = objectCast<LuPushButton>(self))
        return labelText(button);
    if (auto* edit = objectCast<LuSimpleEdit>(self)) {
        LuGraphicsEditText* editText = edit->editText();
        return editText && editText->document() ? nonNull(editText->document()->text()) : str(L"");
    }
    if (auto* bar = objectCast<LuProgressBar>(self))
        return progressText(bar->value());
    return str(L"");
}

// The child id is ignored and the rectangle is the item's own. For a hidden or vanished item,
// right and bottom are -1, which with inclusive edges leaves no width or height.
LuRect LuAccessibleWidget::screenRect(int32_t) const
{
    LuGraphicsItem* self = item();
    if (!self || !self->isVisible())
        return LuRect(0, 0, -1, -1);
    const LuPointF scenePos = self->mapToScene(LuPointF(0, 0));
    LuPoint origin = scenePos.toPoint();
    if (LuGraphicsView* view = firstView(self))
        origin = view->mapToScreen(view->mapToWindow(view->mapFromScene(scenePos)).toPoint());
    return LuRect::fromPosSize(origin.x, origin.y, int32_t(self->width()), int32_t(self->height()));
}

// The first class that matches decides, so a derived class takes the role of its base unless it is
// tested earlier. The role from construction is left for other classes and for an item that is
// gone.
int32_t LuAccessibleWidget::ownRole() const
{
    LuGraphicsItem* self = item();
    if (!self)
        return m_storedRole;
    if (objectCast<LuPushButton>(self))
        return ROLE_SYSTEM_PUSHBUTTON;
    if (objectCast<LuLabel>(self))
        return ROLE_SYSTEM_STATICTEXT;
    if (objectCast<LuSimpleEdit>(self))
        return ROLE_SYSTEM_TEXT;
    if (objectCast<LuProgressBar>(self))
        return ROLE_SYSTEM_PROGRESSBAR;
    if (objectCast<LuScrollBar>(self))
        return ROLE_SYSTEM_SCROLLBAR;
    if (objectCast<LuTitleBar>(self))
        return ROLE_SYSTEM_TITLEBAR;
    if (objectCast<LuImageWidget>(self))
        return ROLE_SYSTEM_DIAGRAM;
    return m_storedRole;
}

int32_t LuAccessibleWidget::role(int32_t childId) const
{
    if (childId == 0)
        return ownRole();
    const std::vector<LuGraphicsItem*> children = accessibleChildren();
    if (childId < 0 || childId > int32_t(children.size()))
        return 0;
    // A child's role is asked of its own interface with id 0, so a factory registered for the
    // child's class has its say.
    Pointer child = accessibleFor(children[size_t(childId - 1)]);
    return child ? child->role(0) : 0;
}

// Covers the item alone: a child id other than 0 gives no bits, so callers that want a child's
// state ask that child's own interface, as the navigation methods do.
uint32_t LuAccessibleWidget::state(int32_t childId) const
{
    LuGraphicsItem* self = item();
    if (childId != 0 || !self)
        return 0;
    uint32_t bits = 0;
    if (!self->isVisible())
        bits |= STATE_SYSTEM_INVISIBLE;
    if (self->focusPolicy() != 0)
        bits |= STATE_SYSTEM_FOCUSABLE;
    if (self->hasFocus())
        bits |= STATE_SYSTEM_FOCUSED;
    if (!self->isEnabled())
        bits |= STATE_SYSTEM_UNAVAILABLE;
    if (auto* frame = objectCast<LuFrameWindow>(self)) {
        if (frame->testFlag(LuGraphicsItem::ItemIsMovable))
            bits |= STATE_SYSTEM_MOVEABLE;
        if (frame->testAttribute(LuFrameWindow::Resizable))
            bits |= STATE_SYSTEM_SIZEABLE;
    }
    return bits;
}

// The text is kept for valueText whatever the item's class. An edit also has its document replaced
// and is then sent an event, since changing the document directly bypasses its input handling.
void LuAccessibleWidget::setValueText(const LuString& value)
{
    m_storedValue = value;
    auto* edit = objectCast<LuSimpleEdit>(item());
    LuGraphicsEditText* editText = edit ? edit->editText() : nullptr;
    LuTextDocument* document = editText ? editText->document() : nullptr;
    if (!document)
        return;
    // Clearing comes first, otherwise the insertion at position 0 would put the new text in front
    // of the old.
    document->clear();
    document->insertText(value, 0);
    if (LuGraphicsScene* scene = edit->scene()) {
        LuTextEditEvent event;
        event.changeKind = 0;
        scene->sendEventTo(edit, &event);
    }
}

LuString LuAccessibleWidget::actionString(int32_t action, int32_t kind, int32_t childId) const
{
    if (childId != 0)
        return LuString();
    if (action != DefaultAction && action != SetFocusAction)
        return str(L"");
    if (kind == Name)
        return str(L"SetFocus");
    if (kind == Description)
        return str(L"Passes focus to this widget");
    return str(L"");
}

// Both accepted actions begin by activating the window or moving the focus. SetFocusAction ends
// there, while DefaultAction goes on to toggle a check box or click the item.
bool LuAccessibleWidget::performAction(int32_t action, int32_t childId)
{
    if ((action != DefaultAction && action != SetFocusAction) || childId != 0)
        return false;
    LuGraphicsItem* self = item();
    if (!self || !self->isEnabled())
        return false;
    if (auto* frame = objectCast<LuFrameWindow>(self)) {
        // SetActiveWindow works on windows of the calling thread, so this has to run on the thread
        // that owns the window.
        if (HWND hwnd = frame->nativeHandle())
            SetActiveWindow(hwnd);
    } else if (self->focusPolicy() != 0 && self->scene()) {
        self->scene()->setFocusItem(self, LuGraphicsScene::OtherFocusReason);
        LuAccessibleEvents::scheduleFor(self);
    }
    if (action == SetFocusAction)
        return true;

    // A focus handler may have deleted the item.
    self = item();
    if (!self)
        return false;
    // A check box is switched directly and so needs no view; the other items get a click event
    // through theirs.
    if (auto* box = objectCast<LuCheckBox>(self)) {
        box->setChecked(!box->isChecked());
        return true;
    }
    if (self->focusPolicy() == 0)
        return false;
    LuGraphicsView* view = firstView(self);
    // Without a view nothing would receive the click.
    if (!view)
        return false;
    // No mouse position picks the item here, so the event names it both as clicked item and as
    // target. Do not use self after sending: a click handler may delete the item.
    LuMouseClickedEvent clicked;
    clicked.clickedItem = self;
    clicked.setTarget(self);
    view->sendEvent(&clicked);
    return true;
}
