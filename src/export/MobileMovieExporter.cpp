/*
 * Forwards each call to one shared movie encoder, turning string paths into filesystem paths on
 * the way.
 */
#include "export/MobileMovieExporter.h"

namespace cvx::MobileMovieExporter {

MovieEncoder& encoder() {
    // Built on the first call and kept until the program ends, so IsDone, GetVideoPath and
    // PicturesEncoded ask the same encoder that CreateVideo started.
    static MovieEncoder s_encoder;
    return s_encoder;
}

// The image count is not passed on; the encoder gets the path list itself.
bool CreateVideo(const std::vector<std::string>& imagePaths, int /*imageCount*/,
                 const std::optional<std::string>& soundPath, int fps) {
    std::vector<std::filesystem::path> paths(imagePaths.begin(), imagePaths.end());
    std::optional<std::filesystem::path> sound;
    if (soundPath) sound = *soundPath;
    return encoder().createVideo(std::move(paths), std::move(sound), fps);
}

bool IsDone() { return encoder().isDone(); }
std::string GetVideoPath() { return encoder().getVideoPath(); }

// The gallery entry takes the file's own name, which the caller has given it.
bool SaveVideoToGallery(const std::string& /*name*/, const std::string& videoPath, bool isGif) {
    return encoder().saveVideoToGallery(videoPath, isGif);
}

bool AskForPermissions() { return encoder().requestPermissionIfNecessary(); }
int PicturesEncoded() { return encoder().picturesEncoded(); }

}  // namespace cvx::MobileMovieExporter
