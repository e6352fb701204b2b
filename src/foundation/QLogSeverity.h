#pragma once
// Severities of the filtered logger, in order: a message passes a threshold
// when its severity is at least the threshold. Nothing is a threshold only.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace cvx {

enum class QLogSeverity : int32_t {
    Verbose = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Nothing = 4,
};

const char* QLogSeverityName(QLogSeverity severity);

// A severity written by name ("Warning") or by value (2); none otherwise.
std::optional<QLogSeverity> QLogSeverityFromJson(const nlohmann::json& value);

}  // namespace cvx
