/*
 * Builds a modal box out of nested items and handles its clicks. The constructor fills the parent
 * with the overlay and has buildPanel lay out a title row, a content area and a button row by
 * anchors. The three buttons share one callback, which climbs the item tree to the box, hides it,
 * reports the button and schedules the deletion. Clicks on the overlay start an animation of the
 * "flash" property, which the box registers in a table of its own and which turns the border on
 * and off.
 */
#include "gui/widgets/LuMessageBox.h"

#include "gui/animation/LuPropertyAnimation.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuPropertyRegistry.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuRect.h"
#include "gui/scene/LuRegion.h"
#include "gui/scene/LuRowPositioner.h"
#include "gui/widgets/LuPushButton.h"

LU_DEFINE_CLASS(LuMessageBox, LuWidgetItem, "MBOX")

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Built anew on each call, so registerProperties can use it before main without relying on a
// global string of this file being constructed already.
LuString flashName()
{
    return text(L"flash");
}

// Close, OK and Cancel: the box sits three levels up (button, row, panel, box).
void onButtonClicked(LuGraphicsItem* button, LuEvent* event)
{
    event->accept();
    LuGraphicsItem* up = button;
    // The climb relies on the depth buildPanel creates: the first step gives the row, the second
    // the panel, the third the box. An extra item between them would make the cast below miss the
    // box, and the click would do nothing more.
    for (int level = 0; level < 3 && up; ++level)
        up = up->parentItem();
    auto* box = objectCast<LuMessageBox>(up);
    if (!box)
        return;
    box->setVisible(false);
    // The handler runs while the box and its buttons still exist, so a listener can compare the
    // reported pointer with okButton() or cancelButton(). The pointer should not be kept, as the
    // button goes with the box.
    LuMessageBoxEvent report;
    report.button = button;
    if (LuItemEventHandler* handler = box->eventHandler())
        handler->run(&report);
    // Deletion is put off because this code still runs inside a callback of a button the box owns.
    box->deleteLater();
}

// A click on the overlay outside the panel flashes the border; one on the panel is not the
// box's own and leaves it alone.
void onOverlayClicked(LuGraphicsItem* item, LuEvent* event)
{
    auto* box = objectCast<LuMessageBox>(item);
    // The static_cast relies on this callback being registered for LuMouseClickedEvent alone.
    if (!box || static_cast<LuMouseClickedEvent*>(event)->clickedItem != box)
        return;
    event->accept();
    // While the box has an animation, further clicks are accepted but start no second flash that
    // would write the same property.
    if (!box->animations().empty())
        return;
    auto* animation = new LuPropertyAnimation();
    if (!animation)
        return;
    animation->setTargetItem(box);
    animation->setPropertyName(flashName());
    // The value runs from 1 to 30 within a second. Odd values hide the border and even ones show
    // it, so 1 starts with it hidden and 30 leaves it visible. An odd kFlashEnd would end with the
    // border hidden.
    animation->setStartValue(LuVariant(int32_t(1)));
    animation->setEndValue(LuVariant(int32_t(LuMessageBox::kFlashEnd)));
    animation->setDuration(LuMessageBox::kFlashDurationMs);
    // Nothing here keeps the pointer; the animation is deleted once it stops.
    animation->start(LuAbstractAnimation::DeleteWhenStopped);
}

} // namespace

bool LuMessageBox::registerProperties()
{
    // Each translation unit that includes the header calls this before main, and
    // ensurePropertiesRegistered calls it again, so the flag lets only the first call register the
    // property.
    static bool s_done = false;
    if (s_done)
        return true;
    s_done = true;
    LuPropertyRegistry::forClass(staticClassRecord())
        ->registerProperty(flashName(), luPropertyAccessor(&LuMessageBox::flash, &LuMessageBox::setFlash));
    return true;
}

void LuMessageBox::ensurePropertiesRegistered()
{
    LuWidgetItem::ensurePropertiesRegistered();
    registerProperties();
}

void LuMessageBox::setProperty(const LuString& name, const LuVariant& value)
{
    // The box's own table is asked first and anything not found there goes to the base class.
    // property and hasProperty search in the same order, so the three agree on which names exist.
    LuPropertyRegistry* own = LuPropertyRegistry::forClass(staticClassRecord());
    if (own->hasProperty(name)) {
        own->writeProperty(this, name, value);
        return;
    }
    LuWidgetItem::setProperty(name, value);
}

LuVariant LuMessageBox::property(const LuString& name) const
{
    LuPropertyRegistry* own = LuPropertyRegistry::forClass(staticClassRecord());
    if (own->hasProperty(name))
        return own->readProperty(this, name);
    return LuWidgetItem::property(name);
}

bool LuMessageBox::hasProperty(const LuString& name) const
{
    return LuPropertyRegistry::forClass(staticClassRecord())->hasProperty(name) || LuWidgetItem::hasProperty(name);
}

LuMessageBox::LuMessageBox(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuWidgetItem(parent, scene)
{
    setObjectName(text(L"messagebox"));
    setVisible(false);
    setZValue(10);
    setWindowDragMode(DragParent);
    // Without a parent there is nothing to fill, and the overlay's size is left to the owner.
    if (parent)
        anchors()->setFill(parent);
    if (LuItemEventHandler* handler = eventHandler())
        handler->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &onOverlayClicked);
    buildPanel();
}

LuMessageBox::~LuMessageBox() = default;

void LuMessageBox::setFlash(int32_t value)
{
    m_flash = value;
    // Comparing with 0 works for both signs: -3 % 2 is -1 in C++, so a test for 1 would miss
    // negative odd values.
    if (m_border)
        m_border->setVisible(value % 2 == 0);
}

// Creation order matters, since anchors refer to items made earlier: the content area needs both
// rows, and OK needs Cancel. The buttons' rows must stay direct children of the panel for
// onButtonClicked to find the box.
void LuMessageBox::buildPanel()
{
    m_panel = new LuWidgetItem(this);
    if (!m_panel)
        return;
    m_panel->setObjectName(text(L"panel"));
    m_panel->resize(340, 200);
    m_panel->anchors()->setCenterIn(this);
    // The corners are inclusive, so 339 and 199 are the last column and row of the 340x200 panel.
    // The region is given as fixed numbers and has to change together with the resize above.
    const LuRegion rounded(LuRect(0, 0, 339, 199), 6, 6);
    m_panel->setClipRegion(&rounded);
    m_panel->setFlag(ItemClipsChildrenToShape);

    m_panelBackground = new LuGraphicsMarginsPixmapItem(m_panel);
    if (m_panelBackground) {
        m_panelBackground->setObjectName(text(L"panelbackground"));
        m_panelBackground->anchors()->setFill(m_panel);
    }

    auto* titleRow = new LuGraphicsItem(m_panel);
    if (titleRow) {
        titleRow->setObjectName(text(L"titlerow"));
        titleRow->setHeight(38);
        LuAnchors* a = titleRow->anchors();
        a->setLeft(LuAnchorLine(m_panel, LuAnchorLine::Left));
        a->setTop(LuAnchorLine(m_panel, LuAnchorLine::Top));
        a->setRight(LuAnchorLine(m_panel, LuAnchorLine::Right));

        m_titleIcon = new LuGraphicsPixmapItem(titleRow);
        if (m_titleIcon) {
            LuAnchors* icon = m_titleIcon->anchors();
            icon->setLeftMargin(8);
            icon->setLeft(LuAnchorLine(titleRow, LuAnchorLine::Left));
            icon->setVerticalCenter(LuAnchorLine(titleRow, LuAnchorLine::VCenter));
        }
        m_titleText = new LuGraphicsSimpleTextItem(titleRow);
        if (m_titleText) {
            LuAnchors* title = m_titleText->anchors();
            if (m_titleIcon)
                title->setLeft(LuAnchorLine(m_titleIcon, LuAnchorLine::Right));
            title->setVerticalCenterOffset(-5);
            title->setVerticalCenter(LuAnchorLine(titleRow, LuAnchorLine::VCenter));
        }
        m_closeButton = makeButton(titleRow, L"closed", L"msgBoxCloseBtn");
        if (m_closeButton) {
            m_closeButton->setNormalImage(text(L"lugui:close_normal.png"));
            m_closeButton->setStateImage(StateHover, text(L"lugui:close_hover.png"));
            m_closeButton->setStateImage(StatePressed, text(L"lugui:close_down.png"));
            LuAnchors* close = m_closeButton->anchors();
            close->setTop(LuAnchorLine(titleRow, LuAnchorLine::Top));
            close->setRight(LuAnchorLine(titleRow, LuAnchorLine::Right));
        }
    }

    auto* bottomRow = new LuGraphicsItem(m_panel);
    if (bottomRow) {
        bottomRow->setObjectName(text(L"bottomrow"));
        bottomRow->setHeight(40);
        LuAnchors* a = bottomRow->anchors();
        // With a height of 40 and this margin, the row covers 140 to 180 of the panel's 200
        // pixels.
        a->setBottomMargin(20);
        a->setLeft(LuAnchorLine(m_panel, LuAnchorLine::Left));
        a->setBottom(LuAnchorLine(m_panel, LuAnchorLine::Bottom));
        a->setRight(LuAnchorLine(m_panel, LuAnchorLine::Right));

        m_cancelButton = makeButton(bottomRow, L"cancle", L"msgBoxCancelBtn");
        if (m_cancelButton) {
            m_cancelButton->setTextOnly();
            m_cancelButton->setText(text(L"Cancle"));
            LuAnchors* cancel = m_cancelButton->anchors();
            cancel->setRightMargin(6);
            cancel->setRight(LuAnchorLine(bottomRow, LuAnchorLine::Right));
            cancel->setVerticalCenter(LuAnchorLine(bottomRow, LuAnchorLine::VCenter));
        }
        m_okButton = makeButton(bottomRow, L"ok", L"msgBoxOkBtn");
        if (m_okButton) {
            m_okButton->setTextOnly();
            m_okButton->setText(text(L"OK"));
            // OK sits 10 pixels to the left of Cancel, which is why Cancel is made first.
            LuAnchors* ok = m_okButton->anchors();
            ok->setRightMargin(10);
            if (m_cancelButton)
                ok->setRight(LuAnchorLine(m_cancelButton, LuAnchorLine::Left));
            ok->setVerticalCenter(LuAnchorLine(bottomRow, LuAnchorLine::VCenter));
        }
    }

    auto* content = new LuGraphicsItem(m_panel);
    if (content && titleRow && bottomRow) {
        content->setObjectName(text(L"content"));
        LuAnchors* a = content->anchors();
        // The content area takes what the rows leave: from 38, below the title row, to 140, above
        // the button row, so 102 pixels.
        a->setTop(LuAnchorLine(titleRow, LuAnchorLine::Bottom));
        a->setBottom(LuAnchorLine(bottomRow, LuAnchorLine::Top));
        a->setLeft(LuAnchorLine(m_panel, LuAnchorLine::Left));
        a->setRight(LuAnchorLine(m_panel, LuAnchorLine::Right));

        m_contentRow = new LuRowPositioner(content);
        if (m_contentRow) {
            m_contentRow->setObjectName(text(L"contentrow"));
            // Filled by its anchors, so the row does not take its content's size.
            m_contentRow->setUseImplicitSize(false, false);
            m_contentRow->setSpacing(10);
            LuAnchors* row = m_contentRow->anchors();
            row->setLeftMargin(30);
            // The negative margin extends the row 10 pixels upwards, which moves its vertical
            // centre, and with it the icon and message, up by 5.
            row->setTopMargin(-10);
            row->setFill(content);
            m_messageIcon = new LuGraphicsPixmapItem(m_contentRow);
            m_messageText = new LuGraphicsSimpleTextItem(m_contentRow);
            for (LuGraphicsItem* part : {static_cast<LuGraphicsItem*>(m_messageIcon),
                                         static_cast<LuGraphicsItem*>(m_messageText)}) {
                if (part)
                    part->anchors()->setVerticalCenter(LuAnchorLine(m_contentRow, LuAnchorLine::VCenter));
            }
            if (m_messageIcon)
                m_messageIcon->setAccessibleName(text(L"msgBoxIcon"));
            if (m_messageText)
                m_messageText->setAccessibleName(text(L"msgBoxText"));
        }
    }

    // A child of the box and not of the panel, because the panel clips its children and the
    // margins of -8 place the border 8 pixels outside it on each side, 356x216 in all.
    m_border = new LuGraphicsMarginsPixmapItem(this);
    if (m_border) {
        m_border->setObjectName(text(L"border"));
        m_border->setZValue(1);
        m_border->setMargins(LuMargins(12, 12, 12, 12));
        m_border->setImageName(text(L"lugui:shadow.png"));
        LuAnchors* a = m_border->anchors();
        a->setMargins(-8);
        a->setFill(m_panel);
    }
}

LuPushButton* LuMessageBox::makeButton(LuGraphicsItem* row, const wchar_t* name, const wchar_t* accessibleName)
{
    auto* button = new LuPushButton(row);
    if (!button)
        return nullptr;
    button->setObjectName(text(name));
    button->setAccessibleName(text(accessibleName));
    // All three buttons get the same callback; listeners tell them apart by the button in the
    // report.
    if (LuItemEventHandler* handler = button->eventHandler())
        handler->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &onButtonClicked);
    return button;
}
