/*
 * Checks a message box that covers its parent: its layout, its flashing border, the reports from
 * its buttons and its delayed deletion. BoxFixture supplies a scene with a shown box, Reports
 * collects the events raised by button clicks, and drawWithFlash renders the scene with or without
 * the border for a pixel comparison. Animations and deletions finish while window messages are
 * dispatched, so the tests that wait for them run pumpUntil and watch a LuWeakRef, since the raw
 * pointer dangles once the object has gone.
 */
#include "gui/widgets/LuMessageBox.h"

#include "gui/animation/LuAbstractAnimation.h"
#include "gui/animation/LuPropertyAnimation.h"
#include "gui/core/LuDeferredDeleter.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuWeakRef.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuRowPositioner.h"
#include "gui/widgets/LuPushButton.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Runs the message loop until done() or about two seconds have passed.
bool pumpUntil(const std::function<bool()>& done)
{
    // Unsigned subtraction from this start value stays right even when the tick count wraps: a
    // start of 0xFFFFFFF0 and a later count of 0x10 give 0x20, that is 32 ms.
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 2000)
            return false;
        // With no handles to wait for, this sleeps until input arrives or 10 ms pass. The timeout
        // lets done() be asked again even when the queue stays silent.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        // The queue is emptied before the next wait, because the wait does not wake for messages
        // that an earlier peek has seen and left there.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// A 500x400 window content with a shown box over it: the panel lies at (80, 100).
struct BoxFixture {
    BoxFixture()
    {
        // The root's size fixes the numbers used below: a 340x200 panel centred in 500x400 starts
        // at ((500 - 340) / 2, (400 - 200) / 2).
        scene.root->setGeometry(LuRectF(0, 0, 500, 400));
        box = new LuMessageBox(scene.root);
        box->setVisible(true);
        guard = box;
    }
    LuPoint centreOf(LuGraphicsItem* item)
    {
        // Scene coordinates are needed because clicks are given in them, while a button's
        // geometry() is relative to its parent. The halves are cut to whole pixels.
        const LuRectF r = item->sceneBoundingRect();
        return LuPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
    }
    WidgetTestScene scene;
    LuMessageBox* box = nullptr;
    // Tells whether the box still exists. After a button click and some pumping, box itself must
    // no longer be dereferenced.
    LuWeakRef guard;
};

// The buttons a box reports, through its event signals.
class Reports : public LuSlotTarget {
public:
    void onReport(LuGraphicsItem* owner, LuEvent* event)
    {
        // The cast gives null for an event of another class; the assertion then leaves this
        // handler before anything is recorded, so both lists keep the same length.
        auto* report = objectCast<LuMessageBoxEvent>(event);
        ASSERT_NE(report, nullptr);
        owners.push_back(owner);
        buttons.push_back(report->button);
    }
    std::vector<LuGraphicsItem*> owners;
    std::vector<LuGraphicsItem*> buttons;
};

// The box drawn with its border shown or hidden (through flash).
void drawWithFlash(BoxFixture& f, int flash, LuDibSurface* surface)
{
    // Parity decides: 1 hides the border and 0 shows it. The box keeps this value after the
    // drawing.
    f.box->setFlash(flash);
    f.scene.draw(surface);
}

} // namespace

TEST(LuMessageBoxTest, ANewBoxIsAHiddenOverlayWithTheCentredPanelAndItsParts)
{
    BoxFixture f;
    // A second box that nobody shows, to see the state right after construction. Declared after
    // the fixture, it is destroyed before the scene that holds its parent.
    LuMessageBox fresh(f.scene.root);
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_EQ(fresh.flash(), 0);

    LuMessageBox* box = f.box;
    EXPECT_EQ(box->zValue(), 10);
    EXPECT_EQ(box->windowDragMode(), LuWidgetItem::DragParent);
    EXPECT_EQ(box->geometry(), LuRectF(0, 0, 500, 400));
    ASSERT_NE(box->panel(), nullptr);
    // In the box's coordinates, whereas the background below is placed in the panel's own, hence
    // its origin of (0, 0).
    EXPECT_EQ(box->panel()->geometry(), LuRectF(80, 100, 340, 200));
    EXPECT_TRUE(box->panel()->testFlag(LuGraphicsItem::ItemClipsChildrenToShape));
    EXPECT_NE(box->panel()->clipRegion(), nullptr);
    EXPECT_EQ(box->panelBackground()->geometry(), LuRectF(0, 0, 340, 200));

    ASSERT_NE(box->border(), nullptr);
    EXPECT_EQ(box->border()->objectName(), text(L"border"));
    // The border hangs on the box and not on the panel: the panel clips its children to its shape,
    // which would cut off the part of the border outside it.
    EXPECT_EQ(box->border()->parentItem(), box);
    EXPECT_EQ(box->border()->zValue(), 1);
    EXPECT_EQ(box->border()->margins(), LuMargins(12, 12, 12, 12));
    // The panel's rectangle grown by 8 on each side: 80 - 8 = 72, 100 - 8 = 92, 340 + 16 = 356,
    // 200 + 16 = 216.
    EXPECT_EQ(box->border()->geometry(), LuRectF(72, 92, 356, 216));
    EXPECT_FALSE(box->border()->image().isNull());

    const struct {
        LuPushButton* button;
        const wchar_t* name;
        const wchar_t* accessible;
    } buttons[] = {
        {box->closeButton(), L"closed", L"msgBoxCloseBtn"},
        {box->okButton(), L"ok", L"msgBoxOkBtn"},
        {box->cancelButton(), L"cancle", L"msgBoxCancelBtn"},
    };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->objectName(), text(b.name));
        EXPECT_EQ(b.button->accessibleName(), text(b.accessible));
        // Each sits three levels below the box.
        EXPECT_EQ(b.button->parentItem()->parentItem()->parentItem(), box);
    }
    EXPECT_EQ(box->okButton()->textItem()->text(), text(L"OK"));
    EXPECT_EQ(box->cancelButton()->textItem()->text(), text(L"Cancle"));
    // Close at the title row's top right; Cancel and OK right-aligned in the bottom row,
    // 20 above the panel's bottom.
    EXPECT_EQ(box->closeButton()->geometry(), LuRectF(340 - 44, 0, 44, 22));
    const LuRectF cancel = box->cancelButton()->geometry();
    const LuRectF ok = box->okButton()->geometry();
    // The right edge of Cancel lies at 334, and OK ends 10 to the left of Cancel's left edge,
    // whatever widths the two buttons have.
    EXPECT_DOUBLE_EQ(cancel.x + cancel.width, 340 - 6);
    EXPECT_DOUBLE_EQ(ok.x + ok.width, cancel.x - 10);
    EXPECT_DOUBLE_EQ(box->cancelButton()->parentItem()->y(), 200 - 20 - 40);
    // Both centres lie at 20, the middle of a row 40 high, so the buttons line up even if their
    // heights differ.
    EXPECT_DOUBLE_EQ(cancel.y + cancel.height / 2, 20);
    EXPECT_DOUBLE_EQ(ok.y + ok.height / 2, 20);

    // The content row between the two rows, its parts centred on it.
    LuRowPositioner* row = box->contentRow();
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->spacing(), 10);
    EXPECT_DOUBLE_EQ(row->x(), 30);
    EXPECT_DOUBLE_EQ(row->y(), -10);
    EXPECT_DOUBLE_EQ(row->parentItem()->y(), 38);
    // The area starts at 38 and is 102 high, so it ends at 140.
    EXPECT_DOUBLE_EQ(row->parentItem()->height(), 140 - 38);
    EXPECT_EQ(box->messageIcon()->accessibleName(), text(L"msgBoxIcon"));
    EXPECT_EQ(box->messageText()->accessibleName(), text(L"msgBoxText"));
    // Picture and text are set before the positions are read, because the row places its parts by
    // their sizes.
    box->messageIcon()->setImageName(text(L"lugui:icon_notice.png"));
    box->messageText()->setText(text(L"Velora is still running."));
    EXPECT_DOUBLE_EQ(box->messageIcon()->x(), 0);
    EXPECT_DOUBLE_EQ(box->messageText()->x(), 16 + 10);
    // Half of the 16 pixel icon is 8, so this compares the icon's centre with the row's.
    EXPECT_DOUBLE_EQ(box->messageIcon()->y() + 8, row->height() / 2);
    EXPECT_DOUBLE_EQ(box->messageText()->y() + box->messageText()->height() / 2, row->height() / 2);

    box->titleIcon()->setImageName(text(L"lugui:icon.png"));
    box->titleText()->setText(text(L"Velora"));
    EXPECT_DOUBLE_EQ(box->titleIcon()->x(), 8);
    EXPECT_DOUBLE_EQ(box->titleText()->x(), 8 + 16);
    EXPECT_DOUBLE_EQ(box->titleText()->y() + box->titleText()->height() / 2, 19 - 5);
}

TEST(LuMessageBoxTest, EvenFlashValuesShowTheBorderAndOddOnesHideIt)
{
    BoxFixture f;
    const struct {
        int value;
        // The negative values matter: in C++ -3 % 2 is -1, so a parity test written as == 1 would
        // take -3 for even. The last value, 30, is the one the click animation ends on.
        bool shown;
    } cases[] = {{3, false}, {4, true}, {0, true}, {1, false}, {-3, false}, {-4, true}, {30, true}};
    for (const auto& c : cases) {
        f.box->setFlash(c.value);
        EXPECT_EQ(f.box->flash(), c.value);
        EXPECT_EQ(f.box->border()->isVisible(), c.shown) << c.value;
    }
    // The named property reaches the same setter and getter, not the dynamic map.
    const LuString flash = text(L"flash");
    EXPECT_TRUE(f.box->hasProperty(flash));
    f.box->setProperty(flash, LuVariant(int32_t(7)));
    EXPECT_EQ(f.box->flash(), 7);
    EXPECT_FALSE(f.box->border()->isVisible());
    EXPECT_EQ(f.box->property(flash).toInt(), 7);
    // An entry here would mean that the name was stored beside the real property instead of
    // reaching setFlash.
    EXPECT_TRUE(f.box->dynamicProperties().empty());
    // Others still go where they always went.
    f.box->setProperty(text(L"opacity"), LuVariant(0.5));
    EXPECT_EQ(f.box->opacity(), 0.5);
    f.box->setProperty(text(L"note"), LuVariant(int32_t(1)));
    // The single entry is "note"; neither flash nor opacity has left one.
    EXPECT_EQ(f.box->dynamicProperties().size(), 1u);
}

TEST(LuMessageBoxTest, AClickOnTheOverlayFlashesTheBorderOnceAndItEndsShown)
{
    BoxFixture f;
    // Outside the panel, which covers x 80 to 419 and y 100 to 299, so the overlay itself gets the
    // click.
    f.scene.click(LuPoint(10, 10));
    ASSERT_EQ(f.box->animations().size(), 1u);
    LuAbstractAnimation* flashing = f.box->animations()[0];
    auto* property = objectCast<LuPropertyAnimation>(flashing);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->propertyName(), text(L"flash"));
    EXPECT_EQ(property->duration(), 1000);
    EXPECT_EQ(property->state(), LuAbstractAnimation::Running);

    f.scene.click(LuPoint(20, 390)); // a second quick click
    ASSERT_EQ(f.box->animations().size(), 1u);
    // The same object as before: a click during a running flash neither stacks a second animation
    // nor replaces the first.
    EXPECT_EQ(f.box->animations()[0], flashing);

    bool sawHidden = false, sawShown = false;
    // The animation is gone when it has finished, so from here on its end is seen through this
    // reference and not through the flashing pointer.
    LuWeakRef animation(flashing);
    // Visibility is sampled on every pass before the end is tested. The animation's 1000 ms fit
    // into the two seconds pumpUntil allows.
    EXPECT_TRUE(pumpUntil([&] {
        (f.box->border()->isVisible() ? sawShown : sawHidden) = true;
        return !animation.isAlive();
    }));
    EXPECT_TRUE(sawHidden);
    EXPECT_TRUE(sawShown);
    // The end value has to be even, or the box would be left without its border.
    EXPECT_EQ(f.box->flash(), 30);
    EXPECT_TRUE(f.box->border()->isVisible());
    EXPECT_TRUE(f.box->animations().empty());
}

TEST(LuMessageBoxTest, AClickInsideThePanelDoesNotFlash)
{
    BoxFixture f;
    f.scene.click(LuPoint(100, 250)); // on the panel, beside the buttons
    f.scene.click(f.centreOf(f.box->messageText()));
    EXPECT_TRUE(f.box->animations().empty());
    EXPECT_TRUE(f.box->isVisible());
    // While one on the overlay does.
    f.scene.click(LuPoint(450, 50));
    EXPECT_EQ(f.box->animations().size(), 1u);
}

TEST(LuMessageBoxTest, EachButtonHidesTheBoxReportsItselfAndTheBoxGoesLater)
{
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        // A new scene for each button, because the click uses the box up.
        BoxFixture f;
        LuPushButton* button = which == 0 ? f.box->okButton() : which == 1 ? f.box->cancelButton() : f.box->closeButton();
        Reports reports;
        // Connected before the click, since the report has already arrived when click() returns.
        f.box->eventSignals()->connect(LuMessageBoxEvent::staticClassRecord(), &reports, &Reports::onReport);

        f.scene.click(f.centreOf(button));
        EXPECT_FALSE(f.box->isVisible());
        ASSERT_EQ(reports.buttons.size(), 1u);
        EXPECT_EQ(reports.buttons[0], button);
        EXPECT_EQ(reports.owners[0], f.box);
        // No message has been pumped by the test yet, so the queued deletion has not run.
        EXPECT_TRUE(f.guard.isAlive()) << "deleted later, not now";
        EXPECT_TRUE(pumpUntil([&] { return !f.guard.isAlive(); }));
        // The deleted box must also have left its parent's child list, or the root would keep a
        // dangling pointer.
        EXPECT_TRUE(f.scene.root->childItems().empty());
    }
}

TEST(LuMessageBoxTest, ABoxShownAgainBeforeItGoesIsDeletedOnce)
{
    BoxFixture f;
    Reports reports;
    f.box->eventSignals()->connect(LuMessageBoxEvent::staticClassRecord(), &reports, &Reports::onReport);
    f.box->setVisible(true);
    f.scene.click(f.centreOf(f.box->okButton()));
    f.box->setVisible(true); // shown again while its deletion is queued
    f.scene.click(f.centreOf(f.box->cancelButton()));
    // Both clicks are reported, but the two requests to delete must come down to one deletion.
    EXPECT_EQ(reports.buttons.size(), 2u);
    EXPECT_TRUE(pumpUntil([&] { return !f.guard.isAlive(); }));
    // Nothing may stay queued for a box that no longer exists.
    EXPECT_EQ(LuDeferredDeleter::instance().pendingCount(), 0);
}

TEST(LuMessageBoxTest, TheBorderReachesEightPixelsBeyondThePanelAndLiesAboveItsBackground)
{
    BoxFixture f;
    // Gives the panel something visible, so that the border has a background to be drawn over.
    f.box->panelBackground()->setImageName(text(L"lugui:btn_4word_normal.png"));
    LuDibSurface without, with;
    drawWithFlash(f, 1, &without);
    drawWithFlash(f, 0, &with);
    // Right and bottom are inclusive, so -1 makes this empty, and a single pixel is LuRect(x, y,
    // x, y) below.
    LuRect changed(0, 0, -1, -1);
    bool any = false, insidePanel = false;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (WidgetTestScene::pixel(with, x, y) == WidgetTestScene::pixel(without, x, y))
                continue;
            changed = any ? changed.united(LuRect(x, y, x, y)) : LuRect(x, y, x, y);
            any = true;
            insidePanel = insidePanel || (x >= 80 && x < 420 && y >= 100 && y < 300);
        }
    }
    ASSERT_TRUE(any);
    // The border's geometry as inclusive edges: 72 + 356 - 1 = 427 and 92 + 216 - 1 = 307.
    EXPECT_EQ(changed, LuRect(72, 92, 427, 307));
    EXPECT_TRUE(insidePanel) << "drawn over the panel's background";
    // The panel's own background is still there without the border.
    EXPECT_TRUE(WidgetTestScene::inked(WidgetTestScene::pixel(without, 250, 200)));
}
