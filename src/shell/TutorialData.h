#pragma once
// One tutorial: a title, and either a video to stream or a built-in clip,
// with the picture its button shows.
#include <filesystem>
#include <string>

namespace cvx {

struct TutorialData {
    enum class ETutorialSource { Streaming = 0, Local = 1 };

    std::string videoURL;              // an address to stream; empty for a built-in clip
    std::string titleId;               // the title's term key, also its analytics id
    std::filesystem::path clip;        // the built-in video file
    std::filesystem::path thumbnail;   // the button's picture (JPEG); may be empty

    ETutorialSource sourceType() const {
        return videoURL.empty() ? ETutorialSource::Local : ETutorialSource::Streaming;
    }
};

}  // namespace cvx
