#include "platform/ui/UiRuntime.h"

#include <cstddef>

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutRebuilder.h"

namespace cvx::UiRuntime {

namespace {
size_t g_rectTransforms = 0;
Engine::HookId g_layoutHook = 0;
}  // namespace

// Counting the rectangles ties the hook to the engine that holds them: an
// engine reset destroys them all, which removes the hook with them.
void RectTransformCreated() {
    if (g_rectTransforms++ == 0)
        g_layoutHook = Engine::Instance().AddHook(FrameStage::Layout, [] { LayoutRebuilder::RebuildDirtyLayouts(); });
}

void RectTransformDestroyed() {
    if (g_rectTransforms == 0 || --g_rectTransforms > 0) return;
    Engine::Instance().RemoveHook(g_layoutHook);
    g_layoutHook = 0;
    LayoutRebuilder::Clear();
}

}  // namespace cvx::UiRuntime
