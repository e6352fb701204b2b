#pragma once
// Re-keying stored frames after their background or the key colour
// changed: each frame's colour picture keyed again and composed over its
// background (or its composite dropped when the greenscreen went off), the
// thumbnail made again, one frame per displayed frame.
//
//     editor->StartCoroutine(GreenscreenRekeying::ChangeGreenscreenForFramesCR(project, setup.frames(), hooks));
//
// The progress dialog may be dismissed while the routine goes on and the
// user edits: frames no longer on the strip are skipped. The reused key
// mask and pictures are released at the end and also when the routine is
// stopped early.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "imaging/RuntimeGreenscreenSetup.h"
#include "model/Project.h"
#include "platform/engine/Routine.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/image/Picture.h"

namespace cvx {

namespace GreenscreenRekeying {

// What the routine tells the screen around it; every hook may be empty.
struct Hooks {
    std::function<void()> showProgress;  // the progress dialog, "PROCESSING_FRAMES"
    std::function<void()> hideProgress;
    // After the last frame: the strip reloads its visible cells and the
    // preview shows `firstFrame` again.
    std::function<void(const Project::FramePtr& firstFrame)> framesChanged;
    // The last re-keyed frame is the project's last: new frames take its background.
    std::function<void(const std::optional<std::string>& backgroundId)> newFrameBackground;
    // Just before a frame's composite and thumbnail are made again or
    // dropped, so that whoever can take the change back keeps them.
    std::function<void(const Project::FramePtr& frame)> beforeRewrite;
};

// Seconds of real time the progress dialog shows before the first frame.
inline constexpr double START_DELAY = 0.4;

Routine ChangeGreenscreenForFramesCR(std::shared_ptr<Project> project, RuntimeGreenscreenSetup::FrameList frames,
                                     Hooks hooks);

// The key mask and the two pictures reused across a run. Released when the
// run ends, also when its routine is stopped half-way (the routine's frame
// is destroyed then, and this with it).
struct Scratch {
    RenderTexture alpha;
    Picture color;
    Picture composite;

    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { Release(); }
    void Release();
};

// Re-keys one frame with the reused pictures; false when it was skipped
// (not on the strip, or its colour picture is missing, which is logged).
// `beforeRewrite` hears of every frame whose pictures change.
bool RekeyFrame(const Project& project, const Project::FramePtr& frame, Scratch& scratch,
                const std::function<void(const Project::FramePtr&)>& beforeRewrite = {});

}  // namespace GreenscreenRekeying

}  // namespace cvx
