#include "platform/forms.h"

#include "platform/layout.h"
#include "platform/texts.h"
#include "platform/toolkit.h"

#include <cstdlib>
#include <exception>

// The parts of the toolkit that are the same on every platform: the bookkeeping, the layout's
// arithmetic and the error dialog's flow. Each platform only does what its own objects need.

namespace platform {

namespace toolkit {

void Invoke(const std::function<void()>& handler) {
    if (!handler)
        return;
    // The text is copied out of the exception, so the dialog runs after the catch block has ended.
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = texts::unknown_error;
    }
    // _Exit skips static destructors and atexit handlers.
    if (!AskToContinue(message))
        std::_Exit(1);
}

} // namespace toolkit

void Label::SetFor(Control& control) {
    // Both old links are cut first. If A names x and B names y, A.SetFor(y) leaves x without a
    // caption and B without a control.
    Unlink();
    if (control.caption_)
        control.caption_->Unlink();
    for_ = &control;
    control.caption_ = this;
    toolkit::NameByCaption(*this, control);
}

Label::~Label() {
    Unlink();
}

void Label::Unlink() {
    if (for_)
        for_->caption_ = nullptr;
    for_ = nullptr;
}

void Label::TextChanged() {
    given_text_ = GetText();
    if (for_)
        toolkit::NameByCaption(*this, *for_);
}

Image ResourceManager::GetImage(const std::string& name) const {
    return {Lookup(name), owner_ + "/" + name};
}

Icon ResourceManager::GetIcon(const std::string& name) const {
    return {Lookup(name), owner_ + "/" + name};
}

// ---- controls ----

Control::Control(Native* native) : native_(native) {}

Control::~Control() {
    // Unlink clears both ends, so a label that outlives this control is not left pointing at it.
    if (caption_)
        caption_->Unlink();
    if (parent_)
        parent_->Detach(*this);
}

void Control::SetName(const std::string& name) {
    name_ = name;
    NameNative();
}

void Control::SetText(const std::string& text) {
    ShowText(text);
    TextChanged();
    if (auto_size_ && parent_)
        parent_->PerformLayout();
}

void Control::ShowText(const std::string& text) {
    text_ = text;
    ShowNativeText(text);
}

std::string Control::GetText() const {
    return NativeText().value_or(text_);
}

void Control::SetBackColor(Color color) {
    back_color_ = color;
    ShowBackColor();
}

void Control::SetForeColor(Color color) {
    fore_color_ = color;
    ShowForeColor();
}

void Control::SetLocation(Point location) {
    // Stored unscaled, in design units; each layout scales from here, so repeated passes do not
    // add up.
    location_ = location;
    if (parent_)
        parent_->PerformLayout();
}

void Control::SetSize(Size size) {
    size_ = size;
    if (parent_)
        parent_->PerformLayout();
}

void Control::SetAutoSize(bool on) {
    auto_size_ = on;
    if (parent_)
        parent_->PerformLayout();
}

// ---- the form ----

Form::~Form() {
    Dispose();
    for (Control* control : controls_)
        control->parent_ = nullptr;
}

void Form::Dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    for (Control* control : controls_)
        ReleaseNative(*control);
    ReleaseNative();
}

void Form::AddControl(Control& control) {
    // Keeps a control from being listed twice.
    if (control.parent_ == this)
        return;
    if (control.parent_)
        control.parent_->Detach(control);
    controls_.push_back(&control);
    control.parent_ = this;
    // A disposed form still records the control but makes no native object for it.
    if (!disposed_)
        AttachNative(control);
    PerformLayout();
}

void Form::Detach(Control& control) {
    std::erase(controls_, &control);
    ReleaseNative(control);
    control.parent_ = nullptr;
}

void Form::SuspendLayout() {
    ++layout_suspended_;
}

// Calls nest: two suspensions need two resumes, and a surplus resume is ignored. Layouts asked for
// meanwhile are dropped, so only a last resume with `perform_layout` set catches up.
void Form::ResumeLayout(bool perform_layout) {
    if (layout_suspended_ > 0)
        --layout_suspended_;
    if (perform_layout && layout_suspended_ == 0)
        PerformLayout();
}

SizeF Form::ScaleFactor() const {
    if (auto_scale_mode_ != AutoScaleMode::Font)
        return {1, 1};
    return CellRatio(FontCell(MeasureLetters()), auto_scale_dimensions_);
}

void Form::PerformLayout() {
    if (layout_suspended_ > 0 || disposed_)
        return;
    const SizeF factor = ScaleFactor();
    // Runs parallel to controls_: index i is the same control in both, here and in FitLabels.
    std::vector<Rectangle> bounds;
    for (Control* control : controls_) {
        const Point at = control->GetLocation();
        const Size size = control->GetSize();
        bounds.push_back(ScaleRectangle({at.X, at.Y, size.Width, size.Height}, factor));
    }
    const Rectangle client =
        ScaleRectangle({0, 0, client_size_.Width, client_size_.Height}, factor);
    FitLabels(bounds, client.Width);
    for (std::size_t i = 0; i < controls_.size(); ++i)
        PlaceNative(*controls_[i], bounds[i]);
    SizeNative({client.Width, client.Height});
}

// The scaled places keep every control where the design puts it; a control that sizes itself
// takes the room of the text it shows, and only where the font would push that text into a
// neighbour does it give way.
void Form::FitLabels(std::vector<Rectangle>& bounds, int client_width) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& control = *controls_[i];
        if (!control.GetAutoSize())
            continue;
        std::vector<Rectangle> others = bounds;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        const FittedLabel fitted = FitLabel(
            control.TextToFit(), {bounds[i].X, bounds[i].Y}, others, client_width,
            [&control](const std::string& text) { return toolkit::TextExtent(control, text); });
        bounds[i] = fitted.bounds;
        if (control.GetText() != fitted.text)
            control.ShowText(fitted.text);
    }
}

void Form::SetClientSize(Size size) {
    client_size_ = size;
    PerformLayout();
}

std::vector<Control*> Form::TabOrder() const {
    return platform::TabOrder(controls_);
}

} // namespace platform
