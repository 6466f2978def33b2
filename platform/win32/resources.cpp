#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/native.h"
#include "platform/win32/ready_pictures.h"

namespace platform {
namespace {

// The bytes of the exe's plain data resource `name`, where the system mapped them; none when the
// exe has no such resource.
std::string_view RawData(const std::string& name) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    const std::wstring wide = Widen(name);
    HRSRC info = ::FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = info ? ::LoadResource(module, info) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const char*>(data), ::SizeofResource(module, info)};
}

} // namespace

std::string_view ResourceManager::Lookup(const std::string& name) const {
    const std::string_view data = RawData(name);
    if (!data.data())
        throw ToolkitError(texts::MissingResource(name, owner_));
    return data;
}

ReadyPixels FindReadyPixels(const std::string& resource, Size size) {
    if (resource.empty())
        return {};
    return FindReadySize(RawData(resource), size);
}

} // namespace platform
