#pragma once
// The thin static bridge to the movie encoder service: one encoder for the
// app's lifetime, made on first use.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/MovieEncoder.h"

namespace cvx::MobileMovieExporter {

MovieEncoder& encoder();

bool CreateVideo(const std::vector<std::string>& imagePaths, int imageCount, const std::optional<std::string>& soundPath,
                 int fps);
bool IsDone();
std::string GetVideoPath();
bool SaveVideoToGallery(const std::string& name, const std::string& videoPath, bool isGif);
bool AskForPermissions();
// Pictures of the running movie encoded so far.
int PicturesEncoded();

}  // namespace cvx::MobileMovieExporter
