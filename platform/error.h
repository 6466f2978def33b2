#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// What the platform raises. A caller tells failures apart by their kind (or catch their type
// below), never by the words: the message is for the player alone — Russian, UTF-8, naming what
// failed and the reason — and may be reworded at any time.
class Error : public std::runtime_error {
public:
    enum class Kind {
        toolkit,        // the toolkit's own failures: a window, a control, a picture, a resource
        save_failed,    // the file was not replaced; the old one is as it was
        launch_refused, // the menu's launcher will not use a folder, or cannot start the program
    };

    Kind kind() const noexcept { return kind_; }

protected:
    Error(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

private:
    Kind kind_;
};

// The toolkit could not do what it was asked (a window, a control, a picture, a resource).
class ToolkitError : public Error {
public:
    explicit ToolkitError(const std::string& message) : Error(Kind::toolkit, message) {}
};

// A save that did not happen: thrown by ReplaceFile.
class SaveError : public Error {
public:
    explicit SaveError(const std::string& message) : Error(Kind::save_failed, message) {}
};

// The launcher's refusal: a folder it will not use, or the program it could not start.
class LaunchError : public Error {
public:
    explicit LaunchError(const std::string& message) : Error(Kind::launch_refused, message) {}
};

} // namespace platform
