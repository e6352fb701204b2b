#pragma once
// A folder of JPEG pictures as a camera: the ".jpg" and ".jpeg" files in
// name order, one after another at the requested rate, starting over after
// the last. Each picture keeps its own size; files that do not decode are
// passed over, and a folder in which none decodes fails.
#include <filesystem>
#include <vector>

#include "platform/camera/FrameSource.h"

namespace cvx {

class FolderFrameSource final : public FrameSource {
public:
    FolderFrameSource(std::filesystem::path dir, int fps);

    bool Open(std::string& error) override;
    Result Next(Picture& into, std::string& error) override;
    std::string description() const override;

private:
    std::filesystem::path m_dir;
    int m_fps;
    FramePacer m_pacer;
    std::vector<std::filesystem::path> m_files;
    std::vector<uint8_t> m_bytes;  // reused file buffer
    std::vector<bool> m_warned;    // files already reported as unreadable
    size_t m_position = 0;
    int64_t m_delivered = 0;
};

// The JPEG files of `dir` in name order (tests and the folder source).
std::vector<std::filesystem::path> ListJpegFiles(const std::filesystem::path& dir);

}  // namespace cvx
