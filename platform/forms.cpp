#include "platform/forms.h"

#include "platform/layout.h"

// The parts of the toolkit that are bookkeeping alone, the same on every platform.

namespace platform {

Image ResourceManager::GetImage(const std::string& name) const {
    return {Lookup(name)};
}

Icon ResourceManager::GetIcon(const std::string& name) const {
    return {Lookup(name)};
}

void Form::Dispose() {
    if (!disposed_)
        Dispose(true);
}

void Form::AddControl(Control& control) {
    if (control.parent_ == this)
        return;
    if (control.parent_)
        control.parent_->Detach(control);
    controls_.push_back(&control);
    control.parent_ = this;
    AttachNative(control);
}

void Form::SuspendLayout() {
    ++layout_suspended_;
}

void Form::ResumeLayout(bool perform_layout) {
    if (layout_suspended_ > 0)
        --layout_suspended_;
    if (perform_layout && layout_suspended_ == 0)
        PerformLayout();
}

std::vector<Control*> Form::TabOrder() const {
    return platform::TabOrder(controls_);
}

} // namespace platform
