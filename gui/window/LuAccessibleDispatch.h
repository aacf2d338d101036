#pragma once

#include "gui/window/LuAccessibleInterface.h"

#include <windows.h>
#include <oleacc.h>
#include <oleidl.h>

// The native accessibility object of one framework object: IAccessible (with IDispatch) and
// IOleWindow over an owned LuAccessibleInterface. Starts with no reference; each successful
// QueryInterface and AddRef counts one, and the last Release deletes it with its interface.
class LuAccessibleDispatch final : public IAccessible, public IOleWindow {
public:
    explicit LuAccessibleDispatch(LuAccessibleInterface::Pointer accessible);

    LuAccessibleDispatch(const LuAccessibleDispatch&) = delete;
    LuAccessibleDispatch& operator=(const LuAccessibleDispatch&) = delete;

    // A new object around the interface, answered as its IDispatch with one reference, or
    // none without an interface.
    static IDispatch* wrap(LuAccessibleInterface::Pointer accessible);

    LuAccessibleInterface* accessible() const { return m_accessible.get(); }
    ULONG referenceCount() const { return m_references; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;

private:
    ~LuAccessibleDispatch() = default;

    // S_OK with the child id of a VT_I4 VARIANT naming the object itself or one of its
    // children; E_FAIL when the object is gone, E_INVALIDARG for any other type or id.
    HRESULT liveChildId(const VARIANT& child, int32_t* id) const;
    HRESULT textOf(int32_t kind, const VARIANT& child, BSTR* out, bool emptyIsText) const;
    HRESULT invokeWith(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argumentError);
    static void setDispatch(VARIANT* out, LuAccessibleInterface::Pointer accessible);

    ULONG m_references = 0;
    LuAccessibleInterface::Pointer m_accessible;
};
