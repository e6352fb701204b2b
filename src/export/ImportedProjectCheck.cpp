/*
 * Goes through a project record and describes the first id that breaks the stored-id rule, or
 * returns nothing. The order is the project's own id, the strip's frames, the clipboard's frames,
 * then the custom backgrounds.
 */
#include "export/ImportedProjectCheck.h"

#include "model/StoredIds.h"

namespace cvx {

namespace {

// Control characters become "?" so that an id from the file cannot break up the message. Without
// the unsigned cast, bytes above 0x7F would be negative where char is signed and would be replaced
// too.
std::string Quoted(const std::string& id) {
    std::string out = "\"";
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) out += "?";
        else out += c;
    }
    return out + "\"";
}

std::optional<std::string> CheckOptional(const RecordView& v, const char* member, const std::string& where) {
    auto id = v.String(member);
    // A missing or empty id passes, as these members are optional.
    if (!id || id->empty() || IsValidStoredId(*id)) return std::nullopt;
    return where + " names the unsafe id " + Quoted(*id);
}

// A missing list passes. Frames are counted from 0, so a bad second frame is reported as "frame 1
// of the strip".
std::optional<std::string> CheckFrames(const RecordView& v, const char* member, const char* what) {
    auto list = v.List(member);
    if (!list) return std::nullopt;
    size_t index = 0;
    for (const StoredNode* element : *list) {
        const std::string where = std::string("frame ") + std::to_string(index++) + " of the " + what;
        auto frame = v.AsRecord(element);
        if (!frame) return where + " is no frame";
        auto image = frame->String("m_imageId");
        if (!image || !IsValidStoredId(*image))
            return where + (image ? " names the unsafe image id " + Quoted(*image) : " names no picture");
        if (auto bad = CheckOptional(*frame, "m_soundId", where)) return bad;
        if (auto bad = CheckOptional(*frame, "m_backgroundId", where)) return bad;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindUnsafeStoredId(const RecordView& project) {
    if (auto bad = CheckOptional(project, "m_id", "the project")) return bad;
    if (auto bad = CheckFrames(project, "m_frames", "strip")) return bad;
    if (auto bad = CheckFrames(project, "m_clipboard", "clipboard")) return bad;
    if (auto list = project.List("m_customBackgroundIds")) {
        for (const StoredNode* element : *list) {
            // Here an entry that is no string fails as well, and is reported as "(none)".
            auto id = RecordView::AsString(element);
            if (!id || !IsValidStoredId(*id))
                return "a custom background names the unsafe id " + (id ? Quoted(*id) : std::string("(none)"));
        }
    }
    return std::nullopt;
}

}  // namespace cvx
