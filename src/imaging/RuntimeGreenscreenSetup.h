#pragma once
// Which background applies to the frames about to be captured, or to a
// group of existing frames, and the events that tell the photos editor to
// re-key frames and update the live preview. The editor owns two: one for
// new frames (its frame list stays empty) and one for the selection.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Project.h"
#include "platform/ui/CallbackList.h"

namespace cvx {

class RuntimeGreenscreenSetup {
public:
    // A list is one object: the editor hands over a new one for every new
    // selection, and the same one changes nothing.
    using FrameList = std::shared_ptr<const std::vector<Project::FramePtr>>;

    std::shared_ptr<Project> project;

    // Raised when the frame list is replaced.
    CallbackList<RuntimeGreenscreenSetup&> onFrameRangeChanged;
    // Raised when frames must be re-keyed or the preview updated.
    CallbackList<RuntimeGreenscreenSetup&> onSetupChanged;

    const FrameList& frames() const { return _frames; }
    // The background becomes the first frame's (none for no frames).
    void setFrames(FrameList frames);
    void setFrames(std::vector<Project::FramePtr> frames);

    const std::optional<std::string>& backgroundId() const { return _backgroundId; }
    // The greenscreen is on: a background is chosen.
    bool on() const { return _backgroundId && !_backgroundId->empty(); }
    bool hasAnyFrames() const { return _frames && !_frames->empty(); }

    // Stores `id`; with `updateFramesAndNotify` also gives it to every listed
    // frame (in memory) and raises onSetupChanged, with no frames too.
    void ChangeBackground(std::optional<std::string> id, bool updateFramesAndNotify);
    void InvokeRecomputeEvent();

private:
    FrameList _frames = std::make_shared<const std::vector<Project::FramePtr>>();
    std::optional<std::string> _backgroundId;
};

}  // namespace cvx
