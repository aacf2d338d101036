/*
 * Records the WinEvents this process raises and checks that changes to the window's items produce
 * the right event, and that the event leads back to the changed object. The hook's callback
 * appends to one shared list, which is emptied at SetUp and otherwise grows for the whole test.
 * Tests change an item, pump messages until the list holds the event, then resolve the recorded
 * ids through oleacc as a screen reader would and read the object's name or value.
 */
#include "LuAccessibleTestSupport.h"

#include "gui/window/LuAccessibleRequest.h"

#include <vector>

namespace {

struct WinEvent {
    DWORD event;
    HWND hwnd;
    LONG objectId;
    LONG childId;
};

std::vector<WinEvent> s_events;

// The callback gets no context pointer, so the list it fills has to be a global.
void CALLBACK recordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG childId, DWORD, DWORD)
{
    s_events.push_back({ event, hwnd, objectId, childId });
}

// What a screen reader hears from the frame window while the test changes its items.
class LuAccessibleEventsTest : public AccessibleWindowTest {
protected:
    // The hook is set before the base SetUp shows the window; set afterwards, it would miss the
    // events raised by showing it.
    void SetUp() override
    {
        s_events.clear();
        // With WINEVENT_OUTOFCONTEXT the events are queued to this thread and the callback runs
        // while the thread pumps messages. That is why tests wait by pumping, and why the list
        // needs no lock. The process id keeps out events of other programs; thread 0 takes in
        // every thread of this one.
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &recordEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        AccessibleWindowTest::SetUp();
    }

    // The window goes first, so the hook is still in place while it is destroyed.
    void TearDown() override
    {
        AccessibleWindowTest::TearDown();
        if (hook)
            UnhookWinEvent(hook);
    }

    // Waits for the event about the item; true when it came.
    bool waitFor(DWORD event, const LuGraphicsItem* item)
    {
        // Events name an item by its object id, so the item is translated once. An event recorded
        // earlier in the same test also counts and ends the wait at once.
        const LONG id = LuAccessibleRequest::objectIdFor(item);
        return pumpAccessibleUntil([&] { return count(event, id) > 0; });
    }

    int count(DWORD event, LONG id) const
    {
        int n = 0;
        // Adds one for each full match. The window is compared too, since the hook hears every
        // window of the process.
        for (const WinEvent& e : s_events)
            n += e.event == event && e.hwnd == hwnd && e.objectId == id;
        return n;
    }

    // The object a client gets for the last such event about the item.
    IAccessible* objectOfEvent(DWORD event, const LuGraphicsItem* item)
    {
        const LONG id = LuAccessibleRequest::objectIdFor(item);
        // Searches from the newest event back. The caller owns the returned reference and gets
        // null if nothing matched or oleacc could not resolve the ids.
        for (auto it = s_events.rbegin(); it != s_events.rend(); ++it) {
            if (it->event != event || it->objectId != id)
                continue;
            IAccessible* accessible = nullptr;
            VARIANT child;
            VariantInit(&child);
            if (FAILED(objectFromEvent(it->hwnd, it->objectId, it->childId, &accessible, &child)))
                return nullptr;
            return accessible;
        }
        return nullptr;
    }

    HWINEVENTHOOK hook = nullptr;
};

TEST_F(LuAccessibleEventsTest, ShowingTheWindowStartsADialog)
{
    // Without the hook nothing would be recorded, and the wait would just run into its time limit.
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(waitFor(EVENT_SYSTEM_DIALOGSTART, frame));
    ComRef<IAccessible> dialog(objectOfEvent(EVENT_SYSTEM_DIALOGSTART, frame));
    EXPECT_EQ(nameOf(dialog.get()), L"卸载Velora");
}

TEST_F(LuAccessibleEventsTest, ChangesReachTheReaderWithTheChangedObject)
{
    ASSERT_NE(hook, nullptr);
    // Handles what is still queued from the setup before the first change is made.
    drainAccessibleMessages();

    struct Case {
        const char* what;
        // Plain function pointers: the lambdas in the table capture nothing and get the fixture as
        // t. Those for item spell out their return type, because a lambda returning LuPushButton*
        // would not convert to this pointer type.
        void (*change)(LuAccessibleEventsTest* t);
        DWORD event;
        LuGraphicsItem* (*item)(LuAccessibleEventsTest* t);
        const wchar_t* name;
    };
    // The order matters, as each case starts from the state the previous one left. Cancel has to
    // take the press before it is disabled, and be hidden before it can be shown again.
    const Case cases[] = {
        { "focus moves to OK through the bridge",
          [](LuAccessibleEventsTest* t) {
              ComRef<IAccessible> ok(accessibleOf(t->okButton));
              ok->accSelect(SELFLAG_TAKEFOCUS, childVariant(0));
          },
          EVENT_OBJECT_FOCUS, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->okButton; }, L"确定" },
        { "a press on Cancel gives it the focus",
          [](LuAccessibleEventsTest* t) {
              // Cancel's centre, inside the shadow margin.
              const LPARAM centre = MAKELPARAM(8 + 240, 8 + 215);
              // Cancel starts at (200, 200) and is 80 by 30, so its middle (240, 215) becomes
              // (248, 223) with the margin added.
              SendMessageW(t->hwnd, WM_MOUSEMOVE, 0, centre);
              SendMessageW(t->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
              SendMessageW(t->hwnd, WM_LBUTTONUP, 0, centre);
          },
          EVENT_OBJECT_FOCUS, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->cancelButton; }, L"取消" },
        { "focus moves to OK from code",
          [](LuAccessibleEventsTest* t) { t->frame->graphicsScene()->setFocusItem(t->okButton, 1); },
          EVENT_OBJECT_FOCUS, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->okButton; }, L"确定" },
        { "a button's text changes",
          [](LuAccessibleEventsTest* t) { t->okButton->setText(luText(L"重试")); },
          EVENT_OBJECT_NAMECHANGE, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->okButton; }, L"重试" },
        { "the title changes",
          [](LuAccessibleEventsTest* t) { t->frame->setTitle(luText(L"正在卸载")); },
          EVENT_OBJECT_NAMECHANGE, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->frame; }, L"正在卸载" },
        { "Cancel is disabled",
          [](LuAccessibleEventsTest* t) { t->cancelButton->setEnabled(false); },
          EVENT_OBJECT_STATECHANGE, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->cancelButton; }, L"取消" },
        { "Cancel is hidden",
          [](LuAccessibleEventsTest* t) { t->cancelButton->setVisible(false); },
          EVENT_OBJECT_HIDE, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->cancelButton; }, L"取消" },
        { "Cancel is shown again",
          [](LuAccessibleEventsTest* t) { t->cancelButton->setVisible(true); },
          EVENT_OBJECT_SHOW, [](LuAccessibleEventsTest* t) -> LuGraphicsItem* { return t->cancelButton; }, L"取消" },
    };
    for (const Case& c : cases) {
        c.change(this);
        LuGraphicsItem* item = c.item(this);
        // Stops at the first missing event, because the later cases build on this one.
        ASSERT_TRUE(waitFor(c.event, item)) << c.what;
        ComRef<IAccessible> changed(objectOfEvent(c.event, item));
        // The name is read after the change, so a renamed item must already answer with its new
        // text, and a hidden one must still answer.
        EXPECT_EQ(nameOf(changed.get()), c.name) << c.what;
    }
}

TEST_F(LuAccessibleEventsTest, ProgressValueChangesCountFromOneHundredth)
{
    ASSERT_NE(hook, nullptr);
    // A chunk with a picture, as the progress window has: its growth is repainted.
    bar->setChunkImage(luText(L"lugui:shadow.png"));
    const LONG id = LuAccessibleRequest::objectIdFor(bar);
    struct Step {
        double value;
        int events;
    };
    // Small steps add up: 0.004 + 0.004 + 0.004 passes a hundredth at the third.
    const Step steps[] = { { 0.004, 0 }, { 0.008, 0 }, { 0.012, 1 }, { 0.5, 2 }, { 0.505, 2 }, { 1.0, 3 } };
    for (const Step& step : steps) {
        // The wait below asks for one event more than expected. In a passing step it therefore
        // lasts the full 150 ms, and a surplus event has time to show up before the exact count is
        // compared.
        bar->setValue(step.value);
        // The value is read a tick after the repaint; give it a few.
        pumpAccessibleUntil([&] { return count(EVENT_OBJECT_VALUECHANGE, id) >= step.events + 1; }, 150);
        EXPECT_EQ(count(EVENT_OBJECT_VALUECHANGE, id), step.events) << step.value;
    }
    ComRef<IAccessible> changed(objectOfEvent(EVENT_OBJECT_VALUECHANGE, bar));
    // The value is read as text in percent, so 1.0 comes back as 100.
    BSTR value = nullptr;
    ASSERT_EQ(changed->get_accValue(childVariant(0), &value), S_OK);
    EXPECT_EQ(fromBstr(value), L"100");
}

TEST_F(LuAccessibleEventsTest, ABarWithAnEmptyRangeReportsNoValueChange)
{
    ASSERT_NE(hook, nullptr);
    // With nothing between the ends of the range there is no fraction to work out, so the bar has
    // no change to report.
    bar->setMaximum(0);
    const LONG id = LuAccessibleRequest::objectIdFor(bar);
    // Each state change is reported from a refresh that also looked at the bar.
    for (bool enabled : { false, true }) {
        cancelButton->setEnabled(enabled);
        // The list keeps earlier events, so the wait looks for growth over this count. Reading it
        // after setEnabled still leaves out the new event, which is recorded only once messages
        // are pumped.
        const int before = count(EVENT_OBJECT_STATECHANGE, LuAccessibleRequest::objectIdFor(cancelButton));
        ASSERT_TRUE(pumpAccessibleUntil(
            [&] { return count(EVENT_OBJECT_STATECHANGE, LuAccessibleRequest::objectIdFor(cancelButton)) > before; }))
            << enabled;
    }
    EXPECT_EQ(count(EVENT_OBJECT_VALUECHANGE, id), 0);
}

} // namespace
