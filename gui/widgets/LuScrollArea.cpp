/*
 * Keeps scroll bars and content place in step with the sizes of the area and its content. A single
 * watcher listens to both items, and each geometry change leads to updateBars(), which decides on
 * the bars, anchors them and has each one report its value. The bars answer through
 * scrollContentTo(), which moves the content. m_updating guards this circle: while it is set,
 * geometry changes made by the area itself do not start another update.
 */
#include "gui/widgets/LuScrollArea.h"

#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/widgets/LuScrollBar.h"

LU_DEFINE_CLASS(LuScrollArea, LuWidgetItem, "SLAA")

void LuScrollArea::GeometryWatcher::itemChanged(int mask, LuGraphicsItem* item, const LuVariant&, const LuVariant&)
{
    // The watcher hears of the area's own end too; only the content's matters here. Other changes
    // are geometry changes of either item.
    if (mask == DestroyedMask) {
        if (item == m_area->m_content)
            m_area->forgetContent();
        return;
    }
    m_area->updateBars();
}

LuScrollArea::LuScrollArea(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuWidgetItem(parent, scene)
    , m_watcher(this)
{
    setObjectName(LuString::fromUtf16(L"scrollarea"));
    setFlag(ItemClipsChildrenToShape);
    // The area watches itself because its own size decides as much as the content's whether bars
    // are needed.
    addChangeListener(&m_watcher);
    if (LuGraphicsFrameItem* frame = background()) {
        frame->setZValue(-2);
        frame->setImageName(StateNormal, LuString::fromUtf16(L"lugui:edit_normal.png"));
        frame->setMargins(LuMargins(6, 6, 6, 6));
    }
}

LuScrollArea::~LuScrollArea()
{
    // m_watcher is a member, so it is destroyed before the base class destructor runs; the items
    // must not be left holding a pointer to it.
    m_watcher.detachFromAll();
}

void LuScrollArea::setContentItem(LuGraphicsItem* item)
{
    if (item == m_content || item == this)
        return;
    forgetContent();
    if (!item)
        return;
    // Reparenting comes while m_content is still null, so a child removal it sets off cannot be
    // taken in itemChange for the loss of the content.
    item->setParentItem(this);
    m_content = item;
    m_content->addChangeListener(&m_watcher);
    // The content sits at its margins until a bar moves it.
    LuAnchors* margins = m_content->anchors();
    // The flag keeps the move from starting an update through the watcher; the one below does it
    // once, with the content in place.
    m_updating = true;
    m_content->setPos(margins->leftMargin(), margins->topMargin());
    m_updating = false;
    updateBars();
}

// Stops watching the content but leaves it a child. The pointer is cleared before updateBars(),
// which then finds no need for bars, hides them and sets their values to 0.
void LuScrollArea::forgetContent()
{
    if (!m_content)
        return;
    m_content->removeChangeListener(&m_watcher);
    m_content = nullptr;
    updateBars();
}

LuVariant LuScrollArea::itemChange(int change, const LuVariant& value)
{
    // Content taken elsewhere is no longer scrolled here.
    if (change == ItemChildRemovedChange && value.itemValue() && value.itemValue() == m_content)
        forgetContent();
    return LuWidgetItem::itemChange(change, value);
}

// The content's length plus its margins on both sides: a height of 300 with margins of 10 and 10
// gives 320. Needs a content item; the callers check for one.
double LuScrollArea::contentExtent(int32_t orientation) const
{
    LuAnchors* margins = m_content->anchors();
    if (orientation == LuScrollBar::Vertical)
        return margins->topMargin() + m_content->height() + margins->bottomMargin();
    return margins->leftMargin() + m_content->width() + margins->rightMargin();
}

LuScrollBar* LuScrollArea::ensureBar(int32_t orientation)
{
    // A reference to the member, so the assignment below stores the new bar in the area.
    LuScrollBar*& bar = orientation == LuScrollBar::Vertical ? m_verticalBar : m_horizontalBar;
    if (bar)
        return bar;
    // A new bar begins as vertical with value 0 and reports that at once, which moves the content
    // to its top. The last loop of updateBars() restores the place from the bars' real values.
    bar = new LuScrollBar(this);
    if (!bar)
        return nullptr;
    bar->setVisible(false);
    bar->setOrientation(orientation);
    LuAnchors* anchors = bar->anchors();
    if (orientation == LuScrollBar::Vertical) {
        bar->setObjectName(LuString::fromUtf16(L"verticalscroll"));
        anchors->setTopMargin(1);
        anchors->setBottomMargin(1);
        anchors->setRightMargin(2);
        anchors->setTop(LuAnchorLine(this, LuAnchorLine::Top));
        anchors->setBottom(LuAnchorLine(this, LuAnchorLine::Bottom));
        anchors->setRight(LuAnchorLine(this, LuAnchorLine::Right));
    } else {
        bar->setObjectName(LuString::fromUtf16(L"horizontalscroll"));
        anchors->setLeftMargin(2);
        anchors->setBottomMargin(2);
        anchors->setRightMargin(1);
        anchors->setLeft(LuAnchorLine(this, LuAnchorLine::Left));
        anchors->setBottom(LuAnchorLine(this, LuAnchorLine::Bottom));
        anchors->setRight(LuAnchorLine(this, LuAnchorLine::Right));
    }
    return bar;
}

void LuScrollArea::updateBars()
{
    if (m_updating)
        return;
    m_updating = true;
    // Only a content strictly larger than the area needs a bar: an area 200 high shows none for an
    // extent of 200. The full size is compared, so a bar's own thickness does not call for the
    // other bar.
    const bool needsVertical = m_content && height() < contentExtent(LuScrollBar::Vertical);
    const bool needsHorizontal = m_content && width() < contentExtent(LuScrollBar::Horizontal);
    const struct {
        bool needed;
        int32_t orientation;
    } bars[] = {{needsVertical, LuScrollBar::Vertical}, {needsHorizontal, LuScrollBar::Horizontal}};
    for (const auto& b : bars) {
        LuScrollBar* bar = b.needed ? ensureBar(b.orientation)
                                    : (b.orientation == LuScrollBar::Vertical ? m_verticalBar : m_horizontalBar);
        if (!bar)
            continue;
        if (b.needed) {
            bar->setVisible(true);
        } else if (bar->isVisible()) {
            bar->setVisible(false);
            // A bar that is shown again later starts from the beginning.
            bar->setValue(0);
        }
    }
    // Each bar stops where the other one starts, both decided first so that neither is
    // anchored to a bar about to be hidden.
    const bool verticalShown = m_verticalBar && m_verticalBar->isVisible();
    const bool horizontalShown = m_horizontalBar && m_horizontalBar->isVisible();
    if (m_verticalBar)
        m_verticalBar->anchors()->setBottom(horizontalShown ? LuAnchorLine(m_horizontalBar, LuAnchorLine::Top)
                                                            : LuAnchorLine(this, LuAnchorLine::Bottom));
    if (m_horizontalBar)
        m_horizontalBar->anchors()->setRight(verticalShown ? LuAnchorLine(m_verticalBar, LuAnchorLine::Left)
                                                           : LuAnchorLine(this, LuAnchorLine::Right));
    // With both bars shown the horizontal one takes the focus.
    setFocusProxy(horizontalShown ? m_horizontalBar : verticalShown ? m_verticalBar : nullptr);
    m_updating = false;

    // Lengths and anchors may have changed, so thumbs and content are placed anew. The flag is
    // already clear, but scrollContentTo sets it around its own move.
    for (LuScrollBar* bar : {m_verticalBar, m_horizontalBar}) {
        if (!bar)
            continue;
        bar->placeThumb();
        bar->informArea();
    }
}

// f = 0 puts the content at its leading margin, f = 1 shows its end. With an area of 200, an
// extent of 320 and a leading margin of 10, f = 0.5 gives 10 + (200 - 320) * 0.5 = -50. Content
// that fits goes to its leading margin whatever f is.
void LuScrollArea::scrollContentTo(double f, int32_t orientation)
{
    if (!m_content)
        return;
    LuAnchors* margins = m_content->anchors();
    const bool vertical = orientation == LuScrollBar::Vertical;
    const double areaLength = vertical ? height() : width();
    const double contentLength = contentExtent(orientation);
    const double leading = vertical ? margins->topMargin() : margins->leftMargin();
    double place = leading;
    if (areaLength < contentLength) {
        if (!(areaLength > LuScrollBar::kEpsilon))
            return;
        place = leading + (areaLength - contentLength) * f;
    }
    // The old state is put back instead of false, because this also runs inside updateBars(),
    // where the flag must stay set.
    const bool wasUpdating = m_updating;
    m_updating = true;
    if (vertical)
        m_content->setY(place);
    else
        m_content->setX(place);
    m_updating = wasUpdating;
}
