/*
 * Turns severities into names and reads them back from JSON. Reading compares the value with the
 * entries of kAll, taking their names from QLogSeverityName, so both directions share one
 * spelling.
 */
#include "foundation/QLogSeverity.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace cvx {
namespace {
// A severity missing from this list can't be read from JSON, even if it has a name.
constexpr std::array<QLogSeverity, 5> kAll = {QLogSeverity::Verbose, QLogSeverity::Info, QLogSeverity::Warning,
                                              QLogSeverity::Error, QLogSeverity::Nothing};
}

const char* QLogSeverityName(QLogSeverity severity) {
    switch (severity) {
        case QLogSeverity::Verbose: return "Verbose";
        case QLogSeverity::Info: return "Info";
        case QLogSeverity::Warning: return "Warning";
        case QLogSeverity::Error: return "Error";
        case QLogSeverity::Nothing: return "Nothing";
    }
    return "Unknown";
}

std::optional<QLogSeverity> QLogSeverityFromJson(const nlohmann::json& value) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        // The match is exact, so "warning" in lower case gives none.
        for (QLogSeverity s : kAll)
            if (name == QLogSeverityName(s)) return s;
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        // A float such as 2.0 doesn't get here, and 7 matches no entry, so no value outside the
        // enumeration is returned.
        const auto number = value.get<int64_t>();
        for (QLogSeverity s : kAll)
            if (number == static_cast<int64_t>(s)) return s;
    }
    return std::nullopt;
}

}  // namespace cvx
