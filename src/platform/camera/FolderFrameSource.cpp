/*
 * Plays the JPEG files of one folder in an endless loop at a fixed rate. Open builds the file
 * list, which is not refreshed afterwards, and Next works from it, so Open must succeed first.
 * Next waits for its time slot, then reads and decodes from the current position until a file
 * works. The slot depends on the pictures delivered, so a file passed over uses none.
 */
#include "platform/camera/FolderFrameSource.h"

#include <algorithm>

#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
bool IsJpegName(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg";
}
}  // namespace

std::vector<std::filesystem::path> ListJpegFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // An unreadable folder or an error partway ends the loop without throwing, and the names
    // gathered so far are returned.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsJpegName(it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes playback repeatable. Names compare as text, so
    // 10.jpg comes before 2.jpg.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

FolderFrameSource::FolderFrameSource(std::filesystem::path dir, int fps)
    : m_dir(std::move(dir)), m_fps(fps > 0 ? std::min(fps, 240) : 30), m_pacer(m_fps) {}

bool FolderFrameSource::Open(std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_dir, ec)) {
        error = "not a folder: " + m_dir.string();
        return false;
    }
    m_files = ListJpegFiles(m_dir);
    if (m_files.empty()) {
        error = "no JPEG pictures in " + m_dir.string();
        return false;
    }
    m_warned.assign(m_files.size(), false);
    return true;
}

FrameSource::Result FolderFrameSource::Next(Picture& into, std::string& error) {
    if (!SleepUntil(m_pacer.DueAtIndex(m_delivered))) return Result::Stopped;
    // One round over the files at most: if none of them decodes, give up.
    for (size_t tries = 0; tries < m_files.size(); ++tries) {
        if (stopRequested()) return Result::Stopped;
        const size_t index = m_position;
        // Moves on before decoding, so a bad file is not the first one tried by the next call.
        m_position = (m_position + 1) % m_files.size();
        std::string why = "cannot read the file";
        if (ReadFileBytesInto(m_files[index], m_bytes) && JpegCodec::Decode(m_bytes, into, false, &why)) {
            ++m_delivered;
            return Result::Delivered;
        }
        if (!m_warned[index]) {
            m_warned[index] = true;
            Log::Warning("Camera folder: passing over " + m_files[index].string() + ": " + why);
        }
    }
    error = "no picture in " + m_dir.string() + " could be read";
    return Result::Failed;
}

std::string FolderFrameSource::description() const {
    return std::to_string(m_files.size()) + " pictures from " + m_dir.string() + " at " + std::to_string(m_fps) + " fps";
}

}  // namespace cvx
