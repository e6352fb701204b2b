#pragma once
// What an exporter hands back: an error (its message is shown as the
// detail), a localization term naming the failure, and the produced file.
#include <optional>
#include <string>

namespace cvx {

struct ExportError {
    std::string message;
};

class ExportResult {
public:
    std::optional<ExportError> exception;
    std::optional<std::string> errorTermId;
    std::optional<std::string> exportedVideoPath;

    bool success() const {
        return !exception && !errorTermId && exportedVideoPath && !exportedVideoPath->empty();
    }

    static ExportResult Produced(std::string path) {
        ExportResult r;
        r.exportedVideoPath = std::move(path);
        return r;
    }
    static ExportResult Failed(std::optional<std::string> term, std::optional<std::string> message) {
        ExportResult r;
        r.errorTermId = std::move(term);
        if (message) r.exception = ExportError{std::move(*message)};
        return r;
    }
};

// Terms of the export messages.
namespace ExportTerms {
inline constexpr const char* EXPORT_AS = "EXPORT_AS";
inline constexpr const char* MOVIE = "MOVIE";
inline constexpr const char* GIF = "GIF";
inline constexpr const char* FULL_PROJECT = "FULL_PROJECT";
inline constexpr const char* EXPORTING_PROJECT = "EXPORTING_PROJECT";
inline constexpr const char* MOVIE_SAVED_TO_GALLERY = "MOVIE_SAVED_TO_GALLERY";
inline constexpr const char* EXPORT_SUCCESS = "EXPORT_SUCCESS";
inline constexpr const char* EXPORTING_FAILED = "EXPORTING_FAILED";
inline constexpr const char* EXPORTING_FAILED_GALLERY = "EXPORTING_FAILED_GALLERY";
inline constexpr const char* EXPORT_NOT_SUPPORTED = "EXPORT_NOT_SUPPORTED";
inline constexpr const char* EXPORT_INTERNAL_ERROR = "EXPORT_INTERNAL_ERROR";
inline constexpr const char* EXPORT_FAIL_INPROGRESS = "EXPORT_FAIL_INPROGRESS";
}  // namespace ExportTerms

}  // namespace cvx
