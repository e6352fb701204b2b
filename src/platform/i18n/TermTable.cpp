/*
 * Turns the JSON text of one language into a table and answers lookups in it. Fields are checked
 * and copied one after another into a local table, and the first fault ends the work, so a caller
 * gets a finished table or none. The reason for a refusal goes to the error string when the caller
 * passed one.
 */
#include "platform/i18n/TermTable.h"

#include <nlohmann/json.hpp>

namespace cvx {

const std::string* TermTable::Find(std::string_view key) const {
    auto it = terms.find(key);
    // Absent and empty texts both give null, which lets Translate move on to English.
    if (it == terms.end() || it->second.empty()) return nullptr;
    return &it->second;
}

bool IsValidLanguageCode(std::string_view code) {
    // Neither '.' nor '/' passes the test below, so a code joined to a directory cannot lead out
    // of it.
    if (code.empty() || code.size() > 16) return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

namespace {
// nullopt_t converts to any optional, so a check can report and return in one statement.
std::nullopt_t Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// Copies a JSON object of strings into `out`; false (with `error`) when it is
// not one.
bool ReadStringMap(const nlohmann::json& value, const char* field,
                   std::map<std::string, std::string, std::less<>>& out, std::string* error) {
    if (!value.is_object()) {
        if (error) *error = std::string("\"") + field + "\" is not an object";
        return false;
    }
    // A bad entry may leave earlier ones in the output; ParseTermTable then drops the whole table.
    for (const auto& [key, text] : value.items()) {
        if (!text.is_string()) {
            if (error) *error = std::string("\"") + field + "\" entry \"" + key + "\" is not a string";
            return false;
        }
        out.emplace(key, text.get<std::string>());
    }
    return true;
}
}  // namespace

std::optional<TermTable> ParseTermTable(std::string_view text, std::string_view expectedCode, std::string* error) {
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (json.is_discarded()) return Refuse(error, "not valid JSON");
    if (!json.is_object()) return Refuse(error, "not a JSON object");

    TermTable table;
    const auto name = json.find("language");
    // The type test must precede get, which throws on a value that is not a string.
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
        return Refuse(error, "\"language\" is missing or not a name");
    table.name = name->get<std::string>();

    const auto code = json.find("code");
    if (code == json.end() || !code->is_string()) return Refuse(error, "\"code\" is missing or not a string");
    table.code = code->get<std::string>();
    // The comparison is exact, case included: a table saying "DE" is refused when "de" is
    // expected.
    if (table.code != expectedCode) return Refuse(error, "\"code\" is \"" + table.code + "\", not the file's name");

    // An absent font leaves the field empty, but one of the wrong type refuses the table.
    if (const auto font = json.find("font"); font != json.end()) {
        if (!font->is_string()) return Refuse(error, "\"font\" is not a string");
        table.font = font->get<std::string>();
    }
    if (const auto fonts = json.find("fonts"); fonts != json.end())
        if (!ReadStringMap(*fonts, "fonts", table.fonts, error)) return std::nullopt;

    const auto terms = json.find("terms");
    if (terms == json.end()) return Refuse(error, "\"terms\" is missing");
    if (!ReadStringMap(*terms, "terms", table.terms, error)) return std::nullopt;
    return table;
}

}  // namespace cvx
