#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The one kind of error the platform raises. Its message is for the player: Russian, UTF-8,
// naming what failed and the system's reason.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
