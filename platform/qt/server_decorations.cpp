#include "platform/qt/server_decorations.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace platform {
namespace {

// The compositor's list of what it offers is read on a connection of the program's own, through
// the Wayland client library that Qt's Wayland plugin has loaded already. It is not linked: a
// system without Wayland has no use for it, as the package leaves Qt's plugin a recommendation.
// libwayland-client's stable calls, and the one event of the registry read here.
struct Wayland {
    void* (*connect)(const char* name);
    void (*disconnect)(void* display);
    int (*roundtrip)(void* display);
    void* (*marshal_constructor)(void* proxy, std::uint32_t opcode, const void* interface, ...);
    int (*add_listener)(void* proxy, void (**listener)(void), void* data);
    void (*destroy)(void* proxy);
    const void* registry_interface;
};

struct RegistryListener {
    void (*global)(void* data, void* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version);
    void (*global_remove)(void* data, void* registry, std::uint32_t name);
};

// wl_display.get_registry's opcode in the core protocol.
constexpr std::uint32_t get_registry = 1;

struct LibraryCloser {
    void operator()(void* library) const { ::dlclose(library); }
};

template <typename Function> bool Take(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

void NoteGlobal(void* data, void*, std::uint32_t, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool*>(data) = true;
}

void IgnoreRemoval(void*, void*, std::uint32_t) {}

bool AskCompositor() {
    const std::unique_ptr<void, LibraryCloser> library(
        ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL));
    Wayland wayland{};
    if (!library || !Take(library.get(), "wl_display_connect", wayland.connect) ||
        !Take(library.get(), "wl_display_disconnect", wayland.disconnect) ||
        !Take(library.get(), "wl_display_roundtrip", wayland.roundtrip) ||
        !Take(library.get(), "wl_proxy_marshal_constructor", wayland.marshal_constructor) ||
        !Take(library.get(), "wl_proxy_add_listener", wayland.add_listener) ||
        !Take(library.get(), "wl_proxy_destroy", wayland.destroy))
        return false;
    wayland.registry_interface = ::dlsym(library.get(), "wl_registry_interface");
    if (!wayland.registry_interface)
        return false;

    // The display Qt connects to: WAYLAND_DISPLAY, as Qt's plugin reads it.
    const auto disconnect = [&](void* display) { wayland.disconnect(display); };
    const std::unique_ptr<void, decltype(disconnect)> display(wayland.connect(nullptr), disconnect);
    if (!display)
        return false;
    // Handed to the library as an array of functions; it outlives the registry.
    RegistryListener listener{NoteGlobal, IgnoreRemoval};
    bool offered = false;
    const auto destroy = [&](void* proxy) { wayland.destroy(proxy); };
    const std::unique_ptr<void, decltype(destroy)> registry(
        wayland.marshal_constructor(display.get(), get_registry, wayland.registry_interface,
                                    nullptr),
        destroy);
    if (!registry ||
        wayland.add_listener(registry.get(), reinterpret_cast<void (**)(void)>(&listener),
                             &offered) != 0 ||
        wayland.roundtrip(display.get()) < 0)
        return false;
    return offered;
}

} // namespace

bool CompositorDrawsTitleBars() {
    // Asked once: the compositor does not change under a running program.
    static const bool draws = AskCompositor();
    return draws;
}

} // namespace platform
