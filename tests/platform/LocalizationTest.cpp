/*
 * Checks how Localization loads its language list and term tables, picks a language, translates
 * keys, remembers a choice and finds fonts. The fixture points Paths and FontLocator at a
 * temporary folder and clears the locale variables. A test writes its tables first and then makes
 * a Localization, which goes by what it finds there. A further instance stands for a new program
 * start, with the settings file as the link between the two. The last test does without the
 * fixture and loads the real tables from the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ScopedEnv.h"
#include "platform/i18n/FontLocator.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/SystemLanguage.h"
#include "platform/i18n/TermTable.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using Terms = std::map<std::string, std::string>;

std::string TableJson(const std::string& code, const std::string& name, const Terms& terms,
                      const std::string& font = {}, const Terms& fonts = {}) {
    // Two-element lists that begin with a string become members of a JSON object, and a map
    // becomes an object as well.
    nlohmann::json j = {{"language", name}, {"code", code}, {"terms", terms}};
    // With no font given the member is left out altogether, so the table is one that names no font
    // and not one with a blank name.
    if (!font.empty()) j["font"] = font;
    if (!fonts.empty()) j["fonts"] = fonts;
    return j.dump();
}

std::vector<std::string> Codes(const Localization& l) {
    std::vector<std::string> out;
    for (const auto& language : l.enabledLanguages()) out.push_back(language.code);
    return out;
}

// A private data directory, an assets folder with fixture tables, a fonts
// folder, and no locale variables from the machine running the tests.
class LocalizationTest : public ::testing::Test {
protected:
    // The overrides and the environment are set before ResetInstance, so a shared instance made
    // later in the test starts from them. The data folder is only named here, not created.
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("cvx-i18n-test-" + NewGuid());
        fs::create_directories(m_root / "assets" / "i18n");
        fs::create_directories(m_root / "fonts");
        Paths::SetDataDirOverride(m_root / "data");
        Paths::SetAssetsDirOverride(m_root / "assets");
        FontLocator::SetSearchDirsOverride({m_root / "fonts"});
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) m_env.Set(variable, std::nullopt);
        Localization::ResetInstance();
    }
    // The shared instance is dropped as well, so a later user of Instance() does not get one
    // filled with fixture tables. The error code overload keeps a failed removal from throwing.
    void TearDown() override {
        Localization::ResetInstance();
        FontLocator::SetSearchDirsOverride({});
        Paths::ClearOverrides();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // ASSERT_TRUE in a helper returns from the helper alone; the calling test goes on with the
    // failure recorded.
    void WriteAsset(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(WriteFileAtomic(m_root / "assets" / "i18n" / name, text));
    }
    void WriteList(const std::vector<std::string>& codes) const {
        WriteAsset("languages.json", nlohmann::json{{"enabled", codes}}.dump());
    }
    // English, German and Hindi with a few keys each.
    void WriteThreeLanguages() const {
        WriteList({"en", "de", "hi"});
        // The gaps between the tables matter: German lacks OK and ONLY_EN, and Hindi has ONLY_HI,
        // which English lacks, so lookups reach the different steps of the fallback.
        WriteAsset("en.json", TableJson("en", "English",
                                        {{"OK", "OK"}, {"YES", "Yes"}, {"ONLY_EN", "English only"},
                                         {"UNTRANSLATED", "Not yet"}}));
        WriteAsset("de.json", TableJson("de", "Deutsch", {{"YES", "Ja"}, {"UNTRANSLATED", ""}}));
        WriteAsset("hi.json", TableJson("hi", "हिन्दी", {{"YES", "हाँ"}, {"ONLY_HI", "केवल"}}));
    }
    fs::path SettingsFile() const { return m_root / "data" / std::string(Localization::kSettingsFile); }
    // The file holds just the word "font", so tests can check which path is found but could not
    // load it.
    fs::path AddFont(const fs::path& relative) const {
        const fs::path p = m_root / "fonts" / relative;
        fs::create_directories(p.parent_path());
        EXPECT_TRUE(WriteFileAtomic(p, std::string_view("font")));
        return p;
    }

    fs::path m_root;
    test::ScopedEnv m_env;
};

TEST_F(LocalizationTest, TranslateFallsBackToEnglishThenToTheTextItself) {
    WriteThreeLanguages();
    Localization l;
    ASSERT_TRUE(l.SetCurrentLanguage("de"));

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"YES", "Ja"},                    // the current language's own text
        {"OK", "OK"},                     // missing in German: English
        {"ONLY_EN", "English only"},      //
        {"UNTRANSLATED", "Not yet"},      // an empty text counts as untranslated
        {"ONLY_HI", "ONLY_HI"},           // another language's key is not English
        {"NO_SUCH_KEY", "NO_SUCH_KEY"},   // the key itself
        {"This frame already has a sound.", "This frame already has a sound."},
        {"", ""},
    };
    // With German current, ONLY_EN is missed in de.json and found in en.json, while ONLY_HI is
    // missed in both and comes back unchanged, although hi.json has it.
    for (const auto& [key, expected] : cases) EXPECT_EQ(l.Translate(key), expected) << key;

    // Switching works on the same instance: ONLY_HI now has a text, and ONLY_EN still comes from
    // English.
    ASSERT_TRUE(l.SetCurrentLanguage("hi"));
    EXPECT_EQ(l.Translate("YES"), "हाँ");
    EXPECT_EQ(l.Translate("ONLY_HI"), "केवल");
    EXPECT_EQ(l.Translate("ONLY_EN"), "English only");
}

TEST_F(LocalizationTest, OffersTheListedLanguagesInListOrder) {
    WriteList({"hi", "en", "../en", "de", "hi", "fr"});
    WriteAsset("en.json", TableJson("en", "English", {{"OK", "OK"}}));
    WriteAsset("de.json", TableJson("de", "Deutsch", {{"OK", "OK"}}));
    WriteAsset("hi.json", TableJson("hi", "हिन्दी", {{"OK", "ठीक है"}}));
    WriteAsset("es.json", TableJson("es", "Español", {{"OK", "Vale"}}));  // present, not listed
    // Made before the Localization, so that lines logged while it loads are caught.
    LogCapture log;
    Localization l;

    // Six entries become three: "../en" is refused as a code, the second "hi" is dropped and fr
    // has no table. Hindi stays ahead of English because the list has it first.
    EXPECT_EQ(Codes(l), (std::vector<std::string>{"hi", "en", "de"}));
    EXPECT_EQ(l.enabledLanguages()[0].name, "हिन्दी");
    EXPECT_TRUE(log.Contains("\"../en\" is not a language code"));
    EXPECT_TRUE(log.Contains("Term table i18n/fr.json is missing"));
    // A table on disk is not enough: es is not in the list, so neither its code nor its name is
    // accepted.
    EXPECT_FALSE(l.SetCurrentLanguage("es"));
    EXPECT_FALSE(l.SetCurrentLanguage("Español"));
}

TEST_F(LocalizationTest, EnglishBacksTheOthersEvenWhenNotOffered) {
    WriteList({"de"});
    WriteAsset("en.json", TableJson("en", "English", {{"OK", "OK"}, {"NO", "No"}}));
    WriteAsset("de.json", TableJson("de", "Deutsch", {{"OK", "Gut"}}));
    Localization l;

    EXPECT_EQ(Codes(l), (std::vector<std::string>{"de"}));
    EXPECT_EQ(l.currentLanguageCode(), "de");  // the first offered, English not being offered
    EXPECT_EQ(l.Translate("OK"), "Gut");
    // NO is missing in German and comes from en.json, which serves as the fallback even though it
    // cannot be chosen.
    EXPECT_EQ(l.Translate("NO"), "No");
    EXPECT_FALSE(l.SetCurrentLanguage("en"));
}

TEST_F(LocalizationTest, ChosenLanguageIsRememberedAcrossInstances) {
    WriteThreeLanguages();
    {
        // The block ends this instance before the next is made, so the choice has to reach the
        // next one through the settings file.
        Localization l;
        EXPECT_EQ(l.currentLanguageCode(), "en");
        EXPECT_FALSE(fs::exists(SettingsFile()));  // the first start follows the system, stores nothing

        ASSERT_TRUE(l.SetCurrentLanguage("Deutsch"));  // by name, as the language chooser does
        EXPECT_EQ(l.currentLanguageCode(), "de");
        EXPECT_EQ(l.currentLanguage(), "Deutsch");
        // The choice was made by name, but the code and a newline are stored.
        EXPECT_EQ(ReadFileText(SettingsFile()), "de\n");

        LogCapture log;
        EXPECT_FALSE(l.SetCurrentLanguage("fr"));
        EXPECT_TRUE(log.Contains("Language \"fr\" is not offered"));
        EXPECT_EQ(l.currentLanguageCode(), "de");
        EXPECT_EQ(ReadFileText(SettingsFile()), "de\n");
    }
    m_env.Set("LANG", "hi_IN.UTF-8");  // a remembered choice beats the system's language
    {
        Localization fresh;
        EXPECT_EQ(fresh.currentLanguageCode(), "de");
        EXPECT_EQ(fresh.Translate("YES"), "Ja");
        ASSERT_TRUE(fresh.SetCurrentLanguage("hi"));
    }
    // A third instance shows that the later choice has replaced de in the file.
    EXPECT_EQ(Localization().currentLanguageCode(), "hi");
}

TEST_F(LocalizationTest, RememberedLanguageNoLongerOfferedFallsBackToTheSystems) {
    WriteThreeLanguages();
    // SetUp makes no data folder and no language has been chosen yet, so the folder is made here
    // for the file.
    fs::create_directories(SettingsFile().parent_path());
    ASSERT_TRUE(WriteFileAtomic(SettingsFile(), std::string_view("fr\n")));
    m_env.Set("LANG", "de_AT.UTF-8");
    LogCapture log;
    Localization l;
    // With fr refused, the choice falls to LANG: de_AT has no entry of its own and matches de by
    // its language part.
    EXPECT_EQ(l.currentLanguageCode(), "de");
    EXPECT_TRUE(log.Contains("Remembered language \"fr\" is not offered any more"));
    EXPECT_EQ(ReadFileText(SettingsFile()), "fr\n");  // left alone until the user chooses
}

TEST_F(LocalizationTest, FailingToRememberKeepsTheChoiceAndLogs) {
    WriteThreeLanguages();
    ASSERT_TRUE(WriteFileAtomic(m_root / "blocker", std::string_view("a file")));
    Paths::SetDataDirOverride(m_root / "blocker" / "data");  // below a file: no directory can be made
    LogCapture log;
    Localization l;
    // The return value tells whether the language was switched; the failure to save it shows in
    // the log.
    EXPECT_TRUE(l.SetCurrentLanguage("de"));
    EXPECT_EQ(l.currentLanguageCode(), "de");
    EXPECT_TRUE(log.Contains("Cannot remember the language de"));
}

TEST_F(LocalizationTest, FirstStartTakesTheSystemLanguageWhenOffered) {
    WriteThreeLanguages();
    // nullopt leaves a variable unset, which the cases keep apart from one that is set but blank.
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "de"},
        {std::nullopt, std::nullopt, "hi_IN", "hi"},
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", "en"},  // not offered
        {std::nullopt, std::nullopt, "C.UTF-8", "en"},
        {std::nullopt, std::nullopt, std::nullopt, "en"},
        {std::nullopt, "de_CH.UTF-8", "hi_IN", "de"},      // LC_MESSAGES before LANG
        {"hi_IN.UTF-8", "de_DE", "en_GB", "hi"},            // LC_ALL before both
        {"", "", "de_DE", "de"},                            // empty values do not count
        {"C", std::nullopt, "de_DE.UTF-8", "en"},           // LC_ALL=C decides: no language
    };
    for (const auto& c : cases) {
        // The three variables are set anew in each round, nullopt included, so no value carries
        // over from the case before.
        m_env.Set("LC_ALL", c.lcAll);
        m_env.Set("LC_MESSAGES", c.lcMessages);
        m_env.Set("LANG", c.lang);
        // Each case gets a first start of its own: nothing is ever chosen here, so no settings
        // file can outrank the variables.
        EXPECT_EQ(Localization().currentLanguageCode(), c.expected)
            << c.lcAll.value_or("-") << " " << c.lcMessages.value_or("-") << " " << c.lang.value_or("-");
    }
}

TEST(SystemLanguageTest, MatchesLocaleNamesToLanguageCodes) {
    const std::vector<std::string> codes = {"en", "de", "pt-BR", "pt", "zh_Hant"};
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"de_DE.UTF-8", "de"},  {"de", "de"},           {"DE_de", "de"},       {"de_DE@euro", "de"},
        {"pt_BR.UTF-8", "pt-BR"}, {"pt_PT.UTF-8", "pt"}, {"pt-br", "pt-BR"},    {"zh_Hant.UTF-8", "zh_Hant"},
        {"zh_TW", std::nullopt}, {"C", std::nullopt},    {"POSIX", std::nullopt}, {"C.UTF-8", std::nullopt},
        {"", std::nullopt},      {"fr_FR", std::nullopt}, {".UTF-8", std::nullopt}, {"_DE", std::nullopt},
    };
    // For pt_PT.UTF-8 the encoding is dropped, no code matches pt-PT, and the language part finds
    // pt, although pt-BR comes earlier in the list. Letter case and the choice of _ or - do not
    // count, and the result has the list's spelling: pt-br gives pt-BR. zh_TW gives none, because
    // the list has zh_Hant but no plain zh.
    for (const auto& [locale, expected] : cases) EXPECT_EQ(MatchLocaleToLanguage(locale, codes), expected) << locale;
}

TEST_F(LocalizationTest, FontsAreResolvedPerLanguageWithDejaVuAsFallback) {
    WriteList({"en", "hi"});
    WriteAsset("en.json", TableJson("en", "English", {{"OK", "OK"}}));  // names no font
    WriteAsset("hi.json", TableJson("hi", "हिन्दी", {{"OK", "ठीक है"}}, "Deva-Regular.ttf",
                                    {{"Title Style", "DevaTitle.ttf"}, {"Body Style", "DevaBody.ttf"}}));
    // The fonts lie at different depths while the tables give bare file names, so the lookup has
    // to search subfolders. DevaTitle.ttf, which hi.json names, is deliberately not added.
    const fs::path dejavu = AddFont("truetype/dejavu/DejaVuSans.ttf");
    const fs::path deva = AddFont("truetype/noto/nested/Deva-Regular.ttf");
    const fs::path body = AddFont("DevaBody.ttf");
    LogCapture log;
    Localization l;

    EXPECT_EQ(l.FontPath(), dejavu);
    EXPECT_EQ(l.FontPath("Title Style"), dejavu);  // English has no styles: its font
    ASSERT_TRUE(l.SetCurrentLanguage("hi"));
    EXPECT_EQ(l.FontPath(), deva);
    EXPECT_EQ(l.FontPath("Body Style"), body);
    EXPECT_EQ(l.FontPath("Unknown Style"), deva);
    // Falling back from an unknown style to the language's own font is normal and logs nothing.
    // This has to be checked before the missing font is asked for below.
    EXPECT_TRUE(log.lines().empty());

    // A named font that is not installed: DejaVu Sans, logged once.
    EXPECT_EQ(l.FontPath("Title Style"), dejavu);
    EXPECT_EQ(l.FontPath("Title Style"), dejavu);
    EXPECT_EQ(log.Count("Font DevaTitle.ttf for हिन्दी (hi) is not installed; using DejaVu Sans"), 1u);

    // Without DejaVu Sans either: no font, and an error saying what to install.
    fs::remove(dejavu);
    // With Deva-Regular.ttf gone as well, both the language's font and the fallback are missing,
    // so the path comes back empty. DevaBody.ttf is still there but belongs to a style and is not
    // taken instead.
    fs::remove(deva);
    Localization bare;
    ASSERT_TRUE(bare.SetCurrentLanguage("hi"));
    EXPECT_EQ(bare.FontPath(), fs::path());
    EXPECT_TRUE(log.Contains("Font DejaVuSans.ttf is not installed (package fonts-dejavu-core)"));
}

TEST_F(LocalizationTest, FontLookupTakesPlainFileNamesOnly) {
    AddFont("DejaVuSans.ttf");
    // A directory with a font's name: it is not enough that the path exists, it has to be a file.
    fs::create_directories(m_root / "fonts" / "dir.ttf");
    // Joined to the search folder, "../fonts/DejaVuSans.ttf" would lead to the font just added, so
    // it has to be refused for its form and not because nothing is there.
    for (const std::string name : {"", ".", "..", "../fonts/DejaVuSans.ttf", "/DejaVuSans.ttf", "dir.ttf"})
        EXPECT_EQ(FontLocator::Find(name), fs::path()) << name;
    EXPECT_EQ(FontLocator::Find("DejaVuSans.ttf"), m_root / "fonts" / "DejaVuSans.ttf");
}

TEST_F(LocalizationTest, BrokenTableIsLoggedAndSkipped) {
    // Each text is paired with a part of the message it must cause. The table with code "hi" is
    // well formed, but it is written to de.json, so code and file name disagree.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"{\"language\": \"Deutsch\", \"code\": \"de\", \"terms\": {", "not valid JSON"},
        {"[\"de\"]", "not a JSON object"},
        {R"({"code": "de", "terms": {}})", "\"language\" is missing"},
        {R"({"language": "", "code": "de", "terms": {}})", "\"language\" is missing or not a name"},
        {R"({"language": "Deutsch", "terms": {}})", "\"code\" is missing"},
        {R"({"language": "Deutsch", "code": "hi", "terms": {}})", "not the file's name"},
        {R"({"language": "Deutsch", "code": "de"})", "\"terms\" is missing"},
        {R"({"language": "Deutsch", "code": "de", "terms": ["YES"]})", "\"terms\" is not an object"},
        {R"({"language": "Deutsch", "code": "de", "terms": {"YES": 1}})", "entry \"YES\" is not a string"},
        {R"({"language": "Deutsch", "code": "de", "font": 3, "terms": {}})", "\"font\" is not a string"},
        {R"({"language": "Deutsch", "code": "de", "fonts": [], "terms": {}})", "\"fonts\" is not an object"},
        {"", "not valid JSON"},
    };
    WriteList({"en", "de", "hi"});
    WriteAsset("en.json", TableJson("en", "English", {{"YES", "Yes"}}));
    WriteAsset("hi.json", TableJson("hi", "हिन्दी", {{"YES", "हाँ"}}));
    for (const auto& [text, reason] : broken) {
        // de.json is overwritten in each round and loaded by a new instance, under a new capture,
        // so a reason logged in an earlier round cannot satisfy the check.
        WriteAsset("de.json", text);
        LogCapture log;
        Localization l;
        // One broken table costs one language: those before and after it in the list are still
        // offered.
        EXPECT_EQ(Codes(l), (std::vector<std::string>{"en", "hi"})) << text;
        EXPECT_TRUE(log.Contains("Term table i18n/de.json is broken")) << text;
        EXPECT_TRUE(log.Contains(reason)) << text;
        EXPECT_FALSE(l.SetCurrentLanguage("de"));
        EXPECT_EQ(l.Translate("YES"), "Yes");
    }
}

TEST_F(LocalizationTest, MissingOrBrokenListOffersEnglishOnly) {
    WriteAsset("en.json", TableJson("en", "English", {{"YES", "Yes"}}));
    WriteAsset("de.json", TableJson("de", "Deutsch", {{"YES", "Ja"}}));
    // No file, JSON cut short, a string where the array belongs, and an array where the object
    // belongs.
    const std::vector<std::optional<std::string>> lists = {
        std::nullopt, "{\"enabled\": [\"en\", \"de\"", "{\"enabled\": \"de\"}", "[\"de\"]"};
    for (const auto& list : lists) {
        std::error_code ec;
        fs::remove(m_root / "assets" / "i18n" / "languages.json", ec);
        if (list) WriteAsset("languages.json", *list);
        LogCapture log;
        Localization l;
        // de.json is a good table, yet German is not offered: without a usable list the folder is
        // not searched for languages.
        EXPECT_EQ(Codes(l), std::vector<std::string>{"en"}) << list.value_or("(none)");
        // The match stops at "is", so it holds whichever way the list is unusable.
        EXPECT_TRUE(log.Contains("Language list i18n/languages.json is")) << list.value_or("(none)");
        EXPECT_EQ(l.Translate("YES"), "Yes");
    }

    // Nothing at all: no language, keys shown as they are.
    fs::remove(m_root / "assets" / "i18n" / "en.json");
    // The loop's last round left this list behind.
    fs::remove(m_root / "assets" / "i18n" / "languages.json");
    LogCapture log;
    Localization empty;
    EXPECT_TRUE(empty.enabledLanguages().empty());
    EXPECT_EQ(empty.currentLanguageCode(), "");
    EXPECT_EQ(empty.Translate("YES"), "YES");
    EXPECT_FALSE(empty.SetCurrentLanguage("en"));
}

TEST_F(LocalizationTest, ChangedEventFiresOncePerChange) {
    WriteThreeLanguages();
    Localization& l = Localization::Instance();
    std::vector<std::string> seen;  // the language current when the handler ran
    // The handler translates a key instead of counting calls, so the result also shows that the
    // new table was already in use when the event fired.
    const SubscriptionToken token = l.onLanguageChanged.Subscribe([&] { seen.push_back(l.Translate("YES")); });
    ASSERT_NE(token, 0u);

    EXPECT_TRUE(l.SetCurrentLanguage("de"));
    EXPECT_TRUE(l.SetCurrentLanguage("de"));        // no change
    EXPECT_TRUE(l.SetCurrentLanguage("Deutsch"));   // the same language by name
    EXPECT_FALSE(l.SetCurrentLanguage("xx"));
    EXPECT_TRUE(l.SetCurrentLanguage("hi"));
    // Of the five calls four return true, but two change the language: German gives "Ja" and Hindi
    // the second entry. Choosing the current language again succeeds without an event.
    EXPECT_EQ(seen, (std::vector<std::string>{"Ja", "हाँ"}));

    // The shared instance outlives this function while the handler refers to the local vector, so
    // the handler is removed before the test ends.
    EXPECT_TRUE(l.onLanguageChanged.Unsubscribe(token));
    EXPECT_TRUE(l.SetCurrentLanguage("en"));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(&Localization::Instance(), &l);
}

// The committed tables: all load, every key exists in English, and every
// language's fonts are installed (scripts/install-deps brings them).
TEST(ShippedLanguagesTest, TablesLoadAndTheirFontsAreInstalled) {
    const fs::path data = fs::temp_directory_path() / ("cvx-i18n-shipped-" + NewGuid());
    // Overrides left by other tests would hide the real assets folder, so they are cleared before
    // the data folder alone is redirected.
    Paths::ClearOverrides();
    Paths::SetDataDirOverride(data);  // choosing languages below writes the settings file
    FontLocator::SetSearchDirsOverride({});
    const fs::path dir = Paths::AssetsDir() / "i18n";
    LogCapture log;
    Localization l;
    ASSERT_GE(l.enabledLanguages().size(), 3u);
    EXPECT_EQ(l.enabledLanguages().front().code, "en");

    // A file that cannot be read becomes empty text, which does not parse, so the assertion below
    // stops the test.
    const auto english = ParseTermTable(ReadFileText(dir / "en.json").value_or(""), "en", nullptr);
    ASSERT_TRUE(english);
    for (const auto& language : l.enabledLanguages()) {
        std::string why;
        const auto table = ParseTermTable(ReadFileText(dir / (language.code + ".json")).value_or(""),
                                          language.code, &why);
        ASSERT_TRUE(table) << language.code << ": " << why;
        for (const auto& [key, text] : table->terms) {
            // The check runs one way: a translation may lack a key, since Translate then falls
            // back to English, but a key that English lacks would have no such fallback.
            EXPECT_TRUE(english->terms.count(key)) << language.code << " has a key English lacks: " << key;
            EXPECT_FALSE(text.empty()) << language.code << " " << key;
        }
        ASSERT_TRUE(l.SetCurrentLanguage(language.code));
        const fs::path font = l.FontPath();
        // FontPath gives DejaVu Sans when a named font is not installed, so comparing file names
        // exposes a missing font.
        EXPECT_EQ(font.filename().string(),
                  table->font.empty() ? std::string(FontLocator::kFallbackFontFile) : table->font)
            << language.code;
        for (const auto& [style, file] : table->fonts) EXPECT_EQ(l.FontPath(style).filename(), file) << style;
    }
    // The capture has been open since before loading, so a warning from the tables or from a font
    // lookup fails the test with its text.
    for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
    Paths::ClearOverrides();
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace cvx
