/*
 * Makes the stored composites and thumbnails of frames again from their colour pictures. The
 * routine passes the frames one by one to RekeyFrame with a shared Scratch, so the mask and
 * pictures of one frame serve the next. RekeyFrame either keys and composes the frame or, with the
 * greenscreen off, drops its composite; the hooks then tell the screen.
 */
#include "imaging/GreenscreenRekeying.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "imaging/FrameOperations.h"
#include "model/AppData.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "model/TextureAllocator.h"
#include "platform/os/Log.h"

namespace cvx::GreenscreenRekeying {

void Scratch::Release() {
    if (alpha) TextureAllocator::Release(alpha);
    // Cleared so that a second call, from the destructor after the routine's own, does not give
    // the mask back to the pool twice.
    alpha = {};
    color.Destroy();
    composite.Destroy();
}

bool RekeyFrame(const Project& project, const Project::FramePtr& frame, Scratch& scratch,
                const std::function<void(const Project::FramePtr&)>& beforeRewrite) {
    if (!frame) return false;
    if (project.FindFrame(frame) < 0) return false;  // deleted, cut or parked meanwhile
    Picture color = frame->LoadColorImage(scratch.color);
    if (!color) {
        Log::Warning("Cannot re-key frame " + frame->imageId() + ": its colour picture is missing");
        return false;
    }
    // Stored back because loading may have returned another picture than the one passed in;
    // Release must free the current one.
    scratch.color = color;
    if (frame->usesGreenscreen()) {
        FrameOperations::DetectAlpha(color, scratch.alpha, AppData::instance().alphaDetectionSettings());
        const Picture background = GreenscreenBackgroundProvider::instance().GetOrLoadBackgroundTexture(frame->backgroundId());
        Picture composite = FrameOperations::GenerateCompositeImage(color, scratch.alpha, background,
                                                                    {color->width(), color->height()},
                                                                    scratch.composite, true);
        if (!composite) {
            Log::Warning("Cannot re-key frame " + frame->imageId() + ": the composite could not be made");
            return false;
        }
        scratch.composite = composite;
        if (beforeRewrite) beforeRewrite(frame);
        frame->SaveCompositeImage(composite);
        frame->GenerateAndSaveThumbnail(composite);  // the cache keeps it
    } else if (std::error_code ec;
               std::filesystem::exists(frame->GetPathForFrameAsset(frame->compositeImageFilename()), ec) &&
               !project.IsImageUsedByOtherFrame(frame.get(), frame->imageId())) {
        // Reached only if a composite file exists and no other frame uses the same image.
        // Otherwise the files stay untouched and the result is still true.
        if (beforeRewrite) beforeRewrite(frame);
        frame->DeleteCompositeImage(project);
        frame->GenerateAndSaveThumbnail(color);
    }
    return true;
}

// The parameters are taken by value because the routine outlives the call and needs its own copies
// after each wait.
Routine ChangeGreenscreenForFramesCR(std::shared_ptr<Project> project, RuntimeGreenscreenSetup::FrameList frames,
                                     Hooks hooks) {
    if (!project || !frames) co_return;
    if (hooks.showProgress) hooks.showProgress();
    co_await RealSeconds(START_DELAY);
    Scratch scratch;
    for (const auto& frame : *frames) {
        RekeyFrame(*project, frame, scratch, hooks.beforeRewrite);
        co_await NextFrame();
    }
    scratch.Release();
    if (hooks.framesChanged && !frames->empty()) hooks.framesChanged(frames->front());
    co_await NextFrame();
    // The order of the tests matters: both emptiness checks come before back() and before
    // frameCount() − 1 is used as an index.
    if (!frames->empty() && frames->back() && !project->isEmpty() &&
        frames->back()->imageId() == project->GetFrame(project->frameCount() - 1)->imageId() &&
        hooks.newFrameBackground)
        hooks.newFrameBackground(frames->back()->backgroundId());
    if (hooks.hideProgress) hooks.hideProgress();
}

}  // namespace cvx::GreenscreenRekeying
