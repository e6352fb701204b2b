#pragma once
// The UI's place in the frame: while any RectTransform exists, the layout
// stage rebuilds the layouts marked dirty. (The event system adds its own
// input stage while it is enabled.)
namespace cvx::UiRuntime {

void RectTransformCreated();
void RectTransformDestroyed();

}  // namespace cvx::UiRuntime
