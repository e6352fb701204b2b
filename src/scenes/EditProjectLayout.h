#pragma once
// The edit scene: the camera area shared by its editors, the aspect-ratio
// editor, the photos editor with its strip, clipboard and trash, the
// player and the speed dialog, and the navigator between the editors.
// Object paths (for scripts): "EditProject/AspectRatioEditor/Ratios/Ratio 16:9",
// ".../AspectRatioEditor/Forward", "EditProject/PhotosEditor/Recording/TakePicture",
// ".../PhotosEditor/StripPanel/Strip/Content/Cell N" (N counts cells made),
// ".../Strip/Content/Dragger/Grip", ".../PhotosEditor/ClipboardPanel",
// ".../PhotosEditor/TrashPanel", ".../PhotosEditor/TopBar/Speed" and so on;
// the sounds editor and the premiere name theirs in their own headers.
#include <memory>

#include "foundation/AnimationCurveHolder.h"
#include "platform/engine/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Toast.h"

namespace cvx::layouts {

void BuildEditProjectScene(Scene& scene);
// The edge auto-scroll speed the scene's strips share.
std::shared_ptr<const AnimationCurveHolder> EdgeScrollCurve();

// Undo and redo on an editor's top bar ("TopBar/Undo", "TopBar/Redo", the
// undo centred `x` from the bar's middle), dimmed through their own opacity
// group, and the toast under the bar ("Toast/Text") that names the step.
struct UndoControls {
    ImageButton* undo = nullptr;
    ImageButton* redo = nullptr;
    Toast* toast = nullptr;
};
UndoControls BuildUndoControls(GameObject& screen, GameObject& topBar, float x, float step = 120);

}  // namespace cvx::layouts
