#pragma once
// One language's table of terms, as stored in "<assets>/i18n/CODE.json":
//
//   {
//     "language": "Deutsch",            its name as the language chooser shows it
//     "code": "de",                     equals the file's name
//     "font": "DejaVuSans.ttf",         font file for its text (optional)
//     "fonts": { "STYLE": "FILE.ttf" }, font files for named styles (optional)
//     "terms": { "KEY": "text", ... }
//   }
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cvx {

struct TermTable {
    std::string code;
    std::string name;
    std::string font;  // empty: the default font
    std::map<std::string, std::string, std::less<>> fonts;
    std::map<std::string, std::string, std::less<>> terms;

    // The text of `key`, or none when the table has no text for it (an empty
    // text counts as untranslated).
    const std::string* Find(std::string_view key) const;
};

// A language code usable as a file name: 1 to 16 letters, digits, '-' or '_'.
bool IsValidLanguageCode(std::string_view code);

// Parses a table whose file is named after `expectedCode`. A table that is
// not valid JSON, lacks a field, carries a value of the wrong type or names
// another code is refused as a whole: none, with the reason in `error`.
std::optional<TermTable> ParseTermTable(std::string_view text, std::string_view expectedCode, std::string* error);

}  // namespace cvx
