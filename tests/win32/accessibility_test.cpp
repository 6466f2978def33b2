// A named list's accessible object, as a screen reader holds it in the program's own process: the
// list and its edit field, which has the focus, are named by the caption, and each object is one
// COM object, whichever of its interfaces a client asks it through, as UI Automation's bridge to
// Active Accessibility needs.

#include "platform/forms.h"
#include "platform/win32/system_libraries.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

namespace test_support {
namespace {

using platform::ComboBox;
using platform::Form;
using platform::Label;

// Active Accessibility as the test reads it, from System32 as the program loads it: linked in,
// it would be loaded before a screen reader asked.
struct Reader {
    decltype(::AccessibleObjectFromWindow)* object_from_window = nullptr;
    decltype(::SysStringLen)* string_length = nullptr;
    decltype(::SysFreeString)* free_string = nullptr;
};

Reader LoadReader() {
    return {platform::SystemFunction<decltype(::AccessibleObjectFromWindow)>(
                L"oleacc.dll", "AccessibleObjectFromWindow"),
            platform::SystemFunction<decltype(::SysStringLen)>(L"oleaut32.dll", "SysStringLen"),
            platform::SystemFunction<decltype(::SysFreeString)>(L"oleaut32.dll", "SysFreeString")};
}

// The name Active Accessibility reads of `accessible` itself, in UTF-16.
std::wstring NameOf(const Reader& reader, IAccessible* accessible) {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (FAILED(accessible->get_accName(self, &name)) || !name)
        return L"<no name>";
    std::wstring text(name, reader.string_length(name));
    reader.free_string(name);
    return text;
}

IUnknown* IdentityOf(IUnknown* object) {
    IUnknown* identity = nullptr;
    EXPECT_HRESULT_SUCCEEDED(
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    return identity;
}

// The object's other interfaces, each as the system's object has it: through each, IUnknown is
// the object's own, and IAccessible leads back to an object of the same name.
void ExpectOneObject(const Reader& reader, IAccessible* accessible, const std::wstring& name) {
    IUnknown* identity = IdentityOf(accessible);
    for (const IID& iid : {__uuidof(IEnumVARIANT), __uuidof(IOleWindow)}) {
        IUnknown* other = nullptr;
        ASSERT_HRESULT_SUCCEEDED(accessible->QueryInterface(iid, reinterpret_cast<void**>(&other)));
        IUnknown* its_identity = IdentityOf(other);
        EXPECT_EQ(its_identity, identity);
        IAccessible* back = nullptr;
        ASSERT_HRESULT_SUCCEEDED(
            other->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&back)));
        EXPECT_EQ(NameOf(reader, back), name);
        back->Release();
        its_identity->Release();
        other->Release();
    }
    identity->Release();
}

TEST_F(Window, ANamedListAndItsFocusedEditFieldAreEachOneObjectUnderTheCaption) {
    Form form;
    Label caption;
    ComboBox box;
    caption.SetText("Тени");
    caption.SetFor(box);
    form.SetClientSize({300, 100});
    caption.SetLocation({8, 8});
    box.SetLocation({80, 8});
    box.SetSize({120, 21});
    form.AddControl(caption);
    form.AddControl(box);
    Show(form);
    // Asked first as a screen reader asks, which loads Active Accessibility.
    ASSERT_EQ(AccessibleName(box), "Тени");
    const Reader reader = LoadReader();
    ASSERT_TRUE(reader.object_from_window && reader.string_length && reader.free_string);

    // The list's one control that takes the focus is its edit field, inside the list.
    const HWND edit_field = ::GetFocus();
    ASSERT_TRUE(edit_field);
    const HWND list = ::GetParent(edit_field);
    for (const HWND window : {edit_field, list}) {
        IAccessible* accessible = nullptr;
        ASSERT_HRESULT_SUCCEEDED(reader.object_from_window(window, static_cast<DWORD>(OBJID_CLIENT),
                                                           __uuidof(IAccessible),
                                                           reinterpret_cast<void**>(&accessible)));
        EXPECT_EQ(NameOf(reader, accessible), L"Тени");
        ExpectOneObject(reader, accessible, L"Тени");
        accessible->Release();
    }
    form.Dispose();
}

} // namespace
} // namespace test_support
