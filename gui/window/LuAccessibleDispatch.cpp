/*
 * Offers a LuAccessibleInterface to COM clients as IAccessible, IDispatch and IOleWindow. Direct
 * calls land in the accessor methods; late-bound calls look up an id with GetIDsOfNames and go
 * through Invoke, which checks and unpacks the arguments and ends in the same methods. Accessors
 * that take a child let liveChildId check that the object is alive and the id in range, then ask
 * m_accessible and turn its answer into an HRESULT. Objects handed out are wrapped anew, each with
 * a reference that the caller must release.
 */
#include "gui/window/LuAccessibleDispatch.h"

#include "gui/window/LuFrameWindow.h"

#include <new>

namespace {

using Interface = LuAccessibleInterface;

// Pairs a member name that scripts use with the dispatch id that Invoke expects.
struct DispatchName {
    const wchar_t* name;
    DISPID id;
};

// GetIDsOfNames scans this table from the top and compares names exactly, including case, so the
// order of entries does not matter. A new entry also needs a case in invokeWith and an id inside
// the ranges tested there.
const DispatchName kNames[] = {
    { L"accParent", DISPID_ACC_PARENT },
    { L"accChildCount", DISPID_ACC_CHILDCOUNT },
    { L"accChild", DISPID_ACC_CHILD },
    { L"accName", DISPID_ACC_NAME },
    { L"accValue", DISPID_ACC_VALUE },
    { L"accDescription", DISPID_ACC_DESCRIPTION },
    { L"accRole", DISPID_ACC_ROLE },
    { L"accState", DISPID_ACC_STATE },
    { L"accHelp", DISPID_ACC_HELP },
    { L"accHelpTopic", DISPID_ACC_HELPTOPIC },
    { L"accKeyboardShortcut", DISPID_ACC_KEYBOARDSHORTCUT },
    { L"accFocus", DISPID_ACC_FOCUS },
    { L"accSelection", DISPID_ACC_SELECTION },
    { L"accDefaultAction", DISPID_ACC_DEFAULTACTION },
    { L"accSelect", DISPID_ACC_SELECT },
    { L"accLocation", DISPID_ACC_LOCATION },
    { L"accNavigate", DISPID_ACC_NAVIGATE },
    { L"accHitTest", DISPID_ACC_HITTEST },
    { L"accDoDefaultAction", DISPID_ACC_DODEFAULTACTION },
};

VARIANT selfChild()
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = CHILDID_SELF;
    return v;
}

void setEmpty(VARIANT* v)
{
    // VariantInit rather than VariantClear: an out variant may arrive uninitialised, and clearing
    // it could free whatever its bytes seem to point to.
    VariantInit(v);
}

void setI4(VARIANT* v, LONG value)
{
    VariantInit(v);
    V_VT(v) = VT_I4;
    V_I4(v) = value;
}

// The i-th argument in declaration order (DISPPARAMS holds them last first).
VARIANT* argument(DISPPARAMS* params, UINT i)
{
    // With three arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0]. The caller must make
    // sure that i is below cArgs, because the unsigned subtraction would wrap.
    return &params->rgvarg[params->cArgs - 1 - i];
}

// A child argument as a plain VT_I4 when it is one by reference; an omitted optional one
// names the object itself; anything else is passed on for the method to refuse.
VARIANT childArgument(DISPPARAMS* params, UINT i)
{
    if (i >= params->cArgs)
        return selfChild();
    VARIANT* v = argument(params, i);
    // One level of variant reference is removed first, so that the next test also finds a long
    // reference inside the variant referred to.
    if (V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v))
        v = V_VARIANTREF(v);
    if (V_VT(v) == (VT_BYREF | VT_I4) && V_I4REF(v)) {
        VARIANT plain;
        setI4(&plain, *V_I4REF(v));
        return plain;
    }
    if (V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND)
        return selfChild();
    // This copies the struct only. Any string or object in it still belongs to the caller's
    // argument, so the copy must not be cleared.
    return *v;
}

// Reads an argument as a long, converting where COM can, so the text "12" arrives as 12. On
// failure the reported position is the index in rgvarg: for the first of two arguments that is 2 -
// 1 - 0 = 1.
HRESULT longArgument(DISPPARAMS* params, UINT i, LONG* out, UINT* argumentError)
{
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, argument(params, i), 0, VT_I4))) {
        if (argumentError)
            *argumentError = params->cArgs - 1 - i;
        return DISP_E_TYPEMISMATCH;
    }
    *out = V_I4(&converted);
    return S_OK;
}

// Gives null unless the argument is a long by reference, as there would be nowhere to write the
// answer. The argument must exist.
LONG* longOutArgument(DISPPARAMS* params, UINT i)
{
    VARIANT* v = argument(params, i);
    return V_VT(v) == (VT_BYREF | VT_I4) ? V_I4REF(v) : nullptr;
}

} // namespace

LuAccessibleDispatch::LuAccessibleDispatch(LuAccessibleInterface::Pointer accessible)
    : m_accessible(std::move(accessible))
{
}

// Returns null for no object or when memory runs out. The first reference is the one
// QueryInterface adds, and it passes to the caller.
IDispatch* LuAccessibleDispatch::wrap(LuAccessibleInterface::Pointer accessible)
{
    if (!accessible)
        return nullptr;
    auto* object = new (std::nothrow) LuAccessibleDispatch(std::move(accessible));
    if (!object)
        return nullptr;
    IDispatch* dispatch = nullptr;
    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

void LuAccessibleDispatch::setDispatch(VARIANT* out, LuAccessibleInterface::Pointer accessible)
{
    VariantInit(out);
    // The variant takes over the reference from wrap, so no AddRef is needed. If no object could
    // be made, it stays empty.
    if (IDispatch* dispatch = wrap(std::move(accessible))) {
        V_VT(out) = VT_DISPATCH;
        V_DISPATCH(out) = dispatch;
    }
}

// --- IUnknown ------------------------------------------------------------------------------

HRESULT LuAccessibleDispatch::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all three.
    // Answering IUnknown with the same pointer each time is also what COM uses to tell whether two
    // interfaces belong to one object. IOleWindow is a separate base and needs its own cast.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible)) {
        *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(riid, IID_IOleWindow)) {
        *object = static_cast<IOleWindow*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG LuAccessibleDispatch::AddRef()
{
    return ++m_references;
}

ULONG LuAccessibleDispatch::Release()
{
    // An object nobody counted yet is not freed by a stray release.
    if (m_references == 0)
        return 0;
    // The new count is kept in a local because the member cannot be read after the object deletes
    // itself.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// --- IDispatch -----------------------------------------------------------------------------

HRESULT LuAccessibleDispatch::GetTypeInfoCount(UINT* count)
{
    // A count of zero tells clients that there is no type information, so late binding has to go
    // through GetIDsOfNames.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT LuAccessibleDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return S_OK;
}

HRESULT LuAccessibleDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Only the member itself has a name here; parameter names are unknown.
    for (UINT i = 1; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    ids[0] = DISPID_UNKNOWN;
    if (!names[0])
        return DISP_E_UNKNOWNNAME;
    for (const DispatchName& entry : kNames) {
        if (wcscmp(entry.name, names[0]) == 0) {
            ids[0] = entry.id;
            // When parameter names were asked for too, the member's id is still filled in, but the
            // call as a whole reports unknown names.
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT LuAccessibleDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT* argumentError)
{
    // Missing parameters are treated as an empty argument list, so invokeWith can read params
    // without a null check.
    DISPPARAMS none = { nullptr, nullptr, 0, 0 };
    if (!params)
        params = &none;
    // Refusing a count without an array lets the code behind this index rgvarg once it has checked
    // the count.
    if (params->cArgs && !params->rgvarg)
        return E_INVALIDARG;
    return invokeWith(id, flags, params, result, argumentError);
}

HRESULT LuAccessibleDispatch::invokeWith(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argumentError)
{
    // The ids are negative and count downwards, so the range starts at its highest value: getters
    // run from -5000 (parent) to -5013 (default action), methods from -5014 (select) to -5018 (do
    // default action).
    const bool isGetter = id <= DISPID_ACC_PARENT && id >= DISPID_ACC_DEFAULTACTION;
    const bool isMethod = id <= DISPID_ACC_SELECT && id >= DISPID_ACC_DODEFAULTACTION;
    const bool isPut = (id == DISPID_ACC_NAME || id == DISPID_ACC_VALUE) && flags == DISPATCH_PROPERTYPUT;
    // The flags must match exactly; a combination such as method plus property get is refused.
    if (!isPut && !(isGetter && flags == DISPATCH_PROPERTYGET) && !(isMethod && flags == DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    const UINT count = params->cArgs;
    const UINT named = params->cNamedArgs;

    if (isPut) {
        // COM passes the new value of a property as a single named argument with the id
        // DISPID_PROPERTYPUT.
        if (named != 1 || !params->rgdispidNamedArgs || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
        if (count < 1 || count > 2)
            return DISP_E_BADPARAMCOUNT;
        // The new value comes first in the array, the optional child after it.
        VARIANT text;
        VariantInit(&text);
        // Conversion lets a client assign a number: 5 arrives as the text "5". The string belongs
        // to this local and is freed right after the put call.
        if (FAILED(VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR))) {
            if (argumentError)
                *argumentError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        VARIANT child = count == 2 ? params->rgvarg[1] : selfChild();
        if (V_VT(&child) == (VT_BYREF | VT_I4) && V_I4REF(&child))
            setI4(&child, *V_I4REF(&child));
        const HRESULT hr = id == DISPID_ACC_NAME ? put_accName(child, V_BSTR(&text)) : put_accValue(child, V_BSTR(&text));
        VariantClear(&text);
        return hr;
    }
    // Named arguments would sit at the front of rgvarg and break the positions that argument()
    // computes.
    if (named != 0)
        return DISP_E_NONAMEDARGS;

    auto countIs = [count](UINT least, UINT most) { return count >= least && count <= most; };
    if (isGetter && !result)
        return E_INVALIDARG;
    // Stands in for a result the caller did not ask for, so that accNavigate and accHitTest always
    // have somewhere to write.
    VARIANT scratch;
    if (!result)
        result = &scratch;
    VariantInit(result);

    // Shared path of the text getters, which have the same signature and take one optional child.
    // The string moves into the result, which then owns it; a getter that yields none leaves the
    // result empty.
    auto answerText = [&](HRESULT (STDMETHODCALLTYPE LuAccessibleDispatch::*getter)(VARIANT, BSTR*)) -> HRESULT {
        if (!countIs(0, 1))
            return DISP_E_BADPARAMCOUNT;
        BSTR text = nullptr;
        const HRESULT hr = (this->*getter)(childArgument(params, 0), &text);
        if (text) {
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = text;
        }
        return hr;
    };

    HRESULT hr = DISP_E_MEMBERNOTFOUND;
    switch (id) {
    case DISPID_ACC_PARENT:
    case DISPID_ACC_CHILD: {
        const bool parent = id == DISPID_ACC_PARENT;
        // The parent takes no argument, while a child cannot be asked for without its id.
        if (parent ? count != 0 : count != 1)
            return DISP_E_BADPARAMCOUNT;
        IDispatch* object = nullptr;
        hr = parent ? get_accParent(&object) : get_accChild(childArgument(params, 0), &object);
        // The getter's reference moves into the result as it is; an extra AddRef here would leak
        // the object.
        if (object) {
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = object;
        }
        return hr;
    }
    case DISPID_ACC_CHILDCOUNT: {
        if (count != 0)
            return DISP_E_BADPARAMCOUNT;
        LONG children = 0;
        hr = get_accChildCount(&children);
        if (SUCCEEDED(hr))
            setI4(result, children);
        return hr;
    }
    case DISPID_ACC_NAME:
        return answerText(&LuAccessibleDispatch::get_accName);
    case DISPID_ACC_VALUE:
        return answerText(&LuAccessibleDispatch::get_accValue);
    case DISPID_ACC_DESCRIPTION:
        return answerText(&LuAccessibleDispatch::get_accDescription);
    case DISPID_ACC_HELP:
        return answerText(&LuAccessibleDispatch::get_accHelp);
    case DISPID_ACC_KEYBOARDSHORTCUT:
        return answerText(&LuAccessibleDispatch::get_accKeyboardShortcut);
    case DISPID_ACC_DEFAULTACTION:
        return answerText(&LuAccessibleDispatch::get_accDefaultAction);
    case DISPID_ACC_ROLE:
    case DISPID_ACC_STATE:
        if (!countIs(0, 1))
            return DISP_E_BADPARAMCOUNT;
        return id == DISPID_ACC_ROLE ? get_accRole(childArgument(params, 0), result)
                                     : get_accState(childArgument(params, 0), result);
    case DISPID_ACC_HELPTOPIC:
        // get_accHelpTopic accepts null outputs, so nothing needs to be set up for an answer that
        // is an error in any case.
        return get_accHelpTopic(nullptr, selfChild(), nullptr);
    case DISPID_ACC_FOCUS:
    case DISPID_ACC_SELECTION:
        if (count != 0)
            return DISP_E_BADPARAMCOUNT;
        return id == DISPID_ACC_FOCUS ? get_accFocus(result) : get_accSelection(result);
    case DISPID_ACC_SELECT: {
        if (!countIs(1, 2))
            return DISP_E_BADPARAMCOUNT;
        LONG selectFlags = 0;
        if (FAILED(hr = longArgument(params, 0, &selectFlags, argumentError)))
            return hr;
        // The flags are required but the child may be left out, in which case childArgument names
        // the object itself.
        return accSelect(selectFlags, childArgument(params, 1));
    }
    case DISPID_ACC_LOCATION: {
        if (!countIs(4, 5))
            return DISP_E_BADPARAMCOUNT;
        // The four outputs are left, top, width and height, in this order. All of them are checked
        // before accLocation writes to any.
        LONG* out[4] = {};
        for (UINT i = 0; i < 4; ++i) {
            out[i] = longOutArgument(params, i);
            if (!out[i]) {
                // With all five arguments given, a bad width (i = 2) is reported at index 5 - 1 -
                // 2 = 2; with four it is index 1.
                if (argumentError)
                    *argumentError = count - 1 - i;
                return DISP_E_TYPEMISMATCH;
            }
        }
        return accLocation(out[0], out[1], out[2], out[3], childArgument(params, 4));
    }
    case DISPID_ACC_NAVIGATE: {
        if (!countIs(1, 2))
            return DISP_E_BADPARAMCOUNT;
        LONG direction = 0;
        if (FAILED(hr = longArgument(params, 0, &direction, argumentError)))
            return hr;
        hr = accNavigate(direction, childArgument(params, 1), result);
        break;
    }
    case DISPID_ACC_HITTEST: {
        if (count != 2)
            return DISP_E_BADPARAMCOUNT;
        LONG x = 0;
        LONG y = 0;
        // The second conversion runs only if the first succeeded, so the reported index belongs to
        // the first bad coordinate.
        if (FAILED(hr = longArgument(params, 0, &x, argumentError)) || FAILED(hr = longArgument(params, 1, &y, argumentError)))
            return hr;
        hr = accHitTest(x, y, result);
        break;
    }
    case DISPID_ACC_DODEFAULTACTION:
        if (!countIs(0, 1))
            return DISP_E_BADPARAMCOUNT;
        return accDoDefaultAction(childArgument(params, 0));
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    // Navigation and hit testing leave the switch by break and may have stored an object in
    // scratch, which has to be released here. The other cases return directly and put nothing in
    // it.
    if (result == &scratch)
        VariantClear(&scratch);
    return hr;
}

// --- IAccessible ---------------------------------------------------------------------------

HRESULT LuAccessibleDispatch::liveChildId(const VARIANT& child, int32_t* id) const
{
    // The object must be alive before childCount() is asked. The output is written only on
    // success.
    if (!m_accessible->isAlive())
        return E_FAIL;
    if (V_VT(&child) != VT_I4)
        return E_INVALIDARG;
    const LONG value = V_I4(&child);
    // With three children, 0 to 3 pass while -1 and 4 are refused. Id 0 is the object itself and
    // skips the count, which may be costly: the application collects its window list for it.
    if (value < 0 || (value > 0 && value > m_accessible->childCount()))
        return E_INVALIDARG;
    *id = value;
    return S_OK;
}

HRESULT LuAccessibleDispatch::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!m_accessible->isAlive())
        return E_FAIL;
    Interface::Pointer found;
    // The return code is not needed: without a parent, found stays empty, wrap gives null and the
    // client gets S_FALSE.
    m_accessible->navigate(Interface::Ancestor, 1, &found);
    *parent = wrap(std::move(found));
    return *parent ? S_OK : S_FALSE;
}

HRESULT LuAccessibleDispatch::get_accChildCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!m_accessible->isAlive())
        return E_FAIL;
    *count = m_accessible->childCount();
    return S_OK;
}

HRESULT LuAccessibleDispatch::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    Interface::Pointer found;
    // Id 0 asks for the object itself, which has its own relation because child entries start at
    // 1.
    if (id == 0)
        m_accessible->navigate(Interface::Self, 0, &found);
    else
        m_accessible->navigate(Interface::Child, id, &found);
    *object = wrap(std::move(found));
    // A valid id without an object of its own is no error; the client goes on using the id with
    // this object.
    return *object ? S_OK : S_FALSE;
}

HRESULT LuAccessibleDispatch::textOf(int32_t kind, const VARIANT& child, BSTR* out, bool emptyIsText) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    const LuString text = m_accessible->text(kind, id);
    // With emptyIsText only a null string means that there is no text, so an empty one is returned
    // as an empty BSTR with S_OK. Without it both give S_FALSE.
    if (emptyIsText ? text.isNull() : text.isEmpty())
        return S_FALSE;
    *out = SysAllocStringLen(text.constData(), UINT(text.length()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT LuAccessibleDispatch::get_accName(VARIANT child, BSTR* name)
{
    return textOf(Interface::Name, child, name, false);
}

HRESULT LuAccessibleDispatch::get_accValue(VARIANT child, BSTR* value)
{
    // An empty value is still a value, as opposed to having none, so it is reported as text.
    return textOf(Interface::Value, child, value, true);
}

HRESULT LuAccessibleDispatch::get_accDescription(VARIANT child, BSTR* description)
{
    return textOf(Interface::Description, child, description, false);
}

HRESULT LuAccessibleDispatch::get_accHelp(VARIANT child, BSTR* help)
{
    return textOf(Interface::Help, child, help, false);
}

HRESULT LuAccessibleDispatch::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return textOf(Interface::KeyboardShortcut, child, shortcut, false);
}

HRESULT LuAccessibleDispatch::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    setEmpty(role);
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    // Role 0 means that none is known: the variant stays empty, though the call succeeds.
    if (const int32_t value = m_accessible->role(id))
        setI4(role, value);
    return S_OK;
}

HRESULT LuAccessibleDispatch::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    setEmpty(state);
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    // Unlike a role, a state of 0 is a real answer, with no state bit set, and is stored as a
    // number.
    setI4(state, LONG(m_accessible->state(id)));
    return S_OK;
}

HRESULT LuAccessibleDispatch::get_accHelpTopic(BSTR* helpFile, VARIANT, LONG* topic)
{
    if (helpFile)
        *helpFile = nullptr;
    if (topic)
        *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT LuAccessibleDispatch::get_accFocus(VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    setEmpty(focus);
    if (!m_accessible->isAlive())
        return E_FAIL;
    Interface::Pointer found;
    // No focus in this object or below it is an ordinary answer, hence S_FALSE and an empty
    // variant.
    if (m_accessible->navigate(Interface::FocusChild, 1, &found) != 0 || !found)
        return S_FALSE;
    // The comparison goes by the underlying object, not by interface pointer. A client expects the
    // child id for self here rather than a second wrapper of the object it already holds.
    if (found->object() == m_accessible->object()) {
        setI4(focus, CHILDID_SELF);
        return S_OK;
    }
    setDispatch(focus, std::move(found));
    return S_OK;
}

HRESULT LuAccessibleDispatch::get_accSelection(VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    setEmpty(selection);
    if (!m_accessible->isAlive())
        return E_FAIL;
    // No selection is reported for any object, living ones included.
    return S_FALSE;
}

HRESULT LuAccessibleDispatch::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!action)
        return E_POINTER;
    *action = nullptr;
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    // Asks for the name of the default action; nothing is carried out here.
    const LuString text = m_accessible->actionString(Interface::DefaultAction, Interface::Name, id);
    if (text.isEmpty())
        return S_FALSE;
    *action = SysAllocStringLen(text.constData(), UINT(text.length()));
    return *action ? S_OK : E_OUTOFMEMORY;
}

HRESULT LuAccessibleDispatch::accSelect(LONG flags, VARIANT child)
{
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    // Unknown bits are refused before any action runs, so a bad call changes nothing.
    if (flags & ~LONG(SELFLAG_VALID))
        return E_INVALIDARG;
    // Flags may be combined and are handled in the order below, each overwriting the outcome of
    // the one before. For focus plus add (1 | 8 = 9) the result tells only whether adding worked.
    // Flags of 0 do nothing and give S_FALSE.
    bool last = false;
    if (flags & SELFLAG_TAKEFOCUS)
        last = m_accessible->performAction(Interface::SetFocusAction, id);
    if (flags & SELFLAG_TAKESELECTION) {
        if (id == 0)
            last = m_accessible->performAction(Interface::ClearSelectionAction, id);
        last = m_accessible->performAction(Interface::AddToSelectionAction, id);
    }
    if (flags & SELFLAG_EXTENDSELECTION)
        last = m_accessible->performAction(Interface::ExtendSelectionAction, id);
    if (flags & SELFLAG_ADDSELECTION)
        last = m_accessible->performAction(Interface::AddToSelectionAction, id);
    if (flags & SELFLAG_REMOVESELECTION)
        last = m_accessible->performAction(Interface::RemoveSelectionAction, id);
    return last ? S_OK : S_FALSE;
}

HRESULT LuAccessibleDispatch::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    const LuRect r = m_accessible->screenRect(id);
    // Right and bottom are inclusive, hence the + 1: left 10 and right 19 make a width of 10. For
    // an empty rectangle, with right below left, the four zeros stay and the call still succeeds.
    if (r.right >= r.left && r.bottom >= r.top) {
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left + 1;
        *height = r.bottom - r.top + 1;
    }
    return S_OK;
}

HRESULT LuAccessibleDispatch::accNavigate(LONG direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    setEmpty(end);
    int32_t startId = 0;
    if (const HRESULT hr = liveChildId(start, &startId); FAILED(hr))
        return hr;

    Interface::Pointer found;
    // Here -1 stands for no target. Any other number is a success and serves as the child id if
    // navigate hands back no object.
    int32_t answer = -1;
    switch (direction) {
    case NAVDIR_UP:
        answer = m_accessible->navigate(Interface::Up, startId, &found);
        break;
    case NAVDIR_DOWN:
        answer = m_accessible->navigate(Interface::Down, startId, &found);
        break;
    case NAVDIR_LEFT:
        answer = m_accessible->navigate(Interface::Left, startId, &found);
        break;
    case NAVDIR_RIGHT:
        answer = m_accessible->navigate(Interface::Right, startId, &found);
        break;
    // First and last child are looked up from this object, whatever child the client named as the
    // start.
    case NAVDIR_FIRSTCHILD:
        answer = m_accessible->navigate(Interface::Child, 1, &found);
        break;
    case NAVDIR_LASTCHILD:
        // Children are numbered from 1, so the count is also the number of the last child.
        answer = m_accessible->navigate(Interface::Child, m_accessible->childCount(), &found);
        break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
        const int32_t step = direction == NAVDIR_NEXT ? 1 : -1;
        // From a child, the neighbour is simply the next number. With three children, next from 3
        // would be 4 and previous from 1 would be 0, which means the object itself; both are
        // refused.
        if (startId != 0) {
            const int32_t target = startId + step;
            if (target >= 1 && target <= m_accessible->childCount())
                answer = m_accessible->navigate(Interface::Child, target, &found);
            break;
        }
        // From the object itself the siblings are known only to the parent, so its numbering
        // decides.
        Interface::Pointer parent;
        if (m_accessible->navigate(Interface::Ancestor, 1, &parent) != 0 || !parent)
            break;
        // An object its parent does not list (hidden, a frame window) has no neighbour there.
        const int32_t position = parent->indexOfChild(m_accessible.get());
        const int32_t target = position + step;
        // The position is tested as well as the target: an unlisted object at position 0 would
        // otherwise get target 1 and seem to have the first child as its next neighbour.
        if (position >= 1 && target >= 1 && target <= parent->childCount())
            answer = parent->navigate(Interface::Child, target, &found);
        break;
    }
    default:
        break;
    }
    if (answer == -1)
        return S_FALSE;
    // An object is preferred over its number, so the client can go on navigating from it directly.
    if (found) {
        setDispatch(end, std::move(found));
        return S_OK;
    }
    setI4(end, answer);
    return S_OK;
}

HRESULT LuAccessibleDispatch::accHitTest(LONG x, LONG y, VARIANT* child)
{
    if (!child)
        return E_POINTER;
    setEmpty(child);
    if (!m_accessible->isAlive())
        return E_FAIL;
    const int32_t index = m_accessible->childIndexAt(x, y);
    // A negative index means that the point lies outside, 0 that it hits the object but no child,
    // and higher numbers name the child hit.
    if (index < 0)
        return S_FALSE;
    if (index == 0) {
        setI4(child, CHILDID_SELF);
        return S_OK;
    }
    Interface::Pointer found;
    m_accessible->navigate(Interface::Child, index, &found);
    // A child without an object of its own is reported by its number.
    if (found)
        setDispatch(child, std::move(found));
    else
        setI4(child, index);
    return S_OK;
}

HRESULT LuAccessibleDispatch::accDoDefaultAction(VARIANT child)
{
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    // An action that was not carried out is reported as S_FALSE, which still passes SUCCEEDED.
    return m_accessible->performAction(Interface::DefaultAction, id) ? S_OK : S_FALSE;
}

HRESULT LuAccessibleDispatch::put_accName(VARIANT, BSTR)
{
    // Names are read-only, although Invoke accepts the request and brings it this far.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT LuAccessibleDispatch::put_accValue(VARIANT child, BSTR value)
{
    int32_t id = 0;
    if (const HRESULT hr = liveChildId(child, &id); FAILED(hr))
        return hr;
    // The child id is only checked, since setValueText takes none and acts on the object. COM
    // treats a null BSTR as an empty string, so it becomes empty text here.
    m_accessible->setValueText(value ? LuString::fromUtf16(value, int(SysStringLen(value))) : LuString::fromUtf16(L""));
    return S_OK;
}

// --- IOleWindow ----------------------------------------------------------------------------

HRESULT LuAccessibleDispatch::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = nullptr;
    if (!m_accessible->isAlive())
        return E_UNEXPECTED;
    // Only a frame window answers with a handle; for items inside one the call fails instead of
    // giving the handle of the window around them.
    auto* frame = objectCast<LuFrameWindow>(m_accessible->object());
    if (!frame || !frame->nativeHandle())
        return E_FAIL;
    *window = frame->nativeHandle();
    return S_OK;
}

HRESULT LuAccessibleDispatch::ContextSensitiveHelp(BOOL)
{
    // Help mode is accepted without any effect.
    return S_OK;
}
