/*
 * Checks how calls reach their receivers along three routes: LuSignal to connected slots,
 * LuEventSignalDispatch to the signal of an event's class, and the callback tables to plain
 * functions. Receivers record what they get in s_calls, in their own vectors or in an Owner, and
 * the tests compare these logs to fix the order and number of calls. Several tests change the
 * connections or callbacks from inside a running call, where the rule is that additions wait for
 * the next round. Since s_calls is shared, it is cleared just before an emission whose log is
 * compared from scratch.
 */
#include "gui/core/LuEvent.h"
#include "gui/core/LuEventCallbackListTable.h"
#include "gui/core/LuEventCallbackTable.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_calls;

// Logs calls as "tag:value", so one vector shows who was called, in what order and with which
// argument. The slots that change something call onValue first, so their own entry comes before
// any effect of the change.
class Receiver : public LuSlotTarget {
public:
    explicit Receiver(const char* tag) : m_tag(tag) {}

    void onValue(int value) { s_calls.push_back(m_tag + ":" + std::to_string(value)); }
    void other(int value) { s_calls.push_back(m_tag + "/other:" + std::to_string(value)); }
    // Destroys another receiver during the emission.
    void killVictim(int value)
    {
        onValue(value);
        victim.reset();
    }
    // Connects another receiver during the emission.
    void connectLate(int value)
    {
        onValue(value);
        signal->connect(late, &Receiver::onValue);
    }
    void disconnectLate(int value)
    {
        onValue(value);
        signal->disconnect(late);
    }

    // Owned here, so that reset() in killVictim runs the victim's destructor in the middle of the
    // emission.
    std::unique_ptr<Receiver> victim;
    // Neither this pointer nor signal is owned. Both must be set before connectLate or
    // disconnectLate runs, as those slots use them without a null check.
    Receiver* late = nullptr;
    LuSignal<int>* signal = nullptr;

private:
    std::string m_tag;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(LuSignal, CallsEveryConnectionInOrderOncePerConnect)
{
    LuSignal<int> signal;
    Receiver a("a");
    Receiver b("b");
    signal.connect(&a, &Receiver::onValue);
    signal.connect(&b, &Receiver::onValue);
    // Connecting the same receiver and slot again is not merged with the first connection: it adds
    // a third entry, called after b.
    signal.connect(&a, &Receiver::onValue);
    s_calls.clear();
    signal.emit(3);
    EXPECT_EQ(s_calls, (Calls { "a:3", "b:3", "a:3" }));
}

TEST(LuSignal, DestroyedReceiverIsSkippedAndPurged)
{
    LuSignal<int> signal;
    Receiver kept("kept");
    auto gone = std::make_unique<Receiver>("gone");
    signal.connect(gone.get(), &Receiver::onValue);
    signal.connect(&kept, &Receiver::onValue);
    gone.reset();
    s_calls.clear();
    signal.emit(1);
    EXPECT_EQ(s_calls, (Calls { "kept:1" }));
    // The entry of the destroyed receiver no longer counts, so one connection is left of the two.
    EXPECT_EQ(signal.connectionCount(), 1);
}

TEST(LuSignal, ReceiverDestroyedMidEmissionIsNotCalled)
{
    LuSignal<int> signal;
    Receiver killer("killer");
    killer.victim = std::make_unique<Receiver>("victim");
    signal.connect(&killer, &Receiver::killVictim);
    signal.connect(killer.victim.get(), &Receiver::onValue);
    s_calls.clear();
    signal.emit(2);
    EXPECT_EQ(s_calls, (Calls { "killer:2" }));
    // The killer's slot runs again with its victim already gone; reset() on an empty unique_ptr
    // does nothing.
    signal.emit(3);
    EXPECT_EQ(s_calls, (Calls { "killer:2", "killer:3" }));
    EXPECT_EQ(signal.connectionCount(), 1);
}

TEST(LuSignal, ChangesMadeDuringAnEmissionCountFromTheNextOne)
{
    // The slot in "first" runs before late gets its turn. In the first case late is added during
    // emission 1 and hears only emission 2. In the second case late is removed during emission 1
    // but still receives that value, giving "late:1", and is silent afterwards.
    struct Case {
        void (Receiver::*first)(int);
        bool lateConnectedBefore;
        Calls firstEmission;
        Calls secondEmission;
    } cases[] = {
        { &Receiver::connectLate, false, { "r:1" }, { "r:2", "late:2" } },
        { &Receiver::disconnectLate, true, { "r:1", "late:1" }, { "r:2" } },
    };
    for (const Case& c : cases) {
        LuSignal<int> signal;
        Receiver r("r");
        Receiver late("late");
        r.late = &late;
        r.signal = &signal;
        signal.connect(&r, c.first);
        if (c.lateConnectedBefore)
            signal.connect(&late, &Receiver::onValue);
        s_calls.clear();
        signal.emit(1);
        EXPECT_EQ(s_calls, c.firstEmission);
        // Stop further changes so the second emission shows their effect only.
        signal.disconnect(&r);
        signal.connect(&r, &Receiver::onValue);
        s_calls.clear();
        signal.emit(2);
        std::vector<std::string> second = s_calls;
        // The receiver r is connected anew after late, so the calls need not come in the order
        // written in the table. Sorting both sides compares who was called and leaves the order
        // out.
        std::sort(second.begin(), second.end());
        std::vector<std::string> expected = c.secondEmission;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(second, expected);
    }
}

TEST(LuSignal, DisconnectByReceiverOrByMember)
{
    LuSignal<int> signal;
    Receiver a("a");
    Receiver b("b");
    signal.connect(&a, &Receiver::onValue);
    signal.connect(&a, &Receiver::other);
    signal.connect(&b, &Receiver::onValue);

    signal.disconnect(&a, &Receiver::other);
    s_calls.clear();
    signal.emit(1);
    EXPECT_EQ(s_calls, (Calls { "a:1", "b:1" }));

    // Without a member, disconnect removes whatever connections the receiver still has; here that
    // is onValue, since other went above.
    signal.disconnect(&a);
    s_calls.clear();
    signal.emit(2);
    EXPECT_EQ(s_calls, (Calls { "b:2" }));

    signal.disconnectAll();
    s_calls.clear();
    signal.emit(3);
    EXPECT_TRUE(s_calls.empty());
}

TEST(LuSignal, ReceiverOutlivingItsSignalIsFine)
{
    Receiver r("r");
    {
        LuSignal<int> signal;
        signal.connect(&r, &Receiver::onValue);
    }
    // The first signal died while r was still connected to it. The receiver must remain usable, so
    // it is connected to a second signal and called through that one.
    LuSignal<int> next;
    next.connect(&r, &Receiver::onValue);
    s_calls.clear();
    next.emit(4);
    EXPECT_EQ(s_calls, (Calls { "r:4" }));
}

// Event classes of these tests: a parent and a child, both taking counter ids.
class SignalTestEvent : public LuEvent {
    LU_DECLARE_CLASS
};
class SignalTestChildEvent : public SignalTestEvent {
    LU_DECLARE_CLASS
};
LU_DEFINE_CLASS(SignalTestEvent, LuEvent, LU_COUNTER)
LU_DEFINE_CLASS(SignalTestChildEvent, SignalTestEvent, LU_COUNTER)

namespace {

class EventReceiver : public LuSlotTarget {
public:
    void record(LuGraphicsItem* owner, LuEvent* event)
    {
        owners.push_back(owner);
        events.push_back(event);
    }
    void acceptIt(LuGraphicsItem* owner, LuEvent* event)
    {
        record(owner, event);
        event->accept();
    }
    std::vector<LuGraphicsItem*> owners;
    std::vector<LuEvent*> events;
};

// Makes a distinct pointer value that serves for comparison only. No item exists at that address,
// so it must never be dereferenced.
LuGraphicsItem* fakeItem(uintptr_t n)
{
    return reinterpret_cast<LuGraphicsItem*>(n);
}

} // namespace

TEST(LuEventSignalDispatch, DispatchEmitsTheSignalOfTheExactClass)
{
    LuEventSignalDispatch dispatch(fakeItem(0x10));
    EventReceiver receiver;
    dispatch.connect(SignalTestEvent::staticClassRecord(), &receiver, &EventReceiver::record);
    dispatch.connect(SignalTestEvent::staticClassRecord(), &receiver, &EventReceiver::record);

    SignalTestEvent event;
    // False means that no slot accepted the event, not that nobody was called: record ran twice,
    // once for each connect.
    EXPECT_FALSE(dispatch.dispatch(dispatch.owner(), &event));
    EXPECT_EQ(receiver.owners, (std::vector<LuGraphicsItem*> { fakeItem(0x10), fakeItem(0x10) }));
    EXPECT_EQ(receiver.events, (std::vector<LuEvent*> { &event, &event }));

    // Only the parent class has a signal: no kind-of walk.
    SignalTestChildEvent child;
    EXPECT_FALSE(dispatch.dispatch(dispatch.owner(), &child));
    EXPECT_EQ(receiver.events.size(), 2u);
    // Dispatching an event of a class without connections does not create a signal for it either.
    EXPECT_EQ(dispatch.findSignal(SignalTestChildEvent::staticClassRecord()), nullptr);
}

TEST(LuEventSignalDispatch, AcceptingReportsTrueButEveryConnectionRuns)
{
    LuEventSignalDispatch dispatch;
    EventReceiver first;
    EventReceiver second;
    dispatch.connect(SignalTestChildEvent::staticClassRecord(), &first, &EventReceiver::acceptIt);
    dispatch.connect(SignalTestChildEvent::staticClassRecord(), &second, &EventReceiver::record);
    SignalTestChildEvent event;
    // This dispatcher was built without an owner; the slots receive the item passed to dispatch().
    EXPECT_TRUE(dispatch.dispatch(fakeItem(0x20), &event));
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_EQ(second.events.size(), 1u);
    EXPECT_EQ(second.owners.front(), fakeItem(0x20));
}

namespace {

struct Owner {
    std::vector<std::string> calls;
};

void note(Owner* owner, const char* what, LuEvent* event, bool accept)
{
    owner->calls.push_back(what);
    if (accept)
        event->accept();
}
void firstCallback(Owner* o, LuEvent* e) { note(o, "first", e, false); }
void secondCallback(Owner* o, LuEvent* e) { note(o, "second", e, false); }
void acceptingCallback(Owner* o, LuEvent* e) { note(o, "accepting", e, true); }

// A plain function carries no state, so growingCallback finds its table through this pointer. The
// test sets it before the first call and clears it before the local table goes away.
LuEventCallbackListTable<Owner>* s_growingTable = nullptr;
void growingCallback(Owner* o, LuEvent* e)
{
    note(o, "growing", e, false);
    s_growingTable->addEventCallback(SignalTestEvent::staticClassRecord(), &secondCallback);
}

} // namespace

TEST(LuEventCallbackTable, ALaterCallbackForTheSameClassReplacesTheFirst)
{
    LuEventCallbackTable<Owner> table;
    Owner owner;
    SignalTestEvent event;
    EXPECT_FALSE(table.call(&owner, &event));

    table.addEventCallback(SignalTestEvent::staticClassRecord(), &firstCallback);
    table.addEventCallback(SignalTestEvent::staticClassRecord(), &secondCallback);
    // The return value tells whether the event was accepted, so it is false here although
    // secondCallback ran.
    EXPECT_FALSE(table.call(&owner, &event));
    EXPECT_EQ(owner.calls, (Calls { "second" }));

    table.addEventCallback(SignalTestEvent::staticClassRecord(), &acceptingCallback);
    EXPECT_TRUE(table.call(&owner, &event));

    // The child class has no callback of its own.
    SignalTestChildEvent child;
    owner.calls.clear();
    EXPECT_FALSE(table.call(&owner, &child));
    EXPECT_TRUE(owner.calls.empty());
}

// Unlike the signal dispatch above, an accepted event ends the run: with first, accepting and
// second registered, second is never reached and call() returns true. An empty table returns
// false.
TEST(LuEventCallbackListTable, CallbacksRunInOrderUntilOneAccepts)
{
    struct Case {
        std::vector<void (*)(Owner*, LuEvent*)> callbacks;
        bool accepted;
        Calls calls;
    } cases[] = {
        { { &firstCallback, &secondCallback }, false, { "first", "second" } },
        { { &firstCallback, &acceptingCallback, &secondCallback }, true, { "first", "accepting" } },
        { {}, false, {} },
    };
    for (const Case& c : cases) {
        LuEventCallbackListTable<Owner> table;
        for (auto callback : c.callbacks)
            table.addEventCallback(SignalTestEvent::staticClassRecord(), callback);
        Owner owner;
        SignalTestEvent event;
        EXPECT_EQ(table.call(&owner, &event), c.accepted);
        EXPECT_EQ(owner.calls, c.calls);
    }
}

TEST(LuEventCallbackListTable, CallbackAddedDuringACallRunsFromTheNextEvent)
{
    LuEventCallbackListTable<Owner> table;
    s_growingTable = &table;
    table.addEventCallback(SignalTestEvent::staticClassRecord(), &growingCallback);
    Owner owner;
    SignalTestEvent event;
    table.call(&owner, &event);
    EXPECT_EQ(owner.calls, (Calls { "growing" }));
    owner.calls.clear();
    table.call(&owner, &event);
    // The first event added one secondCallback, which runs now. The growing callback adds another
    // during this second event, but that one has to wait for a third, so "second" appears once.
    EXPECT_EQ(owner.calls, (Calls { "growing", "second" }));
    s_growingTable = nullptr;
}
