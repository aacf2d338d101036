/*
 * Checks the base widget: how it is built, how mouse, focus, drag and enabling change its state,
 * and how the state picks the picture shown. Events enter through the test scene, either at a
 * point or sent straight to the widget. Signal receivers get them and may accept them or delete
 * the widget, and otherwise the widget's handler sets bits on the background frame, from which the
 * state is read. Two things outside the widget are checked as well: the cursor stack, which is
 * shared by the whole process and has to be left as it was found, and the scene's record of the
 * hovered item, which decides what a widget shows when it is enabled again.
 */
#include "gui/widgets/LuWidgetItem.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/widgets/LuWidgetEventHandler.h"
#include "gui/window/LuCursor.h"
#include "gui/window/LuCursorManager.h"
#include "gui/window/LuCursorShape.h"

#include "PaintTestSupport.h"
#include "WidgetTestScene.h"

#include "gui/core/LuWeakRef.h"

#include <gtest/gtest.h>

namespace {

using Frame = LuGraphicsFrameItem;

const LuColor kNormal(0, 0, 200);
const LuColor kHover(0, 200, 0);
const LuColor kPressed(200, 0, 0);
const LuColor kDisabled(90, 90, 90);

// A 60 x 20 widget at (20, 30) under the scene's recording root, with a picture per state.
class LuWidgetItemTest : public ::testing::Test {
protected:
    // Each picture has one plain colour, so a single pixel of the drawn widget tells which state
    // is shown. Focus gets no picture of its own here.
    void SetUp() override
    {
        widget = new LuWidgetItem(world.root);
        widget->setGeometry(LuRectF(20, 30, 60, 20));
        Frame* frame = widget->background();
        frame->setImage(LuWidgetItem::StateNormal, painttest::solidImage(6, 6, kNormal));
        frame->setImage(LuWidgetItem::StateHover, painttest::solidImage(6, 6, kHover));
        frame->setImage(LuWidgetItem::StatePressed, painttest::solidImage(6, 6, kPressed));
        frame->setImage(LuWidgetItem::StateDisabled, painttest::solidImage(6, 6, kDisabled));
    }

    // A layer can be visible and still fully transparent, as hovering fades in, so both are
    // checked. A state without a layer counts as not shown.
    bool layerShown(int index) const
    {
        LuGraphicsMarginsPixmapItem* layer = widget->background()->layer(index);
        return layer && layer->isVisible() && layer->opacity() > 0;
    }

    // In scene coordinates; within the widget this is (10, 10).
    LuPoint inside() const { return LuPoint(30, 40); }

    WidgetTestScene world;
    LuWidgetItem* widget = nullptr;
};

// Accepts every event it receives through the event signals.
class AcceptingReceiver : public LuSlotTarget {
public:
    // Accepting here ends the event's way before the widget's own handler reacts to it.
    void onEvent(LuGraphicsItem* owner, LuEvent* event)
    {
        ++calls;
        lastOwner = owner;
        event->accept();
    }
    int calls = 0;
    LuGraphicsItem* lastOwner = nullptr;
};

TEST_F(LuWidgetItemTest, IsBuiltAsAFocusableHoverableWidgetWithAFilledBackground)
{
    const uint32_t flags = LuGraphicsItem::ItemIsFocusable | LuGraphicsItem::ItemAcceptsHoverEvents
                           | LuGraphicsItem::ItemStopsClickFocusPropagation | LuGraphicsItem::ItemStopsEventPropagation
                           | LuGraphicsItem::ItemContainsChildrenInShape | LuGraphicsItem::ItemHasNoContents
                           | LuGraphicsItem::ItemIsWidget;
    // The whole set is compared, so a flag added to the constructor fails this test just as a
    // missing one does.
    EXPECT_EQ(widget->flags(), flags);
    EXPECT_EQ(widget->focusPolicy(), LuGraphicsItem::ClickFocus);
    EXPECT_EQ(widget->acceptedMouseButtons(), uint32_t(LuMouseEvent::LeftButton));
    EXPECT_EQ(widget->windowDragMode(), LuWidgetItem::DragNone);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateNormal);

    Frame* frame = widget->background();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentItem(), widget);
    EXPECT_EQ(frame->objectName(), LuString::fromUtf16(L"background"));
    EXPECT_EQ(frame->geometry(), LuRectF(0, 0, 60, 20));
    // The background has to follow each new size of the widget, or the picture would no longer
    // fill it.
    widget->resize(90, 30);
    EXPECT_EQ(frame->geometry(), LuRectF(0, 0, 90, 30));

    auto* handler = objectCast<LuWidgetEventHandler>(widget->eventHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->item(), widget);
    EXPECT_EQ(handler->background(), frame);
    EXPECT_TRUE(LuClassRegistry::instance().containsName(LuString::fromUtf16(L"LuWidgetItem")));
    EXPECT_EQ(LuWidgetItem::staticClassRecord()->classId, luClassCode("WTIM"));
}

// Several bits can be set at once. Disabled wins over pressed, pressed over focused and focused
// over hovered; with none set the state is normal.
TEST_F(LuWidgetItemTest, StateFollowsTheBackgroundBitsDisabledFirst)
{
    const struct {
        bool disabled, pressed, focused, hovered;
        LuWidgetItem::WidgetState expected;
    } rows[] = {
        {false, false, false, false, LuWidgetItem::StateNormal},
        {false, false, false, true, LuWidgetItem::StateHover},
        {false, false, true, false, LuWidgetItem::StateFocus},
        {false, false, true, true, LuWidgetItem::StateFocus},
        {false, true, false, false, LuWidgetItem::StatePressed},
        {false, true, true, true, LuWidgetItem::StatePressed},
        {true, false, false, false, LuWidgetItem::StateDisabled},
        {true, true, true, true, LuWidgetItem::StateDisabled},
    };
    Frame* frame = widget->background();
    for (const auto& row : rows) {
        // Each row sets all four bits, so nothing is left over from the row before.
        frame->setDisabled(row.disabled);
        frame->setPressed(row.pressed);
        frame->setFocused(row.focused);
        frame->setHovered(row.hovered);
        EXPECT_EQ(widget->state(), row.expected) << row.disabled << row.pressed << row.focused << row.hovered;
    }
}

TEST_F(LuWidgetItemTest, PressAndReleaseAreAcceptedSoTheParentSeesNeither)
{
    // A plain item in the same place shows that the root would see what is not accepted.
    auto* plain = new LuGraphicsItem(world.root);
    plain->setGeometry(LuRectF(200, 30, 60, 20));
    plain->setAcceptedMouseButtons(LuMouseEvent::LeftButton);
    plain->setEventHandler(new LuDefaultItemEventHandler());
    world.click(LuPoint(210, 40));
    EXPECT_TRUE(world.recorder->saw(LuMouseDownEvent::staticClassRecord()));
    EXPECT_TRUE(world.recorder->saw(LuMouseUpEvent::staticClassRecord()));

    // The plain item's press and release are already recorded. Without clearing them the checks
    // below would find those.
    world.recorder->seen.clear();
    world.press(inside());
    EXPECT_EQ(widget->state(), LuWidgetItem::StatePressed);
    EXPECT_TRUE(layerShown(LuWidgetItem::StatePressed));
    world.release(inside());
    EXPECT_EQ(widget->state(), LuWidgetItem::StateNormal);
    EXPECT_FALSE(layerShown(LuWidgetItem::StatePressed));
    EXPECT_FALSE(world.recorder->saw(LuMouseDownEvent::staticClassRecord()));
    EXPECT_FALSE(world.recorder->saw(LuMouseUpEvent::staticClassRecord()));
}

TEST_F(LuWidgetItemTest, HoverLeaveKeepsPressedUntilTheRelease)
{
    world.sendTo<LuHoverEnterEvent>(widget);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateHover);
    world.press(inside());
    // Only the hover ends here. Pressed ranks above hover and stays until the button is released.
    world.sendTo<LuHoverLeaveEvent>(widget);
    EXPECT_EQ(widget->state(), LuWidgetItem::StatePressed);
    EXPECT_TRUE(layerShown(LuWidgetItem::StatePressed));
    world.release(LuPoint(250, 150)); // away from the widget: the grab still brings it there
    // Normal and not hover, because the leave came before the release.
    EXPECT_EQ(widget->state(), LuWidgetItem::StateNormal);
}

TEST_F(LuWidgetItemTest, AReceiverThatAcceptsThePressStopsThePressedImage)
{
    AcceptingReceiver receiver;
    LuEventSignalDispatch* signals = widget->eventSignals();
    ASSERT_NE(signals, nullptr);
    // Asking again must give the same object, or receivers connected earlier would be lost.
    EXPECT_EQ(widget->eventSignals(), signals) << "made once";
    EXPECT_EQ(signals->owner(), widget);
    // The receiver gets the press before the widget's handler does. Once it is accepted, the
    // handler does not mark the widget as pressed.
    signals->connect(LuMouseDownEvent::staticClassRecord(), &receiver, &AcceptingReceiver::onEvent);

    world.press(inside());
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastOwner, widget);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateNormal);
    EXPECT_FALSE(layerShown(LuWidgetItem::StatePressed));
    // Ends the first press, so that the one below starts afresh.
    world.release(inside());

    // The same press now shows the pressed picture, which proves that it was the receiver that
    // held it back.
    signals->findSignal(LuMouseDownEvent::staticClassRecord())->disconnect(&receiver);
    world.press(inside());
    EXPECT_EQ(widget->state(), LuWidgetItem::StatePressed);
    world.release(inside());
}

TEST_F(LuWidgetItemTest, FocusShowsAndIsNotAccepted)
{
    LuFocusInEvent in;
    world.scene.sendEventTo(widget, &in);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateFocus);
    // Left unaccepted, unlike a press: the widget only shows its focus and does not use the event
    // up.
    EXPECT_FALSE(in.isAccepted());
    LuFocusOutEvent out;
    world.scene.sendEventTo(widget, &out);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateNormal);
    EXPECT_FALSE(out.isAccepted());
}

TEST_F(LuWidgetItemTest, DragMovesTheWidgetByTheWholePixelOffset)
{
    widget->setFlag(LuGraphicsItem::ItemIsMovable); // drags go only to movable items
    LuDragMoveEvent move;
    move.delta = LuPoint(7, -3);
    world.scene.sendEventTo(widget, &move);
    EXPECT_TRUE(move.isAccepted());
    // From (20, 30) by (7, -3): 20 + 7 = 27 and 30 - 3 = 27.
    EXPECT_EQ(widget->pos(), LuPointF(27, 27));
    LuDragStartEvent start;
    world.scene.sendEventTo(widget, &start);
    EXPECT_TRUE(start.isAccepted());
}

TEST_F(LuWidgetItemTest, AMovableWidgetShowsTheHandWhileHoveredAndAFrameWindowNever)
{
    LuCursorManager& cursors = LuCursorManager::instance();
    setCursor(LuCursor::Arrow);
    // The cursor manager is shared by the whole process, so depths are compared with the one found
    // here and not with a fixed number.
    const int depth = cursors.stackDepth();

    world.sendTo<LuHoverEnterEvent>(widget);
    EXPECT_EQ(cursors.stackDepth(), depth) << "not movable";
    // Ends the first hover, so that the enter below counts as a new one after the widget has
    // become movable.
    world.sendTo<LuHoverLeaveEvent>(widget);

    widget->setFlag(LuGraphicsItem::ItemIsMovable);
    world.sendTo<LuHoverEnterEvent>(widget);
    ASSERT_NE(cursors.current(), nullptr);
    EXPECT_EQ(cursors.current()->type(), LuCursor::Hand);
    EXPECT_EQ(cursors.stackDepth(), depth + 1);
    world.sendTo<LuHoverLeaveEvent>(widget);
    ASSERT_NE(cursors.current(), nullptr);
    EXPECT_EQ(cursors.current()->type(), LuCursor::Arrow);
    EXPECT_EQ(cursors.stackDepth(), depth);

    // The frame window is told apart by its class; a stand-in answers for it here.
    LuSceneEventHooks& hooks = luSceneEventHooks();
    const auto saved = hooks.isFrameWindow;
    // Static, so that the lambda can read it without a capture.
    static LuGraphicsItem* s_frameWindow = nullptr;
    s_frameWindow = widget;
    hooks.isFrameWindow = [](const LuGraphicsItem* item) { return item == s_frameWindow; };
    world.sendTo<LuHoverEnterEvent>(widget);
    EXPECT_EQ(cursors.current()->type(), LuCursor::Arrow);
    EXPECT_EQ(cursors.stackDepth(), depth);
    world.sendTo<LuHoverLeaveEvent>(widget);
    hooks.isFrameWindow = saved;
}

TEST_F(LuWidgetItemTest, AMovableWidgetDeletedUnderTheMouseGivesTheCursorBack)
{
    LuCursorManager& cursors = LuCursorManager::instance();
    setCursor(LuCursor::Arrow);
    const int depth = cursors.stackDepth();
    widget->setFlag(LuGraphicsItem::ItemIsMovable);
    world.sendTo<LuHoverEnterEvent>(widget);
    ASSERT_EQ(cursors.stackDepth(), depth + 1);
    // No leave event comes before the deletion, so the widget itself has to take its hand cursor
    // off the stack as it dies. Otherwise the hand would stay for good.
    delete widget;
    EXPECT_EQ(cursors.stackDepth(), depth);
    EXPECT_EQ(cursors.current()->type(), LuCursor::Arrow);
}

TEST_F(LuWidgetItemTest, StatesShowInTheDrawnPicture)
{
    LuDibSurface dib;
    // Drops the alpha byte, so the colours below read as red, green, blue: 200 is c8.
    auto colourAt = [&dib](int x, int y) { return WidgetTestScene::pixel(dib, x, y) & 0xffffff; };
    const uint32_t normal = 0x0000c8, hover = 0x00c800, pressed = 0xc80000;

    world.draw(&dib);
    // The last pixels are inclusive: 20 + 60 - 1 = 79 and 30 + 20 - 1 = 49.
    EXPECT_EQ(WidgetTestScene::inkedBounds(dib, WidgetTestScene::inked), LuRect(20, 30, 79, 49));
    EXPECT_EQ(colourAt(50, 40), normal);

    world.sendTo<LuHoverEnterEvent>(widget);
    // The hover picture fades in. Drawn before its animation ends, it would give a mixture of both
    // colours. The pressed picture below needs no such wait.
    ASSERT_TRUE(painttest::pumpUntil([this] { return widget->background()->layer(1)->animations().empty(); }, 2000));
    world.draw(&dib);
    EXPECT_EQ(colourAt(50, 40), hover);
    world.press(inside());
    world.draw(&dib);
    EXPECT_EQ(colourAt(50, 40), pressed);
    world.release(inside());
}

// Counts clicks without accepting them, so the widget goes on handling them as usual.
class ClickCounter : public LuSlotTarget {
public:
    void onClicked(LuGraphicsItem*, LuEvent*) { ++clicks; }
    int clicks = 0;
};

// A close button's click receiver deletes the button without accepting the click.
class Deleter : public LuSlotTarget {
public:
    void onClicked(LuGraphicsItem* item, LuEvent*) { delete item; }
};

TEST_F(LuWidgetItemTest, AReceiverThatDeletesItsWidgetEndsTheWidgetsTurn)
{
    Deleter deleter;
    LuWeakRef alive(widget);
    widget->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &deleter, &Deleter::onClicked);
    // The widget is deleted in the middle of its own click. After the receivers have run, the code
    // that called them must find out that the widget is gone before it touches it again.
    world.click(inside());
    EXPECT_EQ(alive.get(), nullptr);
    // The fixture's pointer no longer points to anything, so it is cleared.
    widget = nullptr;
    world.click(inside()); // the scene goes on without it
}

TEST_F(LuWidgetItemTest, ADisabledWidgetShowsItsDisabledPictureAndTakesNoHoverPressOrClick)
{
    ClickCounter counter;
    widget->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), &counter, &ClickCounter::onClicked);
    world.sendTo<LuHoverEnterEvent>(widget);
    world.scene.setRoleItem(LuGraphicsScene::HoverItemRole, widget); // what the view keeps
    ASSERT_EQ(widget->state(), LuWidgetItem::StateHover);

    // Disabling takes effect while the widget is hovered and has to clear that bit too, not just
    // outrank it; the flags are checked below.
    widget->setEnabled(false);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateDisabled);
    EXPECT_TRUE(layerShown(LuWidgetItem::StateDisabled));
    world.click(inside());
    world.sendTo<LuHoverLeaveEvent>(widget);
    world.sendTo<LuHoverEnterEvent>(widget);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(widget->background()->frameFlags() & (Frame::Pressed | Frame::Hovered), 0);
    LuDibSurface dib;
    world.draw(&dib);
    // The disabled colour is 90 in each channel, which is 5a in hexadecimal.
    EXPECT_EQ(WidgetTestScene::pixel(dib, 50, 40) & 0xffffff, 0x5a5a5au);

    // Enabled again, it shows what it would have: the mouse is still over it.
    widget->setEnabled(true);
    // The hovered bit was cleared while the widget was disabled, so hover is taken anew from the
    // scene's hover item, which is still this widget.
    EXPECT_EQ(widget->state(), LuWidgetItem::StateHover);
    EXPECT_FALSE(layerShown(LuWidgetItem::StateDisabled));
    world.click(inside());
    EXPECT_EQ(counter.clicks, 1);

    // Disabled while pressed, then enabled after the mouse left.
    world.press(inside());
    // The release arrives while the widget is disabled. It must neither count as a click nor leave
    // the widget pressed once it is enabled again.
    widget->setEnabled(false);
    world.release(inside());
    // What the view would do when the mouse leaves. With no hover item, enabling leads to the
    // normal state.
    world.scene.setRoleItem(LuGraphicsScene::HoverItemRole, nullptr);
    widget->setEnabled(true);
    EXPECT_EQ(widget->state(), LuWidgetItem::StateNormal);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(LuWidgetItemTest, AWidgetDisabledBeforeItsFirstEventShowsItsDisabledPicture)
{
    // No event is sent to this widget at all, so the disabled state has to reach the background
    // from the enable call alone.
    auto* close = new LuWidgetItem(world.root);
    close->background()->setImageName(LuWidgetItem::StateNormal, LuString::fromUtf16(L"uninstall:close_normal.png"));
    close->background()->setImageName(LuWidgetItem::StateDisabled, LuString::fromUtf16(L"uninstall:close_disable.png"));
    // Through a plain item pointer, as a window's layout code holds its children.
    static_cast<LuGraphicsItem*>(close)->setEnabled(false);
    EXPECT_EQ(close->state(), LuWidgetItem::StateDisabled);
    EXPECT_EQ(close->background()->currentImage(), LuImage("uninstall:close_disable.png"));
    // Shows that the picture was really found, which the comparison alone does not.
    EXPECT_FALSE(close->background()->currentImage().isNull());
}

TEST_F(LuWidgetItemTest, AMovableWidgetDisabledWhileHoveredGivesTheHandBackAndTakesItWhenEnabled)
{
    LuCursorManager& cursors = LuCursorManager::instance();
    setCursor(LuCursor::Arrow);
    const int depth = cursors.stackDepth();
    widget->setFlag(LuGraphicsItem::ItemIsMovable);
    world.sendTo<LuHoverEnterEvent>(widget);
    world.scene.setRoleItem(LuGraphicsScene::HoverItemRole, widget); // what the view keeps
    // Disabling takes the hand away without a leave event.
    widget->setEnabled(false);
    EXPECT_EQ(cursors.stackDepth(), depth);
    EXPECT_EQ(cursors.current()->type(), LuCursor::Arrow);
    // The scene still names this widget as hovered, so the hand comes back without a new enter
    // event.
    widget->setEnabled(true);
    EXPECT_EQ(cursors.stackDepth(), depth + 1);
    EXPECT_EQ(cursors.current()->type(), LuCursor::Hand);
    world.sendTo<LuHoverLeaveEvent>(widget);
    // The hand was pushed twice and has to be popped twice: once on disabling, once on this leave.
    // One pop too many or too few would show in the depth.
    EXPECT_EQ(cursors.stackDepth(), depth);
}

} // namespace
