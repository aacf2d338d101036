/*
 * Checks what the COM accessibility objects answer for widgets, items, frame windows and the
 * application. The fixture supplies a window with buttons, a label and a progress bar; a test
 * usually adds its own items under the frame, wraps one with accessibleOf and compares the HRESULT
 * and the returned value with a table of cases. Calls go through IAccessible directly, through
 * IDispatch by name or id, and through IOleWindow for the window handle. Later tests delete or
 * close what an object stands for while a client still holds it. Click counts go through one
 * counter for the whole file, so a test that uses it resets it first.
 */
#include "LuAccessibleTestSupport.h"

#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"
#include "gui/window/LuAccessibleWidget.h"

#include <vector>

namespace {

// The callback is a plain function with no context of its own, so the count lives at file level.
// It survives from one test to the next: set it to zero before registering countClick.
int s_clicks = 0;
void countClick(LuGraphicsItem*, LuEvent*)
{
    ++s_clicks;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class LuAccessibleBridgeTest : public AccessibleWindowTest {};

// Pins the order in which a name is found: the accessible name wins over the button text, and an
// object with neither answers a fixed fallback, never an empty string.
TEST_F(LuAccessibleBridgeTest, NamesFollowAccessibleNameStoredNameTitleAndFallback)
{
    auto* bare = new LuPushButton(frame);
    auto* named = new LuPushButton(frame);
    named->setText(luText(L"x"));
    named->setAccessibleName(luText(L"关闭"));
    auto* plain = new LuGraphicsItem(frame);
    auto* untitled = new LuFrameWindow;
    untitled->setTitle(luText(L""));

    struct Case {
        const char* what;
        LuRttiObject* object;
        LONG child;
        const wchar_t* name;
    };
    // The title counts only for child id 0. The same frame asked with child id 1 answers the
    // fallback, and so does a window whose title is empty.
    const Case cases[] = {
        { "button named by its text", okButton, 0, L"确定" },
        { "button without text or name", bare, 0, L"NoNameWidget" },
        { "accessible name before the text", named, 0, L"关闭" },
        { "plain item", plain, 0, L"NoNameWidget" },
        { "frame window by its title", frame, 0, L"卸载Velora" },
        { "frame window for a child id", frame, 1, L"NoNameWidget" },
        { "untitled frame window", untitled, 0, L"NoNameWidget" },
    };
    for (const Case& c : cases) {
        ComRef<IAccessible> accessible(accessibleOf(c.object));
        BSTR name = nullptr;
        EXPECT_EQ(accessible->get_accName(childVariant(c.child), &name), S_OK) << c.what;
        EXPECT_EQ(fromBstr(name), c.name) << c.what;
    }
    // This window was made without an owner, so the test deletes it, after the loop has finished
    // with its last wrapper.
    delete untitled;
}

TEST_F(LuAccessibleBridgeTest, ValuesByClassWithTheTwoDecimalRule)
{
    auto* checked = new LuCheckBox(frame);
    checked->setText(luText(L"保留设置"));
    checked->setChecked(true);
    auto* unchecked = new LuCheckBox(frame);
    auto* plain = new LuGraphicsItem(frame);
    auto* textItem = new LuGraphicsSimpleTextItem(frame);
    textItem->setText(luText(L"abc"));
    auto* edit = new LuSimpleEdit(frame);
    edit->editText()->document()->insertText(luText(L"C:\\Velora"), 0);

    struct Case {
        const char* what;
        LuRttiObject* object;
        // A negative number means the case does not touch the progress bar; zero is a real value
        // to test, hence the comparison with >= 0 below.
        double progress;
        const wchar_t* value;
    };
    // Progress is a fraction answered as a whole percentage after rounding to two decimals: 0.1234
    // becomes 0.12 and reads "12". The 0.07 case guards against floating-point noise, since 0.07 *
    // 100 is slightly more than 7 in a double and must still read "7".
    const Case cases[] = {
        { "checked box with text", checked, -1, L"$Checked保留设置" },
        { "unchecked box without text", unchecked, -1, L"Unchecked" },
        { "push button", okButton, -1, L"确定" },
        { "plain item", plain, -1, L"" },
        { "text item", textItem, -1, L"abc" },
        { "edit field", edit, -1, L"C:\\Velora" },
        { "progress half", bar, 0.5, L"50" },
        { "progress full", bar, 1.0, L"100" },
        { "progress seven hundredths", bar, 0.07, L"7" },
        { "progress rounds to two decimals", bar, 0.1234, L"12" },
        { "progress at zero", bar, 0.0, L"0" },
    };
    for (const Case& c : cases) {
        if (c.progress >= 0)
            bar->setValue(c.progress);
        ComRef<IAccessible> accessible(accessibleOf(c.object));
        BSTR value = nullptr;
        EXPECT_EQ(accessible->get_accValue(childVariant(0), &value), S_OK) << c.what;
        // By COM convention a null BSTR also means an empty string, so comparing text alone might
        // not tell them apart. The plain item has to answer a real, empty string.
        ASSERT_NE(value, nullptr) << c.what;
        EXPECT_EQ(fromBstr(value), c.value) << c.what;
    }
}

TEST_F(LuAccessibleBridgeTest, RolesByClassAndForChildIds)
{
    auto* box = new LuCheckBox(frame);
    auto* edit = new LuSimpleEdit(frame);
    auto* plain = new LuGraphicsItem(frame);
    struct Case {
        const char* what;
        LuRttiObject* object;
        LONG role;
    };
    // The expected roles are coarser than the classes: a check box answers the push button role,
    // and a frame window the same client role as a plain item.
    const Case cases[] = {
        { "push button", okButton, ROLE_SYSTEM_PUSHBUTTON },
        { "check box", box, ROLE_SYSTEM_PUSHBUTTON },
        { "label", label, ROLE_SYSTEM_STATICTEXT },
        { "edit", edit, ROLE_SYSTEM_TEXT },
        { "progress bar", bar, ROLE_SYSTEM_PROGRESSBAR },
        { "plain item", plain, ROLE_SYSTEM_CLIENT },
        { "frame window", frame, ROLE_SYSTEM_CLIENT },
        { "application", app.get(), ROLE_SYSTEM_APPLICATION },
    };
    for (const Case& c : cases) {
        ComRef<IAccessible> accessible(accessibleOf(c.object));
        EXPECT_EQ(roleOf(accessible.get()), c.role) << c.what;
    }

    // A child id answers the role of that child.
    ComRef<IAccessible> window(accessibleOf(frame));
    // Child ids start at 1, because 0 means the object itself; the loop therefore runs from 1 up
    // to and including count.
    LONG count = 0;
    ASSERT_EQ(window->get_accChildCount(&count), S_OK);
    // Without this flag the test would also pass on an empty child list, where the loop compares
    // nothing.
    bool sawButton = false;
    for (LONG i = 1; i <= count; ++i) {
        ComRef<IDispatch> child;
        ASSERT_EQ(window->get_accChild(childVariant(i), child.out()), S_OK);
        ComRef<IAccessible> childAccessible(accessibleOf(child.get()));
        EXPECT_EQ(roleOf(window.get(), i), roleOf(childAccessible.get())) << i;
        sawButton |= nameOf(childAccessible.get()) == L"确定";
    }
    EXPECT_TRUE(sawButton);
}

TEST_F(LuAccessibleBridgeTest, StatesFromFlags)
{
    auto* plain = new LuGraphicsItem(frame);
    auto* hidden = new LuGraphicsItem(frame);
    hidden->setVisible(false);
    cancelButton->setEnabled(false);
    // Gives the focus to exactly one item, so only the okButton case may carry the focused bit.
    frame->graphicsScene()->setFocusItem(okButton, LuGraphicsScene::OtherFocusReason);

    struct Case {
        const char* what;
        LuRttiObject* object;
        LONG state;
    };
    // States are compared as whole masks, so an extra bit fails as surely as a missing one. A
    // disabled button keeps its focusable bit and gains the unavailable one.
    const Case cases[] = {
        { "plain item", plain, 0 },
        { "hidden item", hidden, STATE_SYSTEM_INVISIBLE },
        { "focused button", okButton, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED },
        { "disabled button", cancelButton, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE },
        { "frame window", frame, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_MOVEABLE | STATE_SYSTEM_SIZEABLE },
    };
    for (const Case& c : cases) {
        ComRef<IAccessible> accessible(accessibleOf(c.object));
        VARIANT state;
        ASSERT_EQ(accessible->get_accState(childVariant(0), &state), S_OK) << c.what;
        ASSERT_EQ(V_VT(&state), VT_I4) << c.what;
        EXPECT_EQ(V_I4(&state), c.state) << c.what;
    }
}

TEST_F(LuAccessibleBridgeTest, SelectAnswersByTheLastActionCarriedOut)
{
    auto* plain = new LuGraphicsItem(frame);
    struct Case {
        const char* what;
        LuGraphicsItem* item;
        LONG flags;
        HRESULT answer;
    };
    // Only a request for focus alone answers S_OK, even on an item that cannot take it. Adding a
    // selection flag turns the answer to S_FALSE, as does asking for no action. 0x100 lies beyond
    // SELFLAG_VALID and is an argument error. The order of the cases matters for the focus check
    // after the loop.
    const Case cases[] = {
        { "focus on an item that cannot take it", plain, SELFLAG_TAKEFOCUS, S_OK },
        { "focus and a selection", plain, SELFLAG_TAKEFOCUS | SELFLAG_ADDSELECTION, S_FALSE },
        { "take selection", okButton, SELFLAG_TAKESELECTION, S_FALSE },
        { "no flag", okButton, SELFLAG_NONE, S_FALSE },
        { "focus on a button", okButton, SELFLAG_TAKEFOCUS, S_OK },
        { "flag outside the valid set", okButton, 0x100, E_INVALIDARG },
    };
    for (const Case& c : cases) {
        ComRef<IAccessible> accessible(accessibleOf(c.item));
        EXPECT_EQ(accessible->accSelect(c.flags, childVariant(0)), c.answer) << c.what;
    }
    // The fifth case moved the focus here; the invalid flag in the sixth must not have disturbed
    // it.
    EXPECT_EQ(frame->graphicsScene()->focusItem(), okButton);

    // Unlike the plain item above, a disabled button refuses the focus request with S_FALSE, and
    // the focus stays where it was.
    cancelButton->setEnabled(false);
    ComRef<IAccessible> disabled(accessibleOf(cancelButton));
    EXPECT_EQ(disabled->accSelect(SELFLAG_TAKEFOCUS, childVariant(0)), S_FALSE);
    EXPECT_EQ(frame->graphicsScene()->focusItem(), okButton);
}

// Covers four outcomes of the default action: refused by a disabled button, refused by an item
// with nothing to do, a click, and a toggle. After each refusal the focus item is checked too,
// since the action must not move the focus and then report failure.
TEST_F(LuAccessibleBridgeTest, DefaultActionClicksTogglesOrRefuses)
{
    s_clicks = 0;
    // Both buttons count their clicks, so a click that slipped through on the disabled one would
    // show up as well.
    for (LuPushButton* button : { okButton, cancelButton })
        button->eventHandler()->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &countClick);
    auto* plain = new LuGraphicsItem(frame);
    auto* box = new LuCheckBox(frame);
    cancelButton->setEnabled(false);

    ComRef<IAccessible> disabled(accessibleOf(cancelButton));
    EXPECT_EQ(disabled->accDoDefaultAction(childVariant(0)), S_FALSE);
    EXPECT_EQ(s_clicks, 0);
    EXPECT_EQ(frame->graphicsScene()->focusItem(), nullptr);

    ComRef<IAccessible> policyless(accessibleOf(plain));
    EXPECT_EQ(policyless->accDoDefaultAction(childVariant(0)), S_FALSE);
    EXPECT_EQ(frame->graphicsScene()->focusItem(), nullptr);

    ComRef<IAccessible> ok(accessibleOf(okButton));
    BSTR action = nullptr;
    EXPECT_EQ(ok->get_accDefaultAction(childVariant(0), &action), S_OK);
    // The action is named after the focus, but performing it does two things: it moves the focus
    // to the button and sends one click.
    EXPECT_EQ(fromBstr(action), L"SetFocus");
    EXPECT_EQ(ok->accDoDefaultAction(childVariant(0)), S_OK);
    EXPECT_EQ(s_clicks, 1);
    EXPECT_EQ(frame->graphicsScene()->focusItem(), okButton);

    // The same action flips the box each time: unchecked to checked on the first call, and back on
    // the second.
    ComRef<IAccessible> toggle(accessibleOf(box));
    EXPECT_EQ(toggle->accDoDefaultAction(childVariant(0)), S_OK);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(toggle->accDoDefaultAction(childVariant(0)), S_OK);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(LuAccessibleBridgeTest, DefaultActionWithoutAViewIsNotReportedAsDone)
{
    LuGraphicsScene scene;
    // A top-level button in a bare scene that no window shows. The action has to answer S_FALSE
    // here, so that a client is not told of a click that never took place.
    auto* button = new LuPushButton(nullptr, &scene);
    ComRef<IAccessible> accessible(accessibleOf(button));
    EXPECT_EQ(accessible->accDoDefaultAction(childVariant(0)), S_FALSE);
}

TEST_F(LuAccessibleBridgeTest, NextAndPreviousStayWithinTheList)
{
    ComRef<IAccessible> window(accessibleOf(frame));
    LONG count = 0;
    ASSERT_EQ(window->get_accChildCount(&count), S_OK);
    // Guarantees that ids 1 and 2 exist and that the last child differs from the first; the steps
    // below rely on both.
    ASSERT_GE(count, 4);

    VARIANT end;
    // Navigation from a child id moves through this window's own children and does not wrap round:
    // nothing follows the last and nothing precedes the first. Reaching an end is S_FALSE with an
    // empty variant, not an error.
    EXPECT_EQ(window->accNavigate(NAVDIR_NEXT, childVariant(count), &end), S_FALSE);
    EXPECT_EQ(V_VT(&end), VT_EMPTY);
    EXPECT_EQ(window->accNavigate(NAVDIR_PREVIOUS, childVariant(1), &end), S_FALSE);
    EXPECT_EQ(V_VT(&end), VT_EMPTY);
    ASSERT_EQ(window->accNavigate(NAVDIR_NEXT, childVariant(1), &end), S_OK);
    ASSERT_EQ(V_VT(&end), VT_DISPATCH);
    ComRef<IAccessible> second(accessibleOf(V_DISPATCH(&end)));
    // Clearing the variant releases the reference it holds, so the interface has to be taken from
    // it beforehand.
    VariantClear(&end);
    ComRef<IDispatch> expected;
    ASSERT_EQ(window->get_accChild(childVariant(2), expected.out()), S_OK);
    ComRef<IAccessible> expectedAccessible(accessibleOf(expected.get()));
    EXPECT_EQ(nameOf(second.get()), nameOf(expectedAccessible.get()));

    // From the object itself: its neighbour in the parent's list.
    ComRef<IAccessible> ok(accessibleOf(okButton));
    ASSERT_EQ(ok->accNavigate(NAVDIR_NEXT, childVariant(0), &end), S_OK);
    ComRef<IAccessible> next(accessibleOf(V_DISPATCH(&end)));
    VariantClear(&end);
    EXPECT_EQ(nameOf(next.get()), L"取消");
}

TEST_F(LuAccessibleBridgeTest, UpFindsTheNearestSiblingAboveAndKeepsTheEarlierOnATie)
{
    // Two buttons above okButton at the same distance, left and right of its centre.
    auto* first = new LuPushButton(frame);
    first->setText(luText(L"first"));
    first->setGeometry(LuRectF(0, 150, 40, 20));
    auto* second = new LuPushButton(frame);
    second->setText(luText(L"second"));
    second->setGeometry(LuRectF(80, 150, 40, 20));

    ComRef<IAccessible> ok(accessibleOf(okButton));
    VARIANT end;
    ASSERT_EQ(ok->accNavigate(NAVDIR_UP, childVariant(0), &end), S_OK);
    ASSERT_EQ(V_VT(&end), VT_DISPATCH);
    ComRef<IAccessible> above(accessibleOf(V_DISPATCH(&end)));
    VariantClear(&end);
    // With equal distances the child created earlier wins.
    EXPECT_EQ(nameOf(above.get()), L"first");

    ComRef<IAccessible> top(accessibleOf(label));
    // At y 0 no sibling is left above the label. It is moved after its wrapper was made, so the
    // answer has to use the current position.
    label->setPos(20, 0);
    EXPECT_EQ(top->accNavigate(NAVDIR_UP, childVariant(0), &end), S_FALSE);
    EXPECT_EQ(V_VT(&end), VT_EMPTY);
}

TEST_F(LuAccessibleBridgeTest, ParentOfATopLevelItemIsTheApplicationWhichHasNone)
{
    LuGraphicsItem* topLevel = frame->fullContentLayer();
    // The item tree ends here, yet the accessible tree goes one step further: an item without a
    // parent item answers the application object.
    ASSERT_EQ(topLevel->parentItem(), nullptr);
    ComRef<IAccessible> layer(accessibleOf(topLevel));
    ComRef<IDispatch> parent;
    ASSERT_EQ(layer->get_accParent(parent.out()), S_OK);
    ComRef<IAccessible> application(accessibleOf(parent.get()));
    EXPECT_EQ(roleOf(application.get()), ROLE_SYSTEM_APPLICATION);
    ComRef<IDispatch> none;
    // The application is the root. Having no parent is answered with S_FALSE and a null pointer
    // rather than an error.
    EXPECT_EQ(application->get_accParent(none.out()), S_FALSE);
    EXPECT_EQ(none.get(), nullptr);

    // The application's children are the open frame windows.
    LONG count = 0;
    ASSERT_EQ(application->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    ComRef<IDispatch> window;
    ASSERT_EQ(application->get_accChild(childVariant(1), window.out()), S_OK);
    ComRef<IAccessible> windowAccessible(accessibleOf(window.get()));
    EXPECT_EQ(nameOf(windowAccessible.get()), L"卸载Velora");
}

TEST_F(LuAccessibleBridgeTest, ObjectsOfADeadItemFail)
{
    ComRef<IAccessible> held(accessibleOf(cancelButton));
    ComRef<IAccessible> window(accessibleOf(frame));
    IOleWindow* oleWindow = nullptr;
    ASSERT_EQ(window->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)), S_OK);
    // Takes over the reference that QueryInterface added, so no Release is needed at the end of
    // the test.
    ComRef<IOleWindow> windowRef(oleWindow);
    HWND answered = nullptr;
    EXPECT_EQ(oleWindow->GetWindow(&answered), S_OK);
    EXPECT_EQ(answered, hwnd);

    // The wrappers are counted by their clients and outlive the items. From here on held and
    // window stand for objects that no longer exist, and must fail cleanly instead of reaching
    // into freed memory.
    delete cancelButton;
    delete frame;
    // frame belongs to the fixture, so it must not be left pointing at the deleted window.
    frame = nullptr;

    BSTR name = nullptr;
    EXPECT_EQ(held->get_accName(childVariant(0), &name), E_FAIL);
    EXPECT_EQ(name, nullptr);
    LONG count = -1;
    EXPECT_EQ(held->get_accChildCount(&count), E_FAIL);
    EXPECT_EQ(held->accDoDefaultAction(childVariant(0)), E_FAIL);
    VARIANT end;
    EXPECT_EQ(held->accNavigate(NAVDIR_NEXT, childVariant(0), &end), E_FAIL);
    // The handle answered before the deletion must not be repeated from memory; this interface
    // reports the loss with a different code from the IAccessible calls.
    EXPECT_EQ(oleWindow->GetWindow(&answered), E_UNEXPECTED);
    // Not bound to the object: the same answer as before.
    EXPECT_EQ(held->get_accHelpTopic(nullptr, childVariant(0), nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(LuAccessibleBridgeTest, BadInputAnswersTheMatchingError)
{
    ComRef<IAccessible> window(accessibleOf(frame));
    LONG count = 0;
    ASSERT_EQ(window->get_accChildCount(&count), S_OK);
    VARIANT text;
    VariantInit(&text);
    // A string that reads as a valid child id. It must be refused by its type, not converted to
    // the number 1.
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"1");
    VARIANT empty;
    VariantInit(&empty);
    BSTR name = nullptr;
    VARIANT out;
    IDispatch* child = nullptr;

    // Valid ids run from 0 to count, so count + 1 and -1 are the nearest values outside on either
    // side.
    EXPECT_EQ(window->get_accName(childVariant(count + 1), &name), E_INVALIDARG);
    EXPECT_EQ(window->get_accName(childVariant(-1), &name), E_INVALIDARG);
    EXPECT_EQ(window->get_accName(text, &name), E_INVALIDARG);
    EXPECT_EQ(window->get_accRole(childVariant(count + 1), &out), E_INVALIDARG);
    EXPECT_EQ(window->get_accChild(empty, &child), E_INVALIDARG);
    EXPECT_EQ(window->get_accChild(childVariant(count + 1), &child), E_INVALIDARG);
    EXPECT_EQ(child, nullptr);
    // The child id is valid in these calls, so the null out pointer is the only thing that can be
    // refused.
    EXPECT_EQ(window->get_accName(childVariant(0), nullptr), E_POINTER);
    EXPECT_EQ(window->get_accParent(nullptr), E_POINTER);
    EXPECT_EQ(window->get_accChildCount(nullptr), E_POINTER);
    EXPECT_EQ(window->get_accState(childVariant(0), nullptr), E_POINTER);
    EXPECT_EQ(window->accLocation(nullptr, nullptr, nullptr, nullptr, childVariant(0)), E_POINTER);
    EXPECT_EQ(window->accHitTest(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(window->accNavigate(NAVDIR_NEXT, childVariant(0), nullptr), E_POINTER);
    EXPECT_EQ(window->get_accFocus(nullptr), E_POINTER);
    EXPECT_EQ(window->QueryInterface(IID_IAccessible, nullptr), E_POINTER);
    // A non-null starting value shows that a failed QueryInterface really clears the pointer, as
    // COM requires.
    void* unknown = reinterpret_cast<void*>(1);
    EXPECT_EQ(window->QueryInterface(IID_IStream, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    VariantClear(&text);
}

TEST_F(LuAccessibleBridgeTest, NamesTableIsCaseSensitive)
{
    ComRef<IAccessible> window(accessibleOf(frame));
    struct Case {
        const wchar_t* name;
        HRESULT answer;
        DISPID id;
    };
    // Besides the two wrong spellings in case, "accNam" makes sure that a mere prefix of a known
    // name does not match.
    const Case cases[] = {
        { L"accName", S_OK, DISPID_ACC_NAME },
        { L"accDoDefaultAction", S_OK, DISPID_ACC_DODEFAULTACTION },
        { L"accHitTest", S_OK, DISPID_ACC_HITTEST },
        { L"accParent", S_OK, DISPID_ACC_PARENT },
        { L"AccName", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN },
        { L"accname", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN },
        { L"accNam", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN },
    };
    for (const Case& c : cases) {
        LPOLESTR names[] = { const_cast<LPOLESTR>(c.name) };
        // An arbitrary starting value: after an unknown name the id must have been overwritten
        // with DISPID_UNKNOWN, not left as it was.
        DISPID id = 12345;
        EXPECT_EQ(window->GetIDsOfNames(IID_NULL, names, 1, 0, &id), c.answer) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(LuAccessibleBridgeTest, InvokeCallsTheMemberAndRefusesMismatches)
{
    ComRef<IAccessible> ok(accessibleOf(okButton));
    VARIANT result;
    VariantInit(&result);
    // The child id may be left out; the call then means the object itself, and so answers
    // okButton's own name.
    DISPPARAMS noArguments = { nullptr, nullptr, 0, 0 };
    ASSERT_EQ(ok->Invoke(DISPID_ACC_NAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(V_VT(&result), VT_BSTR);
    EXPECT_EQ(std::wstring(V_BSTR(&result)), L"确定");
    VariantClear(&result);

    VARIANT role = childVariant(0);
    DISPPARAMS oneArgument = { &role, nullptr, 1, 0 };
    ASSERT_EQ(ok->Invoke(DISPID_ACC_ROLE, IID_NULL, 0, DISPATCH_PROPERTYGET, &oneArgument, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_I4(&result), ROLE_SYSTEM_PUSHBUTTON);

    VARIANT coords[2] = { childVariant(0), childVariant(0) };
    DISPPARAMS twoArguments = { coords, nullptr, 2, 0 };
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        DISPPARAMS* params;
        bool withResult;
        HRESULT answer;
    };
    // Each row breaks one rule of the call. A wrong id or a flag of the wrong kind is "member not
    // found", a wrong number of arguments is "bad parameter count", and reading a property with
    // nowhere to put the result is an invalid argument.
    const Case cases[] = {
        { "unknown id", -5100, DISPATCH_PROPERTYGET, &noArguments, true, DISP_E_MEMBERNOTFOUND },
        { "method flag on a property", DISPID_ACC_NAME, DISPATCH_METHOD, &noArguments, true, DISP_E_MEMBERNOTFOUND },
        { "property flag on a method", DISPID_ACC_DODEFAULTACTION, DISPATCH_PROPERTYGET, &noArguments, true, DISP_E_MEMBERNOTFOUND },
        { "put on a read-only property", DISPID_ACC_ROLE, DISPATCH_PROPERTYPUT, &oneArgument, false, DISP_E_MEMBERNOTFOUND },
        { "read without a result", DISPID_ACC_NAME, DISPATCH_PROPERTYGET, &noArguments, false, E_INVALIDARG },
        { "too many arguments", DISPID_ACC_NAME, DISPATCH_PROPERTYGET, &twoArguments, true, DISP_E_BADPARAMCOUNT },
        { "child count with an argument", DISPID_ACC_CHILDCOUNT, DISPATCH_PROPERTYGET, &oneArgument, true, DISP_E_BADPARAMCOUNT },
        { "hit test with one argument", DISPID_ACC_HITTEST, DISPATCH_METHOD, &oneArgument, true, DISP_E_BADPARAMCOUNT },
        { "location without out arguments", DISPID_ACC_LOCATION, DISPATCH_METHOD, &twoArguments, false, DISP_E_BADPARAMCOUNT },
        { "help topic", DISPID_ACC_HELPTOPIC, DISPATCH_PROPERTYGET, &noArguments, true, DISP_E_MEMBERNOTFOUND },
    };
    for (const Case& c : cases) {
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(ok->Invoke(c.id, IID_NULL, 0, c.flags, c.params, c.withResult ? &out : nullptr, nullptr, nullptr), c.answer)
            << c.what;
        VariantClear(&out);
    }

    // accLocation through Invoke writes through its by-reference arguments.
    LONG box[4] = { -1, -1, -1, -1 };
    VARIANT location[5];
    // Invoke takes its arguments in reverse order, the last one first. The left edge, argument
    // one, therefore goes to location[4], the height to location[1], and the child id, which is
    // the last argument, to location[0].
    for (int i = 0; i < 4; ++i) {
        VariantInit(&location[4 - i]);
        V_VT(&location[4 - i]) = VT_BYREF | VT_I4;
        V_I4REF(&location[4 - i]) = &box[i];
    }
    location[0] = childVariant(0);
    DISPPARAMS locationArguments = { location, nullptr, 5, 0 };
    ASSERT_EQ(ok->Invoke(DISPID_ACC_LOCATION, IID_NULL, 0, DISPATCH_METHOD, &locationArguments, nullptr, nullptr, nullptr), S_OK);
    // Width and height do not depend on where the window stands on the screen, so they can be
    // compared with fixed numbers.
    EXPECT_EQ(box[2], 80);
    EXPECT_EQ(box[3], 30);
}

TEST_F(LuAccessibleBridgeTest, LocationAndHitTestOnTheScreen)
{
    // The window item lies inside the shadow margin of the content container.
    POINT expected = { 8 + 20, 8 + 200 };
    // The button is at (20, 200) in the window and the margin is 8, which gives (28, 208) in
    // client coordinates; accessibility positions are in screen coordinates, so the window's own
    // place is added.
    ClientToScreen(hwnd, &expected);
    ComRef<IAccessible> ok(accessibleOf(okButton));
    LONG left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(ok->accLocation(&left, &top, &width, &height, childVariant(0)), S_OK);
    EXPECT_EQ(left, expected.x);
    EXPECT_EQ(top, expected.y);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 30);

    ComRef<IAccessible> window(accessibleOf(frame));
    VARIANT hit;
    // Ten pixels in from the corner is well inside the 80 by 30 button. The window must answer the
    // button itself, not a child id.
    ASSERT_EQ(window->accHitTest(left + 10, top + 10, &hit), S_OK);
    ASSERT_EQ(V_VT(&hit), VT_DISPATCH);
    ComRef<IAccessible> hitAccessible(accessibleOf(V_DISPATCH(&hit)));
    VariantClear(&hit);
    EXPECT_EQ(nameOf(hitAccessible.get()), L"确定");
    // A point far to the left of the window hits nothing, which is S_FALSE with an empty variant.
    EXPECT_EQ(window->accHitTest(left - 1000, top, &hit), S_FALSE);
    EXPECT_EQ(V_VT(&hit), VT_EMPTY);

    okButton->setVisible(false);
    ASSERT_EQ(ok->accLocation(&left, &top, &width, &height, childVariant(0)), S_OK);
    // The OR is zero only if all four numbers are. A hidden item succeeds with an empty rectangle,
    // and the old values must not remain.
    EXPECT_EQ(left | top | width | height, 0);
}

TEST_F(LuAccessibleBridgeTest, PutValueReplacesAnEditFieldsText)
{
    auto* edit = new LuSimpleEdit(frame);
    ComRef<IAccessible> accessible(accessibleOf(edit));
    BSTR text = SysAllocString(L"D:\\新");
    EXPECT_EQ(accessible->put_accValue(childVariant(0), text), S_OK);
    // The string stays the caller's. It is freed before the document is read, so the edit field
    // must have kept a copy of the text.
    SysFreeString(text);
    EXPECT_EQ(edit->editText()->document()->text(), luText(L"D:\\新"));
    // Only the value can be written; setting a name is refused as a missing member.
    EXPECT_EQ(accessible->put_accName(childVariant(0), nullptr), DISP_E_MEMBERNOTFOUND);
}

// An interface that says when it is deleted.
class ObservedInterface : public LuAccessibleWidget {
public:
    ObservedInterface(LuGraphicsItem* item, bool* deleted) : LuAccessibleWidget(item, 10, luText(L"")), m_deleted(deleted) {}
    ~ObservedInterface() override { *m_deleted = true; }

private:
    // Points to a flag of the test, which has to outlive this object because the destructor writes
    // to it.
    bool* m_deleted;
};

TEST_F(LuAccessibleBridgeTest, ReferenceCountingFreesOnTheLastRelease)
{
    bool deleted = false;
    auto* object = new LuAccessibleDispatch(LuAccessibleInterface::Pointer(new ObservedInterface(okButton, &deleted)));
    // A new object starts with no references, not one. The first QueryInterface makes it owned,
    // and the matching Release would free it.
    EXPECT_EQ(object->referenceCount(), 0u);
    IAccessible* accessible = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible)), S_OK);
    IOleWindow* oleWindow = nullptr;
    ASSERT_EQ(accessible->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)), S_OK);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(oleWindow->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // COM identity: asking for IUnknown through any interface must lead to the same pointer, since
    // clients compare objects that way.
    EXPECT_EQ(unknown, static_cast<IUnknown*>(accessible));
    EXPECT_EQ(object->referenceCount(), 3u);
    void* none = nullptr;
    // A refused interface must not add a reference, or the object would never be freed.
    EXPECT_EQ(accessible->QueryInterface(IID_IStream, &none), E_NOINTERFACE);
    EXPECT_EQ(object->referenceCount(), 3u);
    EXPECT_EQ(accessible->AddRef(), 4u);

    // The item's answers hold no reference of their own.
    ComRef<IDispatch> parent;
    ASSERT_EQ(accessible->get_accParent(parent.out()), S_OK);
    EXPECT_EQ(object->referenceCount(), 4u);

    // All interfaces share one count, so releasing through any of them lowers it: 4 to 3, 2, 1 and
    // 0. The object and the interface inside it go together at zero, and accessible must not be
    // used after that.
    EXPECT_EQ(unknown->Release(), 3u);
    EXPECT_EQ(oleWindow->Release(), 2u);
    EXPECT_EQ(accessible->Release(), 1u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(accessible->Release(), 0u);
    EXPECT_TRUE(deleted);
}

TEST_F(LuAccessibleBridgeTest, TheWindowAnswersTheRequestForItsClientAndItsItems)
{
    ComRef<IAccessible> client;
    ASSERT_EQ(objectFromWindow(hwnd, OBJID_CLIENT, client.out()), S_OK);
    EXPECT_EQ(nameOf(client.get()), L"卸载Velora");

    ComRef<IAccessible> item;
    // A window message carries the object id as a LONG, so an item's id can be asked for directly,
    // without walking down from the window.
    ASSERT_EQ(objectFromWindow(hwnd, LONG(okButton->itemId()), item.out()), S_OK);
    EXPECT_EQ(nameOf(item.get()), L"确定");

    // Another window's item is not this window's to answer.
    LuFrameWindow other;
    auto* foreign = new LuPushButton(&other);
    ComRef<IAccessible> none;
    // Only the refusal matters, so the test does not tie itself to a particular error code.
    EXPECT_NE(objectFromWindow(hwnd, LONG(foreign->itemId()), none.out()), S_OK);
}

} // namespace

namespace {

TEST_F(LuAccessibleBridgeTest, ControlsAreLeavesAndTextItemsReadAsTheirText)
{
    auto* caption = new LuGraphicsSimpleTextItem(frame);
    caption->setText(luText(L"Velora"));
    auto* box = new LuCheckBox(frame);
    box->setText(luText(L"保留设置"));
    struct Case {
        const char* what;
        LuRttiObject* object;
        LONG children;
        const wchar_t* name;
        LONG role;
    };
    // A control reports no children although it is built from child items; otherwise a reader
    // would meet the button and then its text again as a separate object.
    const Case cases[] = {
        { "push button with its text inside", okButton, 0, L"确定", ROLE_SYSTEM_PUSHBUTTON },
        { "check box", box, 0, L"保留设置", ROLE_SYSTEM_PUSHBUTTON },
        { "progress bar with its chunk", bar, 0, L"NoNameWidget", ROLE_SYSTEM_PROGRESSBAR },
        { "text item", caption, 0, L"Velora", ROLE_SYSTEM_STATICTEXT },
    };
    for (const Case& c : cases) {
        ComRef<IAccessible> accessible(accessibleOf(c.object));
        // Starts at -1 so that an answer of 0 has to be written by the call.
        LONG count = -1;
        EXPECT_EQ(accessible->get_accChildCount(&count), S_OK) << c.what;
        EXPECT_EQ(count, c.children) << c.what;
        EXPECT_EQ(nameOf(accessible.get()), c.name) << c.what;
        EXPECT_EQ(roleOf(accessible.get()), c.role) << c.what;
    }
    // The children a button is drawn with are still there.
    EXPECT_FALSE(okButton->childItems().empty());
}

} // namespace

namespace {

// The frame window is left out of its container's list and a hidden button out of the
// window's: neither has a neighbour there.
TEST_F(LuAccessibleBridgeTest, NextAndPreviousOfAnObjectOutsideItsParentsListFindNothing)
{
    auto* hidden = new LuPushButton(frame);
    hidden->setText(luText(L"hidden"));
    // Invisible children are left out of the window's list, so there is no position to step from
    // in either direction.
    hidden->setVisible(false);
    struct Case {
        const char* what;
        LuGraphicsItem* item;
        LONG direction;
    };
    const Case cases[] = {
        { "next of the frame window", frame, NAVDIR_NEXT },
        { "previous of the frame window", frame, NAVDIR_PREVIOUS },
        { "next of a hidden button", hidden, NAVDIR_NEXT },
        { "previous of a hidden button", hidden, NAVDIR_PREVIOUS },
    };
    for (const Case& c : cases) {
        ComRef<IAccessible> accessible(accessibleOf(c.item));
        VARIANT end;
        EXPECT_EQ(accessible->accNavigate(c.direction, childVariant(0), &end), S_FALSE) << c.what;
        EXPECT_EQ(V_VT(&end), VT_EMPTY) << c.what;
        // Does nothing for the expected empty variant, but releases the object if a neighbour was
        // answered after all.
        VariantClear(&end);
    }
}

} // namespace

namespace {

// A closed window is never shown again: what a client still holds of it is gone, though the
// window object itself lives on.
TEST_F(LuAccessibleBridgeTest, ObjectsOfAClosedWindowFail)
{
    s_clicks = 0;
    okButton->eventHandler()->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &countClick);
    ComRef<IAccessible> ok(accessibleOf(okButton));
    ComRef<IAccessible> window(accessibleOf(frame));
    IOleWindow* oleWindow = nullptr;
    ASSERT_EQ(window->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)), S_OK);
    ComRef<IOleWindow> windowRef(oleWindow);
    frame->close();
    drainAccessibleMessages();
    // The handle is checked only once the pending messages have been handled. The rest of the test
    // means nothing while the window still exists, hence the ASSERT.
    ASSERT_FALSE(IsWindow(hwnd));

    BSTR name = nullptr;
    EXPECT_EQ(ok->get_accName(childVariant(0), &name), E_FAIL);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(ok->accDoDefaultAction(childVariant(0)), E_FAIL);
    EXPECT_EQ(ok->accSelect(SELFLAG_TAKEFOCUS, childVariant(0)), E_FAIL);
    EXPECT_EQ(s_clicks, 0);
    // The window object is still alive after closing, so its scene can be asked directly that the
    // refused calls moved no focus.
    EXPECT_EQ(frame->graphicsScene()->focusItem(), nullptr);
    LONG left = -1, top = -1, width = -1, height = -1;
    EXPECT_EQ(ok->accLocation(&left, &top, &width, &height, childVariant(0)), E_FAIL);
    EXPECT_EQ(window->get_accChildCount(&left), E_FAIL);
    // Starts with the old handle, so the null check below proves that the failing call cleared it.
    HWND answered = hwnd;
    EXPECT_EQ(oleWindow->GetWindow(&answered), E_UNEXPECTED);
    EXPECT_EQ(answered, nullptr);
}

} // namespace

namespace {

// A reader keeps the focused object and reads its name again when told it changed.
TEST_F(LuAccessibleBridgeTest, AHeldObjectReadsTheCurrentText)
{
    auto* caption = new LuGraphicsSimpleTextItem(frame);
    caption->setText(luText(L"正在卸载"));
    ComRef<IAccessible> ok(accessibleOf(okButton));
    ComRef<IAccessible> text(accessibleOf(caption));
    // Both wrappers exist before the texts change. A name stored when a wrapper was made would
    // still give the old text here.
    okButton->setText(luText(L"重试"));
    caption->setText(luText(L"已成功卸载Velora"));
    EXPECT_EQ(nameOf(ok.get()), L"重试");
    EXPECT_EQ(nameOf(text.get()), L"已成功卸载Velora");
}

} // namespace
