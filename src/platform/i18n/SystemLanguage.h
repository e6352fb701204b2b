#pragma once
// The user's language as the system's locale settings name it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cvx {

// The locale that decides the language of messages: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, as the C library picks it; empty when none
// is set.
std::string SystemMessagesLocale();

// The code among `codes` that a locale name ("de_DE.UTF-8", "pt_BR@euro",
// "hi") asks for: a code naming language and territory ("pt-BR" or "pt_BR",
// case ignored) before one naming the language alone ("pt"). None for "C",
// "POSIX", an empty name or a language not among the codes.
std::optional<std::string> MatchLocaleToLanguage(std::string_view locale, std::span<const std::string> codes);

}  // namespace cvx
