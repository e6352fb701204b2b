/*
 * Exercises the static logger from the outside: a test installs a database or an asset, logs
 * through Speaker or FreeFunction, and compares the lines that LogCapture caught. Logger state is
 * shared by the whole process and initialised on first use, so a test calls Q::ResetForTests after
 * changing the environment, the paths or the database and before it logs. The cases cover
 * filtering, learning of unknown classes, line layout, value formatting and loading of the JSON
 * asset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "foundation/QLog.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx::qtest {

// Logs from a class of its own namespace; each call returns its line.
struct Speaker {
    // The call and __LINE__ must stay on one source line. The logger prints the line of the call,
    // so a body split over two lines would return a different number and break the exact text
    // comparisons.
    static uint_least32_t I(std::string_view m) { Q::I(m); return __LINE__; }
    static uint_least32_t W(std::string_view m) { Q::W(m); return __LINE__; }
    static uint_least32_t E(std::string_view m) { Q::E(m); return __LINE__; }
    // The value 1 has no placeholder in the message, so it goes through the formatting path and
    // the text still comes out unchanged.
    static uint_least32_t IF(std::string_view m) { Q::IF(m, 1); return __LINE__; }
    static uint_least32_t WF(std::string_view m) { Q::WF(m, 1); return __LINE__; }
    static uint_least32_t EF(std::string_view m) { Q::EF(m, 1); return __LINE__; }
    template <class... V>
    static uint_least32_t Format(const char* f, const V&... v) { Q::IF(f, v...); return __LINE__; }
};

// Stands outside a class on purpose, to reach the names used when the caller's class can't be
// told.
uint_least32_t FreeFunction() { Q::W("from nowhere"); return __LINE__; }

}  // namespace cvx::qtest

namespace cvx {
namespace {

using qtest::Speaker;

QClassDatabase::NamespaceEntry Namespace(std::string name, QLogSeverity min, QClassDatabase::Color color = {}) {
    return {std::move(name), min, color};
}
QClassDatabase::ClassEntry SpeakerEntry(QLogSeverity min, std::string ns = "cvx.qtest") {
    return {"Speaker", "cvx.qtest.Speaker", std::move(ns), min};
}

class QLogTest : public testing::Test {
protected:
    // A variable inherited from the shell would switch lines to the colour form and break the
    // plain text comparisons.
    void SetUp() override { ::unsetenv("CLAYVOXEN_DEVELOPMENT"); }
    // Environment, clock, paths and logger outlive the fixture, so each is put back here;
    // otherwise the next test in the process would start with this one's settings.
    void TearDown() override {
        ::unsetenv("CLAYVOXEN_DEVELOPMENT");
        Clock::SetTestMonotonicSeconds(std::nullopt);
        Paths::ClearOverrides();
        Q::ResetForTests();
    }
    LogCapture log;
};

// The strictest of the three minimums decides. With namespace Warning and class Verbose, an Info
// message passes the class but fails the namespace, so only W, WF, E and EF remain.
TEST_F(QLogTest, FiltersGloballyByNamespaceAndByClass) {
    using S = QLogSeverity;
    struct Case {
        const char* what;
        S global;
        std::optional<S> namespaceMin;  // none: no entries, learned at Info
        std::optional<S> classMin;
        const char* printed;  // of I, IF, W, WF, E, EF in that order
    };
    const Case cases[] = {
        {"defaults", S::Info, {}, {}, "I IF W WF E EF"},
        {"global Warning", S::Warning, {}, {}, "W WF E EF"},
        {"global Verbose", S::Verbose, {}, {}, "I IF W WF E EF"},
        {"global Nothing", S::Nothing, {}, {}, ""},
        {"class Error, namespace Verbose", S::Info, S::Verbose, S::Error, "E EF"},
        {"class Error, namespace Info", S::Info, S::Info, S::Error, "E EF"},
        {"class Verbose, namespace Warning", S::Info, S::Warning, S::Verbose, "W WF E EF"},
        {"namespace Nothing", S::Verbose, S::Nothing, S::Verbose, ""},
        {"class Nothing", S::Info, S::Info, S::Nothing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QClassDatabase db;
        db.minimumSeverity = c.global;
        // Without a minimum no entry is added, which leaves the logger to learn the namespace at
        // Info. That is why the case with global Verbose still prints everything.
        if (c.namespaceMin) db.AppendNamespace(Namespace("cvx.qtest", *c.namespaceMin));
        if (c.classMin) db.AppendClass(SpeakerEntry(*c.classMin));
        // Each case needs a fresh logger, since a class learned in one case would otherwise still
        // be listed in the next.
        Q::ResetForTests(db);
        log.Clear();
        Speaker::I("I");
        Speaker::IF("IF");
        Speaker::W("W");
        Speaker::WF("WF");
        Speaker::E("E");
        Speaker::EF("EF");
        std::string printed;
        for (const auto& line : log.lines()) {
            // Cuts off the "[Speaker:line] " prefix so that only the message remains; the line
            // number in it differs for each call.
            const std::string text = line.text.substr(line.text.find("] ") + 2);
            // Each message starts with the letter of its severity, so the first character tells
            // which level the line must have: "WF" gives Warning, "I" and "IF" give Info.
            const LogLevel expected = text[0] == 'E' ? LogLevel::Error : text[0] == 'W' ? LogLevel::Warning : LogLevel::Info;
            EXPECT_EQ(line.level, expected) << line.text;
            printed += (printed.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(QLogTest, FirstMessageOfAClassLearnsItAndItsNamespaceAtInfo) {
    Q::ResetForTests(QClassDatabase{});
    Speaker::I("hello");
    Speaker::I("again");
    // A reference to the live database, not a snapshot: the entries learned from FreeFunction
    // further down show up through it as well.
    const QClassDatabase& db = Q::database();
    // Two messages from one class leave one entry, so learning happens on the first message only.
    ASSERT_EQ(db.classes().size(), 1u);
    const auto* entry = db.GetClassEntry("cvx.qtest.Speaker");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Speaker");
    EXPECT_EQ(entry->namespaceName, "cvx.qtest");
    EXPECT_EQ(entry->minimumSeverity, QLogSeverity::Info);
    ASSERT_EQ(db.namespaces().size(), 1u);
    const auto* ns = db.GetNamespaceEntry("cvx.qtest");
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->minimumSeverity, QLogSeverity::Info);
    EXPECT_EQ(ns->color.r, 0.0f);
    EXPECT_EQ(ns->color.a, 1.0f);

    // A caller without a class logs as Unknown, in namespace Undefined.
    const auto line = qtest::FreeFunction();
    EXPECT_EQ(log.lines().back().text, "[Unknown:" + std::to_string(line) + "] from nowhere");
    ASSERT_NE(db.GetClassEntry("Unknown"), nullptr);
    EXPECT_EQ(db.GetClassEntry("Unknown")->namespaceName, "Undefined");
    EXPECT_NE(db.GetNamespaceEntry("Undefined"), nullptr);
}

// The colour comes from the namespace entry. A channel is clamped to 0..1, multiplied by 255 and
// rounded: 0.2 gives 51, hex 33, and 0.0039 gives 0.99, hex 01, while 0.001 gives 0.26, hex 00.
TEST_F(QLogTest, LinesInPlainAndColourForm) {
    QClassDatabase db;
    db.AppendNamespace(Namespace("cvx.qtest", QLogSeverity::Info, {1.0f, 0.5f, -0.2f, 1.0f}));
    Q::ResetForTests(db);
    const auto plain = Speaker::I("text");
    EXPECT_EQ(log.lines().back().text, "[Speaker:" + std::to_string(plain) + "] text");

    struct Case {
        QClassDatabase::Color color;
        const char* hex;
    };
    const Case colours[] = {
        {{1.0f, 0.5f, -0.2f, 1.0f}, "FF8000"},   // clamped, 127.5 rounds up
        {{0.0f, 2.0f, 0.2f, 0.0f}, "00FF33"},    // alpha plays no part
        {{0.999f, 0.001f, 0.0039f, 1.0f}, "FF0001"},
    };
    ::setenv("CLAYVOXEN_DEVELOPMENT", "1", 1);
    for (const auto& c : colours) {
        QClassDatabase coloured;
        coloured.AppendNamespace(Namespace("cvx.qtest", QLogSeverity::Info, c.color));
        Q::ResetForTests(coloured);
        const auto line = Speaker::W("text");
        EXPECT_EQ(log.lines().back().text,
                  std::string("[<color=#") + c.hex + ">Speaker:" + std::to_string(line) + "</color>] text");
    }

    // "0" and empty mean no development environment.
    for (const char* value : {"0", ""}) {
        ::setenv("CLAYVOXEN_DEVELOPMENT", value, 1);
        // The reset follows the change of the variable, so the logger initialises again with the
        // value under test in place.
        Q::ResetForTests(db);
        const auto line = Speaker::I("text");
        EXPECT_EQ(log.lines().back().text, "[Speaker:" + std::to_string(line) + "] text") << '"' << value << '"';
    }
}

TEST_F(QLogTest, PrintTimePrefixesSecondsSinceInitialisation) {
    QClassDatabase db;
    db.printTime = true;
    // Resetting does not start the time count. The first use does, which lets the clock be set in
    // between.
    Q::ResetForTests(db);
    Clock::SetTestMonotonicSeconds(100.0);
    Q::database();  // initialises now
    // 101.5 minus the 100 read at initialisation gives 1.5, printed with three decimals as 1.500.
    Clock::SetTestMonotonicSeconds(101.5);
    const auto line = Speaker::I("later");
    EXPECT_EQ(log.lines().back().text, "1.500 [Speaker:" + std::to_string(line) + "] later");

    ::setenv("CLAYVOXEN_DEVELOPMENT", "yes", 1);
    Q::ResetForTests(db);
    Clock::SetTestMonotonicSeconds(7.0);
    Q::database();
    // The start is now 7, so the elapsed time is 1234.5678, rounded to 1234.568. Time counted from
    // the clock's zero would show 1241.568 instead.
    Clock::SetTestMonotonicSeconds(7.0 + 1234.5678);
    const auto coloured = Speaker::I("x");
    EXPECT_EQ(log.lines().back().text,
              "1234.568 [<color=#000000>Speaker:" + std::to_string(coloured) + "</color>] x");
}

TEST_F(QLogTest, MessagesAndFormatsAreFilledOrPrintedVerbatim) {
    Q::ResetForTests(QClassDatabase{});
    // Reads the newest line at the time of each call and drops its prefix at the first "] ", so
    // brackets later in a message do no harm.
    auto text = [&] {
        const std::string t = log.lines().back().text;
        return t.substr(t.find("] ") + 2);
    };
    // A plain message is never treated as a format, so braces in it need no escaping.
    Speaker::I("braces {0} and }{ stay");
    EXPECT_EQ(text(), "braces {0} and }{ stay");
    Speaker::Format("no values {0}");
    EXPECT_EQ(text(), "no values {0}");
    // Shows the text form of each type: true becomes "True" and 0.1f stays "0.1" without float
    // noise. In "{{{5}}}" the outer pairs are escapes for single braces around value 5.
    Speaker::Format("{0} {1} {2} {3} {4} {{{5}}}", "s", 42, 1.5, true, std::string("str"), 0.1f);
    EXPECT_EQ(text(), "s 42 1.5 True str {0.1}");
    Speaker::Format("Clip done: {0}", "wav");
    EXPECT_EQ(text(), "Clip done: wav");
    // Malformed formats come out as written.
    Speaker::Format("{1} without a second value", 1);
    EXPECT_EQ(text(), "{1} without a second value");
    Speaker::Format("unmatched { brace", 1);
    EXPECT_EQ(text(), "unmatched { brace");
    Speaker::Format("stray } brace", 1);
    EXPECT_EQ(text(), "stray } brace");
}

TEST_F(QLogTest, ClassWhoseNamespaceIsMissingUsesTheDefaults) {
    QClassDatabase db;
    // Only the class is listed and its namespace has no entry. The class minimum still applies, so
    // Info is dropped and Warning is printed; the colour falls back to black.
    db.AppendClass(SpeakerEntry(QLogSeverity::Warning, "not.listed"));
    Q::ResetForTests(db);
    Speaker::I("info");
    const auto line = Speaker::W("warning");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "[Speaker:" + std::to_string(line) + "] warning");

    ::setenv("CLAYVOXEN_DEVELOPMENT", "1", 1);
    QClassDatabase atInfo;
    atInfo.AppendClass(SpeakerEntry(QLogSeverity::Info, "not.listed"));
    Q::ResetForTests(atInfo);
    const auto coloured = Speaker::I("info");
    EXPECT_EQ(log.lines().back().text,
              "[<color=#000000>Speaker:" + std::to_string(coloured) + "</color>] info");
}

TEST_F(QLogTest, LoadsTheAssetAndFallsBackWithoutIt) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("cvx-qlog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config");
    Paths::SetAssetsDirOverride(dir);

    ASSERT_TRUE(WriteFileAtomic(dir / "config" / "QClassDatabase.json", std::string_view(R"({
        "minimumSeverity": 2, "printTime": false,
        "namespaces": [{"name": "cvx.qtest", "minimumSeverity": "Verbose", "color": [0, 1, 0]}],
        "classes": [{"name": "Speaker", "id": "cvx.qtest.Speaker", "namespaceName": "cvx.qtest",
                     "minimumSeverity": "Error"}]})")));
    // With no database passed in, the next use loads the asset, so the override and the file must
    // both be in place before anything is logged.
    Q::ResetForTests();
    // Passes the global and namespace minimums but not the class minimum of Error, which shows
    // that the class list of the asset is applied.
    Speaker::W("filtered by the class");
    Speaker::E("printed");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("printed"), std::string::npos);
    EXPECT_EQ(Q::database().minimumSeverity, QLogSeverity::Warning);
    EXPECT_EQ(Q::database().GetNamespaceEntry("cvx.qtest")->color.g, 1.0f);

    // Without an asset, or with one that is not an object: defaults.
    for (const char* content : {"", "[1, 2]"}) {
        // Removing the previous file first means that a pass which writes nothing runs with no
        // asset at all.
        std::filesystem::remove(dir / "config" / "QClassDatabase.json");
        if (*content) {
            ASSERT_TRUE(WriteFileAtomic(dir / "config" / "QClassDatabase.json", std::string_view(content)));
        }
        Q::ResetForTests();
        log.Clear();
        Speaker::I("info passes");
        // Counts the message rather than all lines, so the check does not depend on what else
        // loading may log.
        EXPECT_EQ(log.Count("info passes"), 1u) << content;
        EXPECT_EQ(Q::database().minimumSeverity, QLogSeverity::Info);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(QLogTest, TheShippedAssetListsTheAppNamespace) {
    Q::ResetForTests();
    const QClassDatabase& db = Q::database();
    EXPECT_EQ(db.minimumSeverity, QLogSeverity::Info);
    EXPECT_FALSE(db.printTime);
    const auto* ns = db.GetNamespaceEntry("cvx");
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->minimumSeverity, QLogSeverity::Info);
    // Loading the real asset must not log a complaint. The streamed text is evaluated only when
    // the check fails, so an empty list is not indexed.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

}  // namespace
}  // namespace cvx
