#include "platform/archive/ZipHandles.h"

#include <cstdio>

namespace cvx::zipdetail {

std::string ZipErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown zip error";
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

ArchiveResult<ZipPtr> OpenZipForReading(const std::filesystem::path& archive) {
    // Through a source rather than zip_open, so that the error keeps the
    // system's reason (zip_open reports a bare code).
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(archive.c_str(), 0, -1, &error);
    // Not with libzip's consistency check: it refuses valid streamed
    // archives (sizes in data descriptors). Overlapping entries are found by
    // our own check (ZipOverlap.h) instead.
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
        // A failed open leaves the source with the caller, while a successful one hands it to the
        // archive, so it is freed only here.
        if (source) zip_source_free(source);
        std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        return ArchiveError{"cannot read archive " + archive.string() + ": " + text};
    }
    zip_error_fini(&error);
    return ZipPtr(zip);
}

std::string QuoteEntryName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, so UTF-8 names stay readable; a newline becomes \x0a.
        if (byte < 0x20 || byte == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            quoted += hex;
        } else if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace cvx::zipdetail
