#include "platform/posix/wine_environment.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view utf8_characters = "LC_CTYPE=C.UTF-8";

// Whether the environment names an installed locale with UTF-8 characters, as Wine's own
// setlocale(LC_CTYPE, "") would find it.
bool NamesUtf8Characters() {
    const locale_t named = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (named == locale_t{})
        return false;
    const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, named)) == "UTF-8";
    ::freelocale(named);
    return utf8;
}

} // namespace

std::vector<std::string> WineEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    if (NamesUtf8Characters())
        return variables;

    const char* all = std::getenv("LC_ALL");
    const std::string everything = all != nullptr ? all : "";
    std::erase_if(variables, [&](const std::string& variable) {
        if (everything.empty())
            return variable.starts_with("LC_CTYPE=");
        return variable.starts_with("LC_") || variable.starts_with("LANG=");
    });
    if (!everything.empty())
        variables.push_back("LANG=" + everything);
    variables.emplace_back(utf8_characters);
    return variables;
}

} // namespace platform
