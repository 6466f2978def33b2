#pragma once

// The pictures built into the program, as the toolkit's forms take them (platform/forms.h).

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A picture built into the program: the bytes of a PNG file, decoded by the toolkit when drawn.
// `resource` names it among the program's resources, as "owner/name"; empty for bytes from
// anywhere else. What the build prepared from the program's own pictures is found by that name.
struct Image {
    std::string_view png;
    std::string resource = {};
};
struct Icon {
    std::string_view png;
    std::string resource = {};
};

// The pictures that belong to one window class, looked up by name. A missing name is an error.
class ResourceManager {
public:
    explicit ResourceManager(std::string owner) : owner_(std::move(owner)) {}
    Image GetImage(const std::string& name) const;
    Icon GetIcon(const std::string& name) const;

private:
    std::string_view Lookup(const std::string& name) const;
    std::string owner_;
};

} // namespace platform
