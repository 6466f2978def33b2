#include "platform/error.h"
#include "platform/qt/native.h"
#include "platform/texts.h"

#include <QByteArray>
#include <QResource>

#include <map>

namespace platform {

std::string_view ResourceManager::Lookup(const std::string& name) const {
    // Decompressed once and kept for the program's life: images refer to these bytes.
    static std::map<std::string, QByteArray> loaded;
    const std::string path = ":/" + owner_ + "/" + name;
    auto found = loaded.find(path);
    if (found == loaded.end()) {
        QResource resource(ToQt(path));
        if (!resource.isValid())
            throw ToolkitError(texts::MissingResource(name, owner_));
        found = loaded.emplace(path, resource.uncompressedData()).first;
    }
    return {found->second.constData(), static_cast<std::size_t>(found->second.size())};
}

} // namespace platform
