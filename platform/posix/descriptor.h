#pragma once

#include <string>
#include <unistd.h>
#include <utility>

namespace platform {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Gives the descriptor up to another owner (fdopendir's stream, say).
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// The kernel's reach into a descriptor opened only as a place (O_PATH): extended attributes and a
// fresh open go through this name, since the calls that take a descriptor refuse such a one.
inline std::string ProcName(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace platform
