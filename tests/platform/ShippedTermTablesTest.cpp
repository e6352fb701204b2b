// The term tables the app ships in assets/i18n: complete, consistent with
// English, drawable with each language's fonts, and switchable at run time.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ScopedEnv.h"
#include "platform/i18n/FontLocator.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/TermTable.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// Every key the app's code and screens show, and the two font styles.
const std::set<std::string> kAppKeys = {
    "CAMERA_AUTOMATIC", "CAMERA_EXPOSURE", "CAMERA_FOCUS", "CAMERA_GAIN", "CAMERA_NO_SETTINGS", "CAMERA_POWER_LINE",
    "CAMERA_SETTINGS", "CAMERA_WHITE_BALANCE",
    "ASPECT_DETAIL", "ASPECT_TITLE", "CHANGE_DOTS", "COMING_SOON", "COMMUNITY", "COMMUNITY_DIALOG_HEADER",
    "COMMUNITY_DIALOG_TEXT", "DAILOG_BG_IMPORT_FAILED", "DELETE_ACTION", "DELETE_DIALOG_TEXT", "DELETE_SOUND_TEXT",
    "DIALOG_ALLOW_PHOTO_READ", "ERROR", "EXPORT", "EXPORTING_FAILED", "EXPORTING_FAILED_GALLERY",
    "EXPORTING_PROJECT", "EXPORT_AS", "EXPORT_AS_GIF_TO_GALLERY", "EXPORT_AS_MOVIE_TO_GALLERY",
    "EXPORT_FAIL_INPROGRESS", "EXPORT_INTERNAL_ERROR", "EXPORT_NOT_SUPPORTED", "EXPORT_SUCCESS", "FEEDBACK",
    "FEEDBACK_WRITE_US", "FULL_PROJECT", "GIF", "GREENSCREEN", "GREENSCREEN_COLOR", "GREENSCREEN_HINT",
    "GREENSCREEN_HOW_TEXT", "GREENSCREEN_HOW_TITLE", "GREENSCREEN_TAP", "GREENSCREEN_TOLERANCE",
    "HOLD_TO_RECORD", "IMPORTING_PROJECT", "IMPORT_PROJECT", "IMPORT_SUCCESS", "MORE_TUTORIALS", "MOVIE",
    "MOVIE_SAVED_TO_GALLERY", "MY_PROJECTS", "NEW_FILM", "NO", "OFF", "OK", "OPEN", "OPEN_DATA_PRIVACY",
    "PLAYING_RANGE", "PRIVACY_POLICY", "PROCESSING_FRAMES", "QUALITY", "QUALITY_DISCLAIMER", "QUALITY_HIGH",
    "QUALITY_LOW", "QUALITY_MAX", "QUALITY_NORMAL", "RECORDING", "RECORDING_NOTHING_CAPTURED", "RECORDING_NOT_ALLOWED",
    "RECORDING_NO_MICROPHONE", "SETTINGS", "START_FIRST_PROJECT",
    "TAKE_SOME_PICTURES_FIRST", "TITLE_INPUT_PLACEHOLDER", "TUTORIALS", "TUTORIAL_01", "TUTORIAL_02",
    "TUTORIAL_2D", "TUTORIAL_3D", "TUTORIAL_CLAY", "TUTORIAL_SNOWMAN", "WHATSNEW", "WHATSNEW_CONTENT", "YES",
    "_NEEDED_CHARS",
    // Our own tutorial videos and their error.
    "TUTORIAL_START_MENU", "TUTORIAL_SETTINGS", "TUTORIAL_WHATS_NEW", "TUTORIAL_WATCHING", "TUTORIAL_UNAVAILABLE",
    "TUTORIAL_FIRST_FILM", "TUTORIAL_GREENSCREEN",
    // The speed dial and the green-screen backgrounds.
    "SPEED", "FRAMES_PER_SECOND", "GREENSCREEN_OWN_PICTURE", "GREENSCREEN_BACKGROUND",
    // The plain report of a screen this build does not have.
    "SCREEN_NOT_IN_THIS_BUILD",
    // Undo and redo: the note and the steps it names.
    "EDIT_UNDONE", "EDIT_REDONE", "STEP_PHOTO", "STEP_SPEED", "STEP_RATIO", "STEP_DELETE_CLIPBOARD", "STEP_MOVE_FRAMES",
    "STEP_MOVE_FRAMES_ONE", "STEP_DUPLICATE_FRAMES", "STEP_DUPLICATE_FRAMES_ONE", "STEP_DELETE_FRAMES",
    "STEP_DELETE_FRAMES_ONE", "STEP_CUT_FRAMES", "STEP_CUT_FRAMES_ONE", "STEP_PASTE_FRAMES", "STEP_PASTE_FRAMES_ONE",
    "STEP_SOUND_RECORDED", "STEP_SOUND_MOVED", "STEP_SOUND_DELETED", "STEP_TITLE", "STEP_GREENSCREEN",
    "STEP_GREENSCREEN_ONE"};
// These are keys of a table's fonts map, which is separate from its terms. Each one maps to a font
// file name, and the glyph test compares that name with the file FontPath finds.
const std::set<std::string> kFontStyles = {"KaushanScript Regular SDF", "LibreFranklin Regular SDF"};

// Gathers the keys in a sorted set, so that maps of any value type can be compared with == or
// searched.
template <typename Map>
std::set<std::string> KeysOf(const Map& map) {
    std::set<std::string> keys;
    for (const auto& entry : map) keys.insert(entry.first);
    return keys;
}

// The "{...}" placeholders of a text, in order.
std::vector<std::string> Placeholders(const std::string& text) {
    // Matches an opening brace, a run of characters without braces and a closing brace: "{0} of
    // {1}" gives "{0}" and "{1}", and "{a{b}" gives only "{b}". Static, so the pattern is compiled
    // once and not for each text.
    static const std::regex placeholder(R"(\{[^{}]*\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    // The order is kept and repeats are not merged, so comparing two results also compares order
    // and number.
    return found;
}

// The code points of UTF-8 text; none for a broken sequence.
std::optional<std::vector<uint32_t>> CodePoints(const std::string& text) {
    // An empty text gives an empty list, which differs from the nullopt of a broken sequence.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint32_t lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length: 0xC3 is 110 00011 in binary, so
        // two bytes. A stray continuation byte such as 0xA9 fits none of the patterns and gives 0.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The bounds check has to come before the inner loop, which reads up to text[i + length -
        // 1].
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // Drops the length bits of the lead byte. For length 2 the mask is 0x7F >> 2 = 0x1F, so
        // 0xC3 leaves 3.
        uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const uint32_t next = static_cast<unsigned char>(text[i + k]);
            // Each following byte must start with the bits 10.
            if ((next >> 6) != 0x2) return std::nullopt;
            // Six payload bits are added per byte: 3 from 0xC3, then 0x29 from 0xA9, give (3 << 6)
            // | 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Pads to four digits at least, so 0xE9 becomes "U+00E9" while 0x1F600 keeps its five. Even a full
// 32-bit value needs only 11 of the 16 bytes, terminator included.
std::string Hex(uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// The committed tables, read straight from the files; a private data
// directory, and no locale from the machine running the tests.
class ShippedTermTablesTest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes gtest skip the test body but still run TearDown, so the tests
    // may rely on the lists being loaded.
    void SetUp() override {
        Paths::ClearOverrides();
        // A new GUID for each test keeps a language remembered by one test out of the next, and
        // keeps parallel runs apart.
        m_data = fs::temp_directory_path() / ("cvx-i18n-shipped-" + NewGuid());
        Paths::SetDataDirOverride(m_data);
        FontLocator::SetSearchDirsOverride({});
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) m_env.Set(variable, std::nullopt);
        // Comes after the data directory and the environment are set, so that the next shared
        // instance starts under them.
        Localization::ResetInstance();

        m_dir = Paths::AssetsDir() / "i18n";
        // A missing file reads as "" here, and the parser is told not to throw. Both cases give a
        // value that is not an object, which the assertion below reports before anything is
        // indexed.
        const auto list = nlohmann::json::parse(ReadFileText(m_dir / "languages.json").value_or(""), nullptr, false);
        ASSERT_TRUE(list.is_object() && list["enabled"].is_array()) << "languages.json";
        for (const auto& code : list["enabled"]) m_enabled.push_back(code.get<std::string>());

        // With an error code, a missing folder yields no entries instead of an exception; the
        // check for "en" after the loop then fails.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_dir, ec)) {
            const fs::path& file = entry.path();
            // languages.json is the list of enabled codes and not a table. Every other JSON file
            // is parsed, enabled or not, and its stem is the language code: de.json is stored
            // under "de".
            if (file.extension() != ".json" || file.filename() == "languages.json") continue;
            const std::string code = file.stem().string();
            std::string why;
            auto table = ParseTermTable(ReadFileText(file).value_or(""), code, &why);
            ASSERT_TRUE(table) << file << ": " << why;
            m_tables.emplace(code, std::move(*table));
        }
        // English() and all comparisons with it depend on this table.
        ASSERT_TRUE(m_tables.count("en"));
    }
    // Removal takes an error code, so a data directory that was never created does not throw out
    // of the teardown.
    void TearDown() override {
        Localization::ResetInstance();
        Paths::ClearOverrides();
        std::error_code ec;
        fs::remove_all(m_data, ec);
    }
    // The at() cannot throw in a test body, because SetUp has already asserted that "en" is there.
    const TermTable& English() const { return m_tables.at("en"); }

    // Private to one test; TearDown deletes it.
    fs::path m_data;
    // The i18n folder of the assets, only read from.
    fs::path m_dir;
    test::ScopedEnv m_env;
    // Codes in the order of languages.json. A table may exist without being listed here, but the
    // key test demands a table for each code listed.
    std::vector<std::string> m_enabled;
    // Tables by language code, including those of languages that are not enabled.
    std::map<std::string, TermTable> m_tables;
};

TEST_F(ShippedTermTablesTest, EveryTableHasExactlyTheEnglishKeys) {
    // Equality works both ways: a key added to the English table has to be added to kAppKeys too,
    // and a key dropped from one has to go from the other.
    EXPECT_EQ(KeysOf(English().terms), kAppKeys);
    EXPECT_EQ(KeysOf(English().fonts), kFontStyles);
    ASSERT_GE(m_enabled.size(), 6u);

    // The switching test picks languages by name, so two enabled languages with one name could not
    // be told apart.
    std::set<std::string> names;
    for (const auto& code : m_enabled) {
        // Has to be fatal, as the at() below would throw for a code without a table.
        ASSERT_TRUE(m_tables.count(code)) << "enabled but no table: " << code;
        const TermTable& table = m_tables.at(code);
        EXPECT_TRUE(names.insert(table.name).second) << "two languages named " << table.name;
        EXPECT_FALSE(table.font.empty()) << code << " names no font";
    }
    for (const auto& [code, table] : m_tables) {
        const auto keys = KeysOf(table.terms);
        // Two loops, one per direction, instead of one set comparison, so that a failure names the
        // very key that is missing or extra.
        for (const auto& key : English().terms)
            EXPECT_TRUE(keys.count(key.first)) << code << " lacks " << key.first;
        for (const auto& key : keys) EXPECT_TRUE(English().terms.count(key)) << code << " has extra " << key;
        EXPECT_EQ(KeysOf(table.fonts), KeysOf(English().fonts)) << code;
        for (const auto& [key, text] : table.terms) EXPECT_FALSE(text.empty()) << code << " " << key;
    }

    // The translators' reference names every key.
    const std::string reference = ReadFileText(m_dir.parent_path().parent_path() / "docs" / "localization.md")
                                      .value_or("");
    // The folder sits beside assets: two parent_path() steps lead from assets/i18n to the folder
    // holding both. An unreadable file stops here instead of failing once per key.
    ASSERT_FALSE(reference.empty()) << "docs/localization.md";
    // The backquotes belong to the search. Without them "EXPORT" would be found inside "EXPORT_AS"
    // even if it had no entry of its own.
    for (const auto& key : KeysOf(English().terms)) EXPECT_NE(reference.find("`" + key + "`"), std::string::npos) << key;
    for (const auto& key : kFontStyles) EXPECT_NE(reference.find("`" + key + "`"), std::string::npos) << key;
}

TEST_F(ShippedTermTablesTest, PlaceholdersMatchTheEnglishOnes) {
    // The lists are compared in order, so a translation must keep the English order of
    // placeholders and not just the same set.
    for (const auto& [code, table] : m_tables)
        for (const auto& [key, text] : table.terms) {
            const auto english = English().terms.find(key);
            if (english == English().terms.end()) continue;  // reported by the key test
            EXPECT_EQ(Placeholders(text), Placeholders(english->second)) << code << " " << key << ": " << text;
        }
}

// Each language's text and its style fonts must draw every character of its
// texts, the letters it lists as needed for typed titles included: the
// renderer has no per-glyph fallback to another font.
TEST_F(ShippedTermTablesTest, EveryLanguageFontHasTheGlyphsOfItsTexts) {
    // Must precede the first TTF_OpenFont; TTF_Quit at the end comes after each font has been
    // closed.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // Set up before the Localization, so that messages logged while it is built count as well.
    // Whatever is caught becomes a failure at the end of the test.
    LogCapture log;
    Localization l;
    for (const auto& code : m_enabled) {
        const TermTable& table = m_tables.at(code);
        // FontPath takes only a style, so the language has to be switched before its fonts are
        // asked for.
        ASSERT_TRUE(l.SetCurrentLanguage(code));
        // Pools the characters of all texts of one language, since each of its fonts is checked
        // against the whole set.
        std::set<uint32_t> used;
        for (const auto& [key, text] : table.terms) {
            const auto points = CodePoints(text);
            ASSERT_TRUE(points) << code << " " << key << " is not valid UTF-8";
            used.insert(points->begin(), points->end());
        }

        // The empty style name stands for the plain text font, in this map as in the call to
        // FontPath.
        std::map<std::string, std::string> files = {{"", table.font}};
        for (const auto& [style, file] : table.fonts) files[style] = file;
        for (const auto& [style, file] : files) {
            const fs::path path = l.FontPath(style);
            // A different file name means that FontPath settled on some other font, whose glyphs
            // would say nothing about the one the table names.
            ASSERT_EQ(path.filename().string(), file) << code << " style '" << style << "': not installed";
            TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
            ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
            // Collects every missing character first, so one failure lists them all for a font.
            std::string missing;
            for (uint32_t cp : used)
                if (!TTF_GlyphIsProvided32(font, cp)) missing += " " + Hex(cp);
            EXPECT_TRUE(missing.empty()) << code << " " << path.filename() << " lacks" << missing;
            TTF_CloseFont(font);
        }
    }
    for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
    TTF_Quit();
}

TEST_F(ShippedTermTablesTest, SwitchingLanguageChangesTextsAndIsRemembered) {
    ASSERT_GE(m_enabled.size(), 2u);
    std::set<std::string> settingsTexts;
    {
        // This instance is gone at the end of the block, so what the later ones know must have
        // been stored outside it.
        Localization l;
        EXPECT_EQ(l.currentLanguageCode(), "en");  // no locale, nothing remembered
        EXPECT_EQ(l.Translate("SETTINGS"), English().terms.at("SETTINGS"));
        for (const auto& language : l.enabledLanguages()) {
            ASSERT_TRUE(l.SetCurrentLanguage(language.name));  // by name, as the settings window does
            EXPECT_EQ(l.currentLanguageCode(), language.code);
            const TermTable& table = m_tables.at(language.code);
            for (const char* key : {"SETTINGS", "ERROR", "DELETE_DIALOG_TEXT"})
                EXPECT_EQ(l.Translate(key), table.terms.at(key)) << language.code << " " << key;
            settingsTexts.insert(l.Translate("SETTINGS"));
            // A text that is no key comes back unchanged, in each language.
            EXPECT_EQ(l.Translate("Not a key."), "Not a key.");
        }
        // Equal sizes mean that no two languages share their word for SETTINGS, which shows that
        // each switch really changed the text.
        EXPECT_EQ(settingsTexts.size(), l.enabledLanguages().size()) << "some languages share a text";
        // Overrides the last language of the loop, so the check after the block has a known code
        // to look for.
        ASSERT_TRUE(l.SetCurrentLanguage("de"));
    }

    Localization::ResetInstance();
    EXPECT_EQ(Localization::Instance().currentLanguageCode(), "de");  // remembered at the next start
    EXPECT_EQ(Localization::Instance().Translate("YES"), m_tables.at("de").terms.at("YES"));
    // A second change, this time through the shared instance, has to replace the remembered "de".
    ASSERT_TRUE(Localization::Instance().SetCurrentLanguage(m_enabled.back()));
    Localization::ResetInstance();
    EXPECT_EQ(Localization::Instance().currentLanguageCode(), m_enabled.back());
    EXPECT_EQ(Localization::Instance().Translate("OK"), m_tables.at(m_enabled.back()).terms.at("OK"));
}

}  // namespace
}  // namespace cvx
