// Paints the built-in green-screen backgrounds and writes them, with their
// thumbnails and the catalogue list, into one directory:
//
//   clayvoxen_backgrounds OUT_DIR [--only ID] [--preview PNG_DIR]
//
// Every run paints the same pixels. --preview also writes small copies as
// PNG files (640 x 360) for a quick look.
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "backgrounds/Scenes.h"
#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/render/PngWriter.h"

namespace {

// Turns each selected scene into a full-size JPEG and a thumbnail, then writes the catalogue once
// all of them have succeeded. A scene is painted once, and its smaller copies are scaled from that
// same canvas. The picture seed depends on the scene's place in the list, not on which scenes are
// selected.
constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int THUMB_FACTOR = 6;  // 320 x 180
constexpr int QUALITY = 85;

bool WriteJpeg(const cvx::Picture& picture, const std::filesystem::path& path) {
    std::string error;
    const auto bytes = cvx::JpegCodec::Encode(*picture, QUALITY, &error);
    // The encoder's result is tested first, so it is never dereferenced when encoding failed.
    // Either step leaves its reason in the same string.
    if (!bytes || !cvx::WriteFileAtomic(path, *bytes, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s  %zu KB\n", path.c_str(), bytes->size() / 1024);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, preview;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag given last, without its value, fails these tests and ends in the usage message,
        // as does a second directory.
        if (arg == "--only" && i + 1 < argc) only = argv[++i];
        else if (arg == "--preview" && i + 1 < argc) preview = argv[++i];
        else if (out.empty() && !arg.starts_with("-")) out = arg;
        else {
            std::fprintf(stderr, "usage: %s OUT_DIR [--only ID] [--preview PNG_DIR]\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: %s OUT_DIR [--only ID] [--preview PNG_DIR]\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(out);
    if (!preview.empty()) std::filesystem::create_directories(preview);

    // The ordered variant keeps keys in insertion order, so the written list has a stable layout.
    nlohmann::ordered_json list{{"rootFolder", "backgrounds"}, {"backgrounds", nlohmann::ordered_json::array()}};
    uint64_t seed = 1;
    for (const bg::Scene& scene : bg::AllScenes()) {
        const std::string imageName = std::string(scene.id) + ".jpg";
        const std::string thumbName = std::string(scene.id) + "-t.jpg";
        list["backgrounds"].push_back({{"uniqueId", scene.id}, {"thumbName", thumbName}, {"imageName", imageName}});
        // Counted before the filter, so --only gives a scene the same seed as a full run: the
        // first gets 2, the sixth 7.
        ++seed;
        if (!only.empty() && only != scene.id) continue;

        bg::Canvas canvas(WIDTH, HEIGHT);
        scene.paint(canvas);
        const bg::Canvas thumb = canvas.Downscaled(THUMB_FACTOR);
        const cvx::Picture thumbPicture = thumb.ToPicture(seed * 7919u);
        // The first failure ends the run. Files already written stay, but the catalogue is not
        // updated.
        if (!WriteJpeg(canvas.ToPicture(seed), out / imageName) || !WriteJpeg(thumbPicture, out / thumbName))
            return 1;
        if (!preview.empty())
            cvx::WritePng(*canvas.Downscaled(3).ToPicture(seed), preview / (std::string(scene.id) + ".png"));
    }
    // A run limited to one scene leaves an existing catalogue alone.
    if (only.empty()) {
        std::string error;
        if (!cvx::WriteFileAtomic(out / "backgrounds.json", list.dump(2) + "\n", &error)) {
            std::fprintf(stderr, "cannot write the list: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
