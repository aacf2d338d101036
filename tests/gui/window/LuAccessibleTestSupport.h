/*
 * Gives the accessibility tests their shared window, message pumping and COM helpers. The fixture
 * builds an application and a shown frame window with known widgets; tests turn an item into an
 * IAccessible directly, or go through oleacc with a window and object id as a client does.
 * Functions returning an IAccessible hand the caller a reference, which ComRef then releases.
 * Events and client requests arrive only while the thread pumps, so tests wait with the pumping
 * helpers instead of plain sleeps.
 */
#pragma once

#include "gui/core/LuEvents.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/widgets/LuCheckBox.h"
#include "gui/widgets/LuLabel.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuAccessibleDispatch.h"
#include "gui/window/LuAccessibleFactory.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuFrameWindow.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <string>

// One counted reference to a COM object, released at the end.
template<class T>
class ComRef {
public:
    ComRef() = default;
    // Takes over the caller's reference without AddRef, so the pointer must come with a reference
    // to give away.
    explicit ComRef(T* p) : m_p(p) {}
    ~ComRef() { reset(); }
    // A copy would release the same single reference a second time.
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->Release();
        m_p = p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    // For COM calls that write a new pointer. The old reference is released first, as the callee
    // overwrites the field without looking at it.
    T** out()
    {
        reset();
        return &m_p;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

inline LuString luText(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Child id 0 means the object itself. A VT_I4 variant owns nothing, so callers need no
// VariantClear.
inline VARIANT childVariant(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = id;
    return v;
}

// The IAccessible of a new accessibility object for the object.
inline IAccessible* accessibleOf(LuRttiObject* object)
{
    // The wrapper's own reference is released once QueryInterface has added one for the caller.
    // The result is null if there is no wrapper or it lacks IAccessible.
    IDispatch* dispatch = LuAccessibleDispatch::wrap(accessibleFor(object));
    if (!dispatch)
        return nullptr;
    IAccessible* accessible = nullptr;
    dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible));
    dispatch->Release();
    return accessible;
}

// Leaves the passed reference with the caller and returns an additional one; null gives null.
inline IAccessible* accessibleOf(IDispatch* dispatch)
{
    IAccessible* accessible = nullptr;
    if (dispatch)
        dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible));
    return accessible;
}

// Frees the string it is given, so the BSTR must not be used afterwards. The length comes from
// SysStringLen, which keeps embedded zeros; a null BSTR becomes an empty string.
inline std::wstring fromBstr(BSTR text)
{
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

inline std::wstring nameOf(IAccessible* accessible, LONG child = 0)
{
    BSTR name = nullptr;
    // The marker text keeps a failed call apart from an object whose name is empty.
    if (!accessible || FAILED(accessible->get_accName(childVariant(child), &name)))
        return L"<failed>";
    return fromBstr(name);
}

inline LONG roleOf(IAccessible* accessible, LONG child = 0)
{
    VARIANT role;
    VariantInit(&role);
    // Returns 0 if the call fails, and also if the role is not given as a number.
    if (!accessible || FAILED(accessible->get_accRole(childVariant(child), &role)) || V_VT(&role) != VT_I4)
        return 0;
    return V_I4(&role);
}

// The client side of oleacc, looked up at run time as the window side does.
template<class Function>
Function oleaccFunction(const char* name)
{
    // Loaded once for each function type and never freed, so the looked-up addresses stay valid
    // until the process ends.
    static HMODULE library = LoadLibraryW(L"oleacc.dll");
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

inline HRESULT objectFromWindow(HWND hwnd, LONG objectId, IAccessible** out)
{
    using Function = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static Function function = oleaccFunction<Function>("AccessibleObjectFromWindow");
    // Object ids may be negative, and the cast keeps their bits: -4 is passed as 0xFFFFFFFC. If
    // oleacc or the function is absent, out stays untouched.
    return function ? function(hwnd, DWORD(objectId), IID_IAccessible, reinterpret_cast<void**>(out)) : E_NOTIMPL;
}

inline HRESULT objectFromEvent(HWND hwnd, LONG objectId, LONG childId, IAccessible** out, VARIANT* child)
{
    using Function = HRESULT(WINAPI*)(HWND, DWORD, DWORD, IAccessible**, VARIANT*);
    static Function function = oleaccFunction<Function>("AccessibleObjectFromEvent");
    return function ? function(hwnd, DWORD(objectId), DWORD(childId), out, child) : E_NOTIMPL;
}

inline void drainAccessibleMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is taken out and dropped, so one posted when a window closes neither
        // stops the draining nor reaches a later test.
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps messages until done() holds, for at most two seconds.
template<class Done>
bool pumpAccessibleUntil(Done done, DWORD bound = 2000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 0x20, or 32 ms. The condition is tested before this limit, so one that already holds
        // returns true without pumping.
        if (GetTickCount() - start > bound)
            return false;
        drainAccessibleMessages();
        Sleep(1);
    }
    return true;
}

// An application and a shown frame window at (100, 80) of 400 x 300 with a few widgets
// placed directly under the window item.
class AccessibleWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The application is created before the window and, in TearDown, destroyed after it.
        app.reset(new LuApplication);
        frame = new LuFrameWindow;
        frame->setTitle(luText(L"卸载Velora"));
        frame->setGeometry(100, 80, 400, 300);
        frame->setCentreOnShow(false);

        okButton = new LuPushButton(frame);
        okButton->setText(luText(L"确定"));
        okButton->setGeometry(LuRectF(20, 200, 80, 30));
        cancelButton = new LuPushButton(frame);
        cancelButton->setText(luText(L"取消"));
        cancelButton->setGeometry(LuRectF(200, 200, 80, 30));
        label = new LuLabel(frame);
        label->setText(luText(L"确定要卸载吗？"));
        label->setPos(20, 40);
        bar = new LuProgressBar(frame);
        bar->setGeometry(LuRectF(20, 120, 300, 12));
        frame->show();
        // Tests need the handle to send input and to match events, so it is read once the window
        // has been shown.
        hwnd = frame->nativeHandle();
        drainAccessibleMessages();
    }

    void TearDown() override
    {
        // Only the frame is deleted here; the widgets were created with it as their parent. The
        // messages left over are handled while the application still exists.
        delete frame;
        drainAccessibleMessages();
        app.reset();
    }

    std::unique_ptr<LuApplication> app;
    LuFrameWindow* frame = nullptr;
    LuPushButton* okButton = nullptr;
    LuPushButton* cancelButton = nullptr;
    LuLabel* label = nullptr;
    LuProgressBar* bar = nullptr;
    HWND hwnd = nullptr;
};
