#include "platform/win32/named_accessible.h"

#include "platform/win32/native.h"
#include "platform/win32/system_libraries.h"

#include <oleacc.h>

#include <new>
#include <utility>

namespace platform {
namespace {

// MinGW's liboleacc.a resolves IID_IAccessible to the DLL's import thunk, not to the GUID.
const IID& accessible_iid = __uuidof(IAccessible);

// Active Accessibility's functions, from System32, loaded when a screen reader first asks.
struct ActiveAccessibility {
    decltype(::CreateStdAccessibleObject)* create_standard = nullptr;
    decltype(::LresultFromObject)* answer = nullptr;
    decltype(::SysAllocStringLen)* allocate_string = nullptr;
};

// Null when Active Accessibility or COM cannot be had; the system answers then.
const ActiveAccessibility* LoadActiveAccessibility() {
    static const ActiveAccessibility loaded{
        SystemFunction<decltype(::CreateStdAccessibleObject)>(L"oleacc.dll",
                                                              "CreateStdAccessibleObject"),
        SystemFunction<decltype(::LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
        SystemFunction<decltype(::SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen"),
    };
    const bool complete = loaded.create_standard && loaded.answer && loaded.allocate_string;
    return complete && InitializeCom() ? &loaded : nullptr;
}

// Another interface of the system's object, where it has it; null where not.
template <class Interface> Interface* Other(IAccessible* standard) {
    void* other = nullptr;
    return SUCCEEDED(standard->QueryInterface(__uuidof(Interface), &other))
               ? static_cast<Interface*>(other)
               : nullptr;
}

// The system's accessible object of a window with another name. Everything but the window's own
// name goes to the system's object unchanged, so the role, state, value, children, location and
// actions a screen reader sees are still the system's. It is one COM object: the system's other
// interfaces that a client reaches through it (the list of its children, its window) are its own
// too, so that each of them leads back to it, and to one IUnknown, as COM's rules and a UI
// Automation client require. Interfaces beyond those it does not have.
class NamedAccessible final : public IAccessible, public IEnumVARIANT, public IOleWindow {
public:
    // Takes over the caller's reference to `standard`.
    NamedAccessible(const ActiveAccessibility& functions, IAccessible* standard, HWND window,
                    std::wstring name)
        : functions_(functions), standard_(standard), children_(Other<IEnumVARIANT>(standard)),
          window_object_(Other<IOleWindow>(standard)), window_(window), name_(std::move(name)) {}
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, accessible_iid))
            *out = static_cast<IAccessible*>(this);
        else if (IsEqualIID(iid, __uuidof(IEnumVARIANT)) && children_)
            *out = static_cast<IEnumVARIANT*>(this);
        else if (IsEqualIID(iid, __uuidof(IOleWindow)) && window_object_)
            *out = static_cast<IOleWindow*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(::InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* bad_argument) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception,
                                 bad_argument);
    }

    // IAccessible: the name of the window itself is ours, its parts keep theirs.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
            return standard_->get_accName(child, name);
        if (!name)
            return E_POINTER;
        const std::wstring text = name_.empty() ? WindowText(window_) : name_;
        *name = functions_.allocate_string(text.data(), static_cast<UINT>(text.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override {
        return standard_->get_accChild(child, result);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return standard_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

    // IEnumVARIANT: the system's list of the window's children.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* children, ULONG* fetched) override {
        return children_->Next(count, children, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return children_->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return children_->Reset(); }
    // A copy is an object of its own, and may be the system's.
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override { return children_->Clone(copy); }

    // IOleWindow: the window the object belongs to.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        return window_object_->GetWindow(window);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override {
        return window_object_->ContextSensitiveHelp(enter);
    }

private:
    ~NamedAccessible() {
        if (window_object_)
            window_object_->Release();
        if (children_)
            children_->Release();
        standard_->Release();
    }

    const ActiveAccessibility& functions_;
    IAccessible* const standard_;
    IEnumVARIANT* const children_;
    IOleWindow* const window_object_;
    const HWND window_;
    const std::wstring name_;
    LONG references_ = 1;
};

} // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wparam, const std::wstring& name) {
    // Handing the object out goes through COM.
    const ActiveAccessibility* functions = LoadActiveAccessibility();
    if (!functions)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(functions->create_standard(window, OBJID_CLIENT, accessible_iid,
                                          reinterpret_cast<void**>(&standard))))
        return 0;
    auto* named = new (std::nothrow) NamedAccessible(*functions, standard, window, name);
    if (!named) {
        standard->Release();
        return 0;
    }
    const LRESULT answer =
        functions->answer(accessible_iid, wparam, static_cast<IAccessible*>(named));
    named->Release();
    return answer > 0 ? answer : 0;
}

} // namespace platform
