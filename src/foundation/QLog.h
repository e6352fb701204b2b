#pragma once
// The filtered logger: messages attributed to the calling class and filtered
// three times (globally, by namespace, by class) against the QClassDatabase,
// then written to the engine log as "[Class:line] text", with an optional
// time prefix and, in the development environment (CLAYVOXEN_DEVELOPMENT
// set and not "0"), a coloured class tag. Main thread only.
//
//   Q::I("Recorder ready");
//   Q::IF("Clip done: {0}", clip->name);
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/CompositeFormat.h"
#include "foundation/QClassDatabase.h"
#include "foundation/QLogSeverity.h"
#include "foundation/SourceLocation.h"
#include "foundation/ToText.h"

namespace cvx {

// A composite format that remembers where it was written: converting the
// caller's string to it captures the call site.
struct FormatWithLocation {
    std::string_view format;
    SourceLocation loc;

    FormatWithLocation(const char* f, SourceLocation l = SourceLocation::current()) : format(f), loc(l) {}
    FormatWithLocation(std::string_view f, SourceLocation l = SourceLocation::current()) : format(f), loc(l) {}
    FormatWithLocation(const std::string& f, SourceLocation l = SourceLocation::current()) : format(f), loc(l) {}
};

class Q {
public:
    // The message as it stands (braces are not interpreted).
    static void I(std::string_view message, SourceLocation loc = SourceLocation::current());
    static void W(std::string_view message, SourceLocation loc = SourceLocation::current());
    static void E(std::string_view message, SourceLocation loc = SourceLocation::current());

    // The format filled with the values; without values the format as it
    // stands; a malformed format is printed unchanged.
    template <class... Values>
    static void IF(FormatWithLocation format, const Values&... values) {
        LogAtSeverityFormat(QLogSeverity::Info, format, values...);
    }
    template <class... Values>
    static void WF(FormatWithLocation format, const Values&... values) {
        LogAtSeverityFormat(QLogSeverity::Warning, format, values...);
    }
    template <class... Values>
    static void EF(FormatWithLocation format, const Values&... values) {
        LogAtSeverityFormat(QLogSeverity::Error, format, values...);
    }

    // The database in use, with the classes learned so far (initialises).
    static const QClassDatabase& database();

    // Tests: back to the uninitialised state. The next message initialises
    // again, with `database` instead of the asset when one is given.
    static void ResetForTests(std::optional<QClassDatabase> database = std::nullopt);

private:
    // What a message that passed the filters needs for its line.
    struct Admission {
        std::string shortName;
        uint_least32_t line = 0;
        QClassDatabase::Color color;
    };

    template <class... Values>
    static void LogAtSeverityFormat(QLogSeverity severity, const FormatWithLocation& format, const Values&... values) {
        const auto admission = Admit(severity, format.loc);
        if (!admission) return;
        if constexpr (sizeof...(Values) == 0) {
            Emit(severity, *admission, format.format);
        } else {
            const std::array<std::string, sizeof...(Values)> texts{ToText(values)...};
            const auto text = FormatComposite(format.format, texts);
            Emit(severity, *admission, text ? std::string_view(*text) : format.format);
        }
    }

    static void Initalize();
    // Runs the filters, learning the caller's class; none when filtered out.
    static std::optional<Admission> Admit(QLogSeverity severity, const SourceLocation& loc);
    static void Emit(QLogSeverity severity, const Admission& admission, std::string_view text);
};

}  // namespace cvx
