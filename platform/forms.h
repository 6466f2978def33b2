#pragma once

// A small window toolkit of our own: one fixed-size form with labels, editable drop-down lists and
// buttons, a message box and the pictures built into the program. Texts are UTF-8 throughout.
// Each platform implements it once (platform/qt, platform/win32); nothing here names either. The
// sizes are in platform/geometry.h, the application object and the message box in
// platform/application.h, the pictures in platform/resources.h; all come with this header.

#include "platform/application.h"
#include "platform/geometry.h"
#include "platform/resources.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Colours a control can be given. Default means "the toolkit's own": the window's background
// for labels, the system's for the rest.
enum class Color { Default, White, Black, Transparent, ButtonHighlight };

enum class AutoScaleMode { None, Font };
enum class ImageLayout { None, Zoom };
enum class FormBorderStyle { Sizable, FixedSingle };

class Form;
class Label;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    void SetName(const std::string& name);
    const std::string& GetName() const { return name_; }
    // Location and size at the design font; the form scales them when it lays itself out.
    void SetLocation(Point location);
    Point GetLocation() const { return location_; }
    void SetSize(Size size);
    Size GetSize() const { return size_; }
    void SetTabIndex(int index) { tab_index_ = index; }
    int GetTabIndex() const { return tab_index_; }
    void SetText(const std::string& text);
    std::string GetText() const;
    // A control that sizes itself takes the room its text needs in its font, wherever the layout
    // puts it.
    void SetAutoSize(bool on);
    bool GetAutoSize() const { return auto_size_; }
    void SetBackColor(Color color);
    Color GetBackColor() const { return back_color_; }
    void SetForeColor(Color color);
    Color GetForeColor() const { return fore_color_; }

    // Whether the control takes the keyboard focus (selectors and buttons do, labels never).
    virtual bool TakesFocus() const = 0;

    // The platform's own object behind the control, for the platform layer and test support.
    struct Native;
    Native* GetNative() const { return native_.get(); }

protected:
    // Takes ownership of `native`, made by the kind of control that derives from this.
    explicit Control(Native* native);
    // After the control's text changed, on screen and here.
    virtual void TextChanged() {}
    // The text a control that sizes itself is fitted to: by default the one it shows.
    virtual std::string TextToFit() const { return GetText(); }

private:
    friend class Form;
    friend class Label;
    // Shows `text` in place of the text the control was given, which the layout fits anew.
    void ShowText(const std::string& text);
    // Each platform's native calls behind the shared state below: the name, the text and the
    // colours given to the control's own object, and the text it shows now, where it has one.
    void NameNative();
    void ShowNativeText(const std::string& text);
    std::optional<std::string> NativeText() const;
    void ShowBackColor();
    void ShowForeColor();
    // Defined by each platform, where Native is complete; the rest of Control is shared.
    struct NativeDeleter {
        void operator()(Native* native) const;
    };
    std::unique_ptr<Native, NativeDeleter> native_;
    Form* parent_ = nullptr;
    // The label whose text names this control, if any; it unlinks itself when it goes.
    Label* caption_ = nullptr;
    std::string name_;
    // What the control was last told to show, or showed when its object went.
    std::string text_;
    Point location_;
    Size size_;
    int tab_index_ = 0;
    bool auto_size_ = false;
    Color back_color_ = Color::Default;
    Color fore_color_ = Color::Default;
};

// A label that sizes itself keeps its text clear of the controls beside it: where the font would
// push the text into one, it shows it with fewer blanks or further left (platform/layout.h).
// GetText gives what it shows.
class Label : public Control {
public:
    Label();
    ~Label() override;
    bool TakesFocus() const override { return false; }
    // Makes the label `control`'s caption: screen readers announce the control by the label's
    // text, now and after it changes. Nothing changes on screen or at the keyboard. A control has
    // one caption: a new one takes the place of the old. Either may be destroyed first; the link
    // ends with it.
    void SetFor(Control& control);
    // Null when the label names nothing, also once its control is gone.
    Control* GetFor() const { return for_; }

protected:
    void TextChanged() override;
    std::string TextToFit() const override { return given_text_; }

private:
    friend class Control;
    void Unlink();
    Control* for_ = nullptr;
    std::string given_text_; // as given, which every layout fits anew
};

// An editable drop-down list: the player picks an item or types any text.
class ComboBox : public Control {
public:
    ComboBox();
    bool TakesFocus() const override { return true; }
    void AddItems(const std::vector<std::string>& items);
    std::vector<std::string> GetItems() const;
    // -1 when no item is selected.
    int GetSelectedIndex() const;
};

class Button : public Control {
public:
    Button();
    bool TakesFocus() const override { return true; }
    // Without visual styles this changes nothing; kept so the window says what it means.
    void SetUseVisualStyleBackColor(bool /*on*/) {}

    // Runs when the button is pressed. An exception it throws goes to Application's error dialog.
    std::function<void()> Click;
};

class Form {
public:
    Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // Closes the window and releases the controls' windows; a second call does nothing.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // Controls are added in stacking order, first on top; ties of tab index go by this order.
    void AddControl(Control& control);
    const std::vector<Control*>& GetControls() const { return controls_; }

    void SuspendLayout();
    void ResumeLayout(bool perform_layout);
    // Scales every control and the client area by the font's cell against the design cell, once.
    void PerformLayout();

    void SetAutoScaleDimensions(SizeF cell) { auto_scale_dimensions_ = cell; }
    void SetAutoScaleMode(AutoScaleMode mode) { auto_scale_mode_ = mode; }
    void SetBackColor(Color color);
    void SetBackgroundImage(Image image);
    void SetBackgroundImageLayout(ImageLayout layout);
    void SetClientSize(Size size);
    // The client size at the design font.
    Size GetClientSize() const { return client_size_; }
    void SetDoubleBuffered(bool on);
    void SetFormBorderStyle(FormBorderStyle style);
    void SetIcon(Icon icon);
    void SetMaximizeBox(bool on);
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    void SetText(const std::string& title);
    const std::string& GetText() const { return title_; }

    // The focusable controls in the order Tab visits them.
    std::vector<Control*> TabOrder() const;
    // The ratio of the window font's cell to the design cell, as used by PerformLayout.
    SizeF ScaleFactor() const;

    struct Native;
    Native* GetNative() const { return native_.get(); }

private:
    friend class Control;
    friend class Application;
    void Detach(Control& control);
    // The platform's part of adding, laying out and disposing; the bookkeeping around it is
    // shared (platform/forms.cpp).
    void AttachNative(Control& control);
    // Keeps what the control shows and lets its window go.
    void ReleaseNative(Control& control);
    void ReleaseNative();
    // Puts the control's window at `bounds`, in pixels of the client area.
    void PlaceNative(Control& control, Rectangle bounds);
    // Lays out the labels that size themselves among the controls' `bounds` (platform/layout.h).
    void FitLabels(std::vector<Rectangle>& bounds, int client_width) const;
    // Gives the client area `size` pixels.
    void SizeNative(Size size);
    // The width of the 52 Latin letters and the height of a line in the window's font, in pixels.
    Size MeasureLetters() const;

    struct NativeDeleter {
        void operator()(Native* native) const;
    };
    std::unique_ptr<Native, NativeDeleter> native_;
    std::vector<Control*> controls_;
    bool disposed_ = false;
    int layout_suspended_ = 0;
    SizeF auto_scale_dimensions_{6, 13};
    AutoScaleMode auto_scale_mode_ = AutoScaleMode::None;
    Size client_size_;
    std::string name_;
    std::string title_;
};

} // namespace platform
