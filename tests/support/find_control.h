#pragma once

// A control of a form found by its name, as the window's code names it.

#include "platform/forms.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// The control `name` of kind T; throws std::logic_error where the form has none.
template <class T = platform::Control> T& Find(const platform::Form& form, std::string_view name) {
    for (platform::Control* control : form.GetControls())
        if (control->GetName() == name)
            if (auto* found = dynamic_cast<T*>(control))
                return *found;
    throw std::logic_error("the form has no control " + std::string(name) + " of that kind");
}

} // namespace test_support
