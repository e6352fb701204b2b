/*
 * Reads the user's locale from the environment and matches it to one of the given language codes.
 * The match tries the full name first and then the language part alone, ignoring case and the kind
 * of separator.
 */
#include "platform/i18n/SystemLanguage.h"

#include <cstdlib>

namespace cvx {

std::string SystemMessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

namespace {
// Changes ASCII letters only, so the result does not depend on the C locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal ignoring case, with '-' and '_' taken as the same separator.
bool SameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '_' ? '-' : Lower(a[i]);
        const char y = b[i] == '_' ? '-' : Lower(b[i]);
        if (x != y) return false;
    }
    return true;
}

std::optional<std::string> FindCode(std::string_view wanted, std::span<const std::string> codes) {
    // Returns the list's own spelling, which callers can use as a key.
    for (const auto& code : codes)
        if (SameCode(code, wanted)) return code;
    return std::nullopt;
}
}  // namespace

std::optional<std::string> MatchLocaleToLanguage(std::string_view locale, std::span<const std::string> codes) {
    // language[_territory][.codeset][@modifier]
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return std::nullopt;
    if (auto full = FindCode(base, codes)) return full;
    const std::string_view language = base.substr(0, base.find_first_of("_-"));
    // An equal size means there was no separator, so this name has already been tried.
    // "de_DE.UTF-8" becomes "de_DE", then "de".
    if (language.empty() || language.size() == base.size()) return std::nullopt;
    return FindCode(language, codes);
}

}  // namespace cvx
