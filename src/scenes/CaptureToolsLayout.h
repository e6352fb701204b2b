#pragma once
// The photos editor's capture tools: round buttons on the top bar (camera
// settings, onion skin depth, flip, loop, time-lapse and its interval) and
// the countdown ring of dots around the shutter.
#include "editing/CaptureTools.h"
#include "editing/PhotosEditor.h"
#include "imaging/CameraComposer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace cvx::layouts {

CaptureTools* BuildCaptureTools(GameObject& editorRoot, RectTransform& topBar, RectTransform& shutter,
                                PhotosEditor* editor, CameraComposer* composer);

}  // namespace cvx::layouts
