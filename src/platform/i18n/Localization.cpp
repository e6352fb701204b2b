/*
 * Loads the term tables, picks a starting language and then answers translation and font queries
 * from memory. The constructor loads first and chooses second, because the choice is made among
 * the languages whose tables loaded. Translation falls from the current table to the English one
 * to the key itself, and fonts fall in a similar way to one common file. The current and English
 * tables are plain pointers into the table map. Switching language moves the current pointer and
 * code together, then tells the listeners.
 */
#include "platform/i18n/Localization.h"

#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/i18n/FontLocator.h"
#include "platform/i18n/SystemLanguage.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {
constexpr std::string_view kListFile = "languages.json";

std::unique_ptr<Localization>& InstanceSlot() {
    static std::unique_ptr<Localization> instance;
    return instance;
}

// The settings file is written with a newline after the code, so the remembered code must be
// trimmed before it is compared.
std::string Trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// The codes of the list file, or none when it is missing or broken (logged).
std::optional<std::vector<std::string>> ReadLanguageList(const std::filesystem::path& dir) {
    const auto text = ReadFileText(dir / kListFile);
    if (!text) {
        Log::Error("Language list i18n/languages.json is missing; offering English only");
        return std::nullopt;
    }
    // With exceptions off, bad JSON comes back as a discarded value. That is not an object, so it
    // takes the same path as a file of the wrong shape.
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    // The contains test must come before the subscript: reading an absent key of a const JSON
    // object is undefined.
    const bool listed = json.is_object() && json.contains("enabled") && json["enabled"].is_array();
    if (!listed) {
        Log::Error("Language list i18n/languages.json is broken; offering English only");
        return std::nullopt;
    }
    std::vector<std::string> codes;
    for (const auto& entry : json["enabled"]) {
        // One bad entry costs only itself; the other codes stay offered.
        if (!entry.is_string()) {
            Log::Error("Language list i18n/languages.json: skipped an entry that is not a code");
            continue;
        }
        codes.push_back(entry.get<std::string>());
    }
    return codes;
}
}  // namespace

Localization::Localization() {
    // Must run before ChooseStartLanguage, which reads m_enabled and m_tables.
    LoadTables(Paths::AssetsDir() / "i18n");
    ChooseStartLanguage();
}

Localization& Localization::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<Localization>();
    return *slot;
}

void Localization::ResetInstance() { InstanceSlot().reset(); }

bool Localization::LoadTable(const std::filesystem::path& dir, const std::string& code) {
    const std::string file = "i18n/" + code + ".json";
    const auto text = ReadFileText(dir / (code + ".json"));
    if (!text) {
        Log::Error("Term table " + file + " is missing; language skipped");
        return false;
    }
    std::string why;
    auto table = ParseTermTable(*text, code, &why);
    if (!table) {
        Log::Error("Term table " + file + " is broken (" + why + "); language skipped");
        return false;
    }
    // A std::map keeps its elements in place when others are added, so pointers handed out by
    // Table stay valid.
    m_tables.insert_or_assign(code, std::move(*table));
    return true;
}

void Localization::LoadTables(const std::filesystem::path& dir) {
    const auto listed = ReadLanguageList(dir);
    // A missing or broken list gives English alone, while a readable but empty list offers nothing
    // and still loads English as the fallback.
    const std::vector<std::string> codes = listed ? *listed : std::vector<std::string>{std::string(kEnglishCode)};
    bool triedEnglish = false;
    for (const auto& code : codes) {
        // Set before the load is attempted, so an English table that fails is not tried and logged
        // again after the loop.
        triedEnglish = triedEnglish || code == kEnglishCode;
        if (!IsValidLanguageCode(code)) {
            Log::Error("Language list i18n/languages.json: \"" + code + "\" is not a language code; skipped");
            continue;
        }
        // The first mention decides the place in the order.
        if (Table(code)) continue;  // listed twice
        if (!LoadTable(dir, code)) continue;
        // The display name comes from the table, so a language is offered only once its table has
        // loaded.
        m_enabled.push_back({code, m_tables.at(code).name});
    }
    // English backs every other language even when it is not offered itself.
    if (!triedEnglish) LoadTable(dir, std::string(kEnglishCode));
    // Null when the English table could not be loaded; Translate then goes straight to the key.
    m_english = Table(kEnglishCode);
}

void Localization::ChooseStartLanguage() {
    std::vector<std::string> codes;
    for (const auto& language : m_enabled) codes.push_back(language.code);
    auto offered = [&](std::string_view code) {
        for (const auto& c : codes)
            if (c == code) return true;
        return false;
    };

    std::string chosen;
    // The remembered code wins only while it is still offered. Otherwise the system's locale is
    // tried, then English, then the first in the list.
    if (const auto remembered = ReadFileText(Paths::DataDir() / kSettingsFile)) {
        const std::string code = Trimmed(*remembered);
        if (offered(code)) chosen = code;
        else if (!code.empty())
            Log::Warning("Remembered language \"" + code + "\" is not offered any more; choosing another");
    }
    if (chosen.empty()) {
        if (auto system = MatchLocaleToLanguage(SystemMessagesLocale(), codes)) chosen = *system;
        else if (offered(kEnglishCode)) chosen = kEnglishCode;
        else if (!codes.empty()) chosen = codes.front();
    }
    // With nothing offered the code is empty and the table null. A loaded but unoffered English
    // table does not become current, yet still serves translations.
    m_currentCode = chosen;
    m_current = Table(chosen);
}

const TermTable* Localization::Table(std::string_view code) const {
    auto it = m_tables.find(code);
    return it == m_tables.end() ? nullptr : &it->second;
}

std::string Localization::Translate(std::string_view key) const {
    if (m_current)
        if (const std::string* text = m_current->Find(key)) return *text;
    // When English is current its table has already been searched, so a second lookup would find
    // nothing new.
    if (m_english && m_english != m_current)
        if (const std::string* text = m_english->Find(key)) return *text;
    return std::string(key);
}

std::string Localization::currentLanguage() const { return m_current ? m_current->name : std::string(); }

bool Localization::SetCurrentLanguage(std::string_view codeOrName) {
    // Codes are compared across the whole list before names, so a code match wins even over an
    // earlier language whose name is the same text.
    const LanguageInfo* match = nullptr;
    for (const auto& language : m_enabled)
        if (language.code == codeOrName) {
            match = &language;
            break;
        }
    if (!match)
        for (const auto& language : m_enabled)
            if (language.name == codeOrName) {
                match = &language;
                break;
            }
    if (!match) {
        Log::Warning("Language \"" + std::string(codeOrName) + "\" is not offered");
        return false;
    }
    // Remembered even when it is current already: the user has now chosen it,
    // where before it may only have followed the system's setting.
    Remember(match->code);
    if (match->code == m_currentCode) return true;
    // Code and table both change before the event, so a listener that translates or asks for a
    // font gets the new language.
    m_currentCode = match->code;
    m_current = Table(m_currentCode);
    onLanguageChanged.Invoke();
    return true;
}

void Localization::Remember(const std::string& code) const {
    const std::filesystem::path dir = Paths::DataDir();
    std::error_code ec;
    // The error is not examined; the result of the write below decides whether a failure is
    // logged.
    std::filesystem::create_directories(dir, ec);
    std::string why;
    if (!WriteFileAtomic(dir / kSettingsFile, code + "\n", &why))
        Log::Error("Cannot remember the language " + code + ": " + why);
}

std::filesystem::path Localization::ResolveFont(const std::string& file) const {
    auto it = m_fontPaths.find(file);
    // A miss is stored too, as an empty path. The disk is therefore searched once per file name,
    // and a font installed later is not noticed by this instance.
    if (it == m_fontPaths.end()) it = m_fontPaths.emplace(file, FontLocator::Find(file)).first;
    return it->second;
}

std::filesystem::path Localization::FontPath(std::string_view style) const { return FontPathOf(m_current, style); }

std::filesystem::path Localization::LanguageFontPath(std::string_view codeOrName) const {
    for (const auto& language : m_enabled)
        if (language.code == codeOrName || language.name == codeOrName) return FontPathOf(Table(language.code), {});
    // A null table leads straight to the fallback font.
    return FontPathOf(nullptr, {});
}

std::filesystem::path Localization::FontPathOf(const TermTable* table, std::string_view style) const {
    std::string file;
    if (table) {
        // An empty style skips the lookup, and a style the table does not list ends up at the
        // table's own font as well.
        auto styled = style.empty() ? table->fonts.end() : table->fonts.find(style);
        file = styled != table->fonts.end() ? styled->second : table->font;
    }
    const std::string fallback(FontLocator::kFallbackFontFile);
    if (file.empty()) file = fallback;

    std::filesystem::path path = ResolveFont(file);
    if (!path.empty()) return path;
    if (file != fallback) {
        // The table cannot be null here: without one the file is the fallback, and this branch is
        // not entered. The set's insert reports true only the first time, which keeps the log to
        // one line per file.
        if (m_missingFontsLogged.insert(file).second)
            Log::Warning("Font " + file + " for " + table->name + " (" + table->code +
                         ") is not installed; using DejaVu Sans");
        path = ResolveFont(fallback);
        if (!path.empty()) return path;
    }
    if (m_missingFontsLogged.insert(fallback).second)
        Log::Error("Font " + fallback + " is not installed (package fonts-dejavu-core); text cannot be drawn");
    return {};
}

}  // namespace cvx
