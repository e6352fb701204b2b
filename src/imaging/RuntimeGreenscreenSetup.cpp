/*
 * Keeps a frame list and one background id together: a new list brings its first frame's id, and a
 * changed id can be written back to the list's frames.
 */
#include "imaging/RuntimeGreenscreenSetup.h"

#include <utility>

namespace cvx {

void RuntimeGreenscreenSetup::setFrames(FrameList frames) {
    if (frames == _frames) return;
    _frames = std::move(frames);
    std::optional<std::string> id;
    if (_frames && !_frames->empty() && _frames->front()) id = _frames->front()->backgroundId();
    // With false the other frames keep their own ids, which may differ from the first one's.
    ChangeBackground(std::move(id), false);
    onFrameRangeChanged.Invoke(*this);
}

void RuntimeGreenscreenSetup::setFrames(std::vector<Project::FramePtr> frames) {
    // Makes a new pointer, so even equal contents count as a replacement.
    setFrames(std::make_shared<const std::vector<Project::FramePtr>>(std::move(frames)));
}

void RuntimeGreenscreenSetup::ChangeBackground(std::optional<std::string> id, bool updateFramesAndNotify) {
    _backgroundId = std::move(id);
    if (!updateFramesAndNotify) return;
    if (_frames)
        for (const auto& frame : *_frames)
            if (frame) frame->setBackgroundId(_backgroundId);
    onSetupChanged.Invoke(*this);
}

void RuntimeGreenscreenSetup::InvokeRecomputeEvent() { onSetupChanged.Invoke(*this); }

}  // namespace cvx
