#pragma once
// The localization facility: term tables per language, translation of term
// keys, the languages offered, the current language (remembered across
// starts) and the fonts each language needs. Main thread only.
//
// Files: "<assets>/i18n/languages.json" lists the enabled languages in order
// ({"enabled": ["en", "de", ...]}); "<assets>/i18n/CODE.json" is a language's
// table (see TermTable.h). English is the fallback of every other language
// and is loaded even when it is not offered. The chosen language is kept in
// "<data dir>/language" as its code.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MulticastEvent.h"
#include "platform/i18n/TermTable.h"

namespace cvx {

struct LanguageInfo {
    std::string code;  // "de"
    std::string name;  // "Deutsch"
};

class Localization {
public:
    static constexpr std::string_view kEnglishCode = "en";
    static constexpr std::string_view kSettingsFile = "language";

    // Reads the tables from the assets and the remembered language from the
    // data directory, as they are now. Missing or broken files are logged and
    // skipped. Without a remembered language the system's is taken when it
    // is offered, else English (else the first language offered).
    Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The app's instance, created on first use.
    static Localization& Instance();
    // Tests: drop the instance, so the next use reads the files again.
    static void ResetInstance();

    // The current language's text for `key`; else the English text; else
    // `key` itself, so a text that is no key (an error message, a text
    // already translated) comes back unchanged.
    std::string Translate(std::string_view key) const;

    // The offered languages in the order of the list.
    const std::vector<LanguageInfo>& enabledLanguages() const { return m_enabled; }

    // Code and name of the current language; empty when no language loaded.
    const std::string& currentLanguageCode() const { return m_currentCode; }
    std::string currentLanguage() const;

    // Makes the offered language with this code or name current, remembers
    // it, and fires onLanguageChanged when it differs from the current one.
    // False (and nothing changes) when no offered language matches. A failure
    // to remember the choice is logged; the language changes all the same.
    bool SetCurrentLanguage(std::string_view codeOrName);

    // The font file for the current language's text: the file its table
    // names for `style` (e.g. "LibreFranklin Regular SDF"), else its own
    // font, else DejaVu Sans. A file that is not installed is logged once and
    // replaced by DejaVu Sans; empty when even that is missing.
    std::filesystem::path FontPath(std::string_view style = {}) const;
    // The font of an offered language's own text (by code or name), as
    // FontPath finds it; DejaVu Sans for a language not offered. Lists that
    // name every language in its own script draw each name with this.
    std::filesystem::path LanguageFontPath(std::string_view codeOrName) const;

    // Fired after the current language changed.
    MulticastEvent<> onLanguageChanged;

private:
    void LoadTables(const std::filesystem::path& dir);
    bool LoadTable(const std::filesystem::path& dir, const std::string& code);
    void ChooseStartLanguage();
    void Remember(const std::string& code) const;
    const TermTable* Table(std::string_view code) const;
    std::filesystem::path FontPathOf(const TermTable* table, std::string_view style) const;
    std::filesystem::path ResolveFont(const std::string& file) const;

    std::map<std::string, TermTable, std::less<>> m_tables;  // by code
    std::vector<LanguageInfo> m_enabled;
    std::string m_currentCode;
    const TermTable* m_current = nullptr;
    const TermTable* m_english = nullptr;
    mutable std::map<std::string, std::filesystem::path, std::less<>> m_fontPaths;
    mutable std::set<std::string, std::less<>> m_missingFontsLogged;
};

}  // namespace cvx
