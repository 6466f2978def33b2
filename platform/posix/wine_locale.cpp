#include "platform/posix/wine_locale.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view utf8_characters = "LC_CTYPE=C.UTF-8";

// The variables that name a locale category, as glibc reads them; LC_ALL is not one of them, it
// outweighs them all. Other variables that start with "LC_" (a terminal's LC_TERMINAL) are no
// locale's business and stay.
constexpr std::string_view categories[] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME",    "LC_COLLATE",   "LC_MONETARY",    "LC_MESSAGES",
    "LC_PAPER", "LC_NAME",    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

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

// Whether `variable` ("NAME=value") sets `name`.
bool Sets(std::string_view variable, std::string_view name) {
    return variable.size() > name.size() && variable.starts_with(name) &&
           variable[name.size()] == '=';
}

bool SetsACategory(std::string_view variable) {
    return std::any_of(std::begin(categories), std::end(categories),
                       [&](std::string_view category) { return Sets(variable, category); });
}

// LC_ALL, empty when unset: glibc reads an empty one as unset too.
std::string LocaleForAll() {
    const char* all = std::getenv("LC_ALL");
    return all != nullptr ? all : "";
}

} // namespace

std::vector<std::string> WineEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    if (NamesUtf8Characters())
        return variables;

    // An LC_ALL would outweigh the LC_CTYPE given below: its value goes to LANG, which every
    // category but the characters then follows, as each followed LC_ALL.
    if (const std::string all = LocaleForAll(); !all.empty()) {
        std::erase_if(variables, [](const std::string& variable) {
            return Sets(variable, "LC_ALL") || Sets(variable, "LANG") || SetsACategory(variable);
        });
        variables.push_back("LANG=" + all);
    }
    // The characters alone change.
    std::erase_if(variables,
                  [](const std::string& variable) { return Sets(variable, "LC_CTYPE"); });
    variables.emplace_back(utf8_characters);
    return variables;
}

} // namespace platform
