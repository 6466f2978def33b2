#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/native.h"

namespace platform {

std::string_view ResourceManager::Lookup(const std::string& name) const {
    HMODULE module = ::GetModuleHandleW(nullptr);
    const std::wstring wide = Widen(name);
    HRSRC info = ::FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = info ? ::LoadResource(module, info) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        throw ToolkitError(texts::MissingResource(name, owner_));
    return {static_cast<const char*>(data), ::SizeofResource(module, info)};
}

} // namespace platform
