/*
 * Decides whether a message is written and, if so, builds its line. I, W and E go through
 * LogAtSeverityFormat, which calls Admit first and Emit only with the Admission it returned, so a
 * filtered message costs no formatting. All of them work on one shared QState, which Initalize
 * fills on the first message or the first call of database(). Admit also adds callers it doesn't
 * know to the database in that state, so the database grows as new classes log.
 */
#include "foundation/QLog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/QCaller.h"
#include "platform/os/Clock.h"
#include "platform/os/ConfigAssets.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

struct QState {
    bool m_initialized = false;
    QClassDatabase m_DB;
    double m_initializedTime = 0.0;
    bool m_supportsColor = false;
    // Initalize copies this into m_DB instead of moving it, so classes learned later don't alter
    // the given database.
    std::optional<QClassDatabase> m_testDB;
};

// Built on first use, so a static object elsewhere that logs from its constructor still finds a
// complete state.
QState& State() {
    static QState state;
    return state;
}

bool RunsInDevelopmentEnvironment() {
    const char* value = std::getenv("CLAYVOXEN_DEVELOPMENT");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

int ColorByte(float channel) {
    if (!(channel == channel)) return 0;  // NaN
    // Clamping before rounding keeps the result within 0 to 255, two hex digits for HexColor: 0.5
    // gives 127.5 and so 128 ("80"), 1.7 gives 255 ("FF").
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::string HexColor(const QClassDatabase::Color& color) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
    return buffer;
}

std::string TimePrefix(double seconds) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr) + " ";
}

}  // namespace

void Q::Initalize() {
    QState& s = State();
    if (s.m_testDB) {
        s.m_DB = *s.m_testDB;
    } else {
        std::optional<QClassDatabase> loaded;
        // A missing asset and one that FromJson rejects both leave `loaded` empty, so logging goes
        // on with a default database.
        if (auto json = LoadConfigAsset("QClassDatabase")) loaded = QClassDatabase::FromJson(*json);
        s.m_DB = loaded ? std::move(*loaded) : QClassDatabase{};
    }
    s.m_supportsColor = RunsInDevelopmentEnvironment();
    s.m_initialized = true;
    s.m_initializedTime = Clock::MonotonicSeconds();
}

void Q::I(std::string_view message, SourceLocation loc) { LogAtSeverityFormat(QLogSeverity::Info, {message, loc}); }
void Q::W(std::string_view message, SourceLocation loc) { LogAtSeverityFormat(QLogSeverity::Warning, {message, loc}); }
void Q::E(std::string_view message, SourceLocation loc) { LogAtSeverityFormat(QLogSeverity::Error, {message, loc}); }

const QClassDatabase& Q::database() {
    if (!State().m_initialized) Initalize();
    return State().m_DB;
}

void Q::ResetForTests(std::optional<QClassDatabase> database) {
    // The fresh state must come first: assigned afterwards, it would wipe the test database as
    // well.
    State() = QState{};
    State().m_testDB = std::move(database);
}

std::optional<Q::Admission> Q::Admit(QLogSeverity severity, const SourceLocation& loc) {
    if (!State().m_initialized) Initalize();
    QClassDatabase& db = State().m_DB;
    // Tested before the caller is identified, so a message stopped by the global threshold doesn't
    // add its class to the database.
    if (severity == QLogSeverity::Nothing || severity < db.minimumSeverity) return std::nullopt;

    const QCaller caller = IdentifyCaller(loc.function_name());
    const QClassDatabase::ClassEntry* entry = db.GetClassEntry(caller.fullName);
    if (!entry) entry = &db.AddClassEntry(caller.fullName, caller.shortName, caller.namespaceName);

    // An asset may list a class without its namespace: judge it by a
    // default namespace entry then.
    static const QClassDatabase::NamespaceEntry kDefaultNamespace{};
    const QClassDatabase::NamespaceEntry* ns = db.GetNamespaceEntry(entry->namespaceName);
    if (!ns) ns = &kDefaultNamespace;
    // Both thresholds must be met: with Warning (2) for the class and Info (1) for the namespace,
    // an Info message passes the namespace but fails the class.
    if (severity < entry->minimumSeverity || severity < ns->minimumSeverity) return std::nullopt;

    return Admission{caller.shortName, loc.line(), ns->color};
}

void Q::Emit(QLogSeverity severity, const Admission& admission, std::string_view text) {
    const QState& s = State();
    const std::string time = s.m_DB.printTime ? TimePrefix(Clock::MonotonicSeconds() - s.m_initializedTime) : "";
    const std::string tag = admission.shortName + ":" + std::to_string(admission.line);
    std::string line;
    if (s.m_supportsColor)
        line = time + "[<color=#" + HexColor(admission.color) + ">" + tag + "</color>] ";
    else
        line = time + "[" + tag + "] ";
    line += text;

    switch (severity) {
        case QLogSeverity::Error: Log::Error(line); break;
        case QLogSeverity::Warning: Log::Warning(line); break;
        default: Log::Info(line); break;
    }
}

}  // namespace cvx
