#include "platform/contrast.h"
#include "platform/toolkit.h"
#include "platform/win32/native.h"

#include <algorithm>

namespace platform {
namespace {

// Siblings clip each other, so a control drawn later never paints over one stacked above it.
constexpr DWORD child_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

struct LabelNative : Control::Native {
    using Native::Native;

    // A colour scheme's button text is made for its button face; over the lighter colour the form
    // is painted in (mid-grey in a dark scheme) a label without a colour of its own keeps readable.
    COLORREF TextColour(COLORREF back) const {
        const Color fore = control->GetForeColor();
        const COLORREF text = ColorValue(fore, COLOR_BTNTEXT);
        if (fore != Color::Default)
            return text;
        const auto rgb = [](COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; };
        const Rgb readable = ReadableText(rgb(text), rgb(back));
        return RGB(readable.red, readable.green, readable.blue);
    }

    const wchar_t* WindowClass() const override { return L"STATIC"; }
    DWORD Style() const override { return child_style | SS_LEFTNOWORDWRAP | SS_NOPREFIX; }

    HBRUSH Colours(const Form::Native& form, HDC dc) override {
        const Color back = control->GetBackColor();
        const Color fill =
            back == Color::Default || back == Color::Transparent ? form.back_color : back;
        ::SetTextColor(dc, TextColour(ColorValue(fill, COLOR_BTNFACE)));
        if (back == Color::Transparent) {
            // The label shows what lies behind it: the form's own background, from the same spot,
            // painted here; the hollow brush leaves it as it is under the text.
            ::SetBkMode(dc, TRANSPARENT);
            POINT origin{0, 0};
            ::MapWindowPoints(hwnd, form.hwnd, &origin, 1);
            RECT area;
            ::GetClientRect(hwnd, &area);
            form.PaintBackground(dc, area, origin);
            return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
        }
        // A label without a colour of its own takes the form's and fills its rectangle with it.
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, ColorValue(fill, COLOR_BTNFACE));
        return ColorBrush(fill, COLOR_BTNFACE);
    }
};

struct ComboBoxNative : Control::Native {
    using Native::Native;
    const wchar_t* WindowClass() const override { return L"COMBOBOX"; }
    DWORD Style() const override {
        return child_style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    }

    void Restore() override {
        for (const std::string& item : items)
            Add(item);
        items.clear();
        ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        Native::Restore();
    }

    void Keep() override {
        items = Items();
        selected = Selected();
        Native::Keep();
    }

    void SetText(const std::string& new_text) override {
        // Setting the text of a drop-down list selects the item with exactly that text (case
        // counts), or none; the box shows the text either way.
        const std::vector<std::string> all = Items();
        const auto found = std::find(all.begin(), all.end(), new_text);
        const int index = found == all.end() ? -1 : static_cast<int>(found - all.begin());
        if (!hwnd) {
            selected = index;
            return;
        }
        ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        if (index < 0)
            ::SetWindowTextW(hwnd, Widen(new_text).c_str());
    }

    void FocusLeft() override {
        // Only the list with the focus shows its text selected, so the player sees where typing
        // goes: the editor would keep its selection when the focus leaves (Wine draws it so), and
        // Tab into the list does not always select it again. Wine also tells of the focus moving
        // between the box and its own editor, which is no leaving.
        HWND focus = ::GetFocus();
        if (focus == hwnd || ::IsChild(hwnd, focus))
            return;
        ::SendMessageW(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0xFFFF, 0));
    }
    void FocusArrived() override { ::SendMessageW(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF)); }

    void Place(Rectangle bounds, int line_height) override {
        // A combo box's window height includes its dropped list of eight lines; the box itself
        // is as high as its edit field makes it.
        const int line = line_height + 2;
        Native::Place({bounds.X, bounds.Y, bounds.Width, bounds.Height + 8 * line}, line_height);
        FitHeight(bounds.Height);
    }

    void Add(const std::string& item) {
        if (hwnd)
            ::SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
        else
            items.push_back(item);
    }

    std::vector<std::string> Items() const {
        if (!hwnd)
            return items;
        std::vector<std::string> all;
        const LRESULT count = ::SendMessageW(hwnd, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            const LRESULT length = ::SendMessageW(hwnd, CB_GETLBTEXTLEN, i, 0);
            std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
            const LRESULT copied =
                ::SendMessageW(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            item.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
            all.push_back(Narrow(item));
        }
        return all;
    }

    int Selected() const {
        if (!hwnd)
            return selected;
        return static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    }

    // The box takes the height of its font; the height of its edit field makes it as high as the
    // layout says, so that it scales like everything else. What CB_GETITEMHEIGHT reports is not
    // always what was set (Wine adds 2), so the field's height is steered by the box's height
    // alone; it follows the field one to one.
    void FitHeight(int height) {
        LRESULT field = ::SendMessageW(hwnd, CB_GETITEMHEIGHT, WPARAM(-1), 0);
        for (int step = 0; step < 4 && field != CB_ERR; ++step) {
            RECT box;
            ::GetWindowRect(hwnd, &box);
            const int difference = height - (box.bottom - box.top);
            if (difference == 0 || field + difference <= 0)
                break;
            field += difference;
            ::SendMessageW(hwnd, CB_SETITEMHEIGHT, WPARAM(-1), field);
        }
    }

    // What the list holds while it has no window.
    std::vector<std::string> items;
    int selected = -1;
};

struct ButtonNative : Control::Native {
    using Native::Native;
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return child_style | WS_TABSTOP | BS_PUSHBUTTON; }
    void Pressed() override { toolkit::Invoke(static_cast<Button*>(control)->Click); }
};

ComboBoxNative& NativeOf(const ComboBox& box) {
    return *static_cast<ComboBoxNative*>(box.GetNative());
}

} // namespace

// ---- the controls ----

void Control::NameNative() {
    // A window of the system's classes has no name of its own.
}

void Control::ShowNativeText(const std::string& text) {
    native_->SetText(text);
}

std::optional<std::string> Control::NativeText() const {
    if (native_->hwnd)
        return Narrow(WindowText(native_->hwnd));
    return std::nullopt;
}

// The colours are asked for as the window paints (LabelNative::Colours).
void Control::ShowBackColor() {
    if (native_->hwnd)
        ::InvalidateRect(native_->hwnd, nullptr, TRUE);
}

void Control::ShowForeColor() {
    ShowBackColor();
}

Label::Label() : Control(new LabelNative(*this)) {}

ComboBox::ComboBox() : Control(new ComboBoxNative(*this)) {}

void ComboBox::AddItems(const std::vector<std::string>& items) {
    for (const std::string& item : items)
        NativeOf(*this).Add(item);
}

std::vector<std::string> ComboBox::GetItems() const {
    return NativeOf(*this).Items();
}

int ComboBox::GetSelectedIndex() const {
    return NativeOf(*this).Selected();
}

Button::Button() : Control(new ButtonNative(*this)) {}

Size toolkit::TextExtent(const Control& control, const std::string& text) {
    HWND hwnd = control.GetNative()->hwnd;
    const auto font =
        hwnd ? reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)) : FormFont();
    const TextSize size = MeasureText(font, Widen(text));
    return {size.width, size.line_height};
}

void toolkit::NameByCaption(const Label& caption, Control& control) {
    Control::Native& native = *control.GetNative();
    native.accessible_name = caption.GetText();
    if (native.hwnd)
        native.NameOnceShown();
}

} // namespace platform
