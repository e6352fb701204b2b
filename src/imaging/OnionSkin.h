#pragma once
// The onion skin over the live picture: the frames before the one about to
// be shot, nearest strongest, and optionally the frame after it when a
// photo goes in between two frames. The skin's frames are merged once,
// whenever the strip or the setting changes, into one picture that the
// preview draws like the single previous frame, so a deeper skin costs the
// live preview nothing.
#include <memory>
#include <vector>

#include "model/Frame.h"
#include "platform/image/Picture.h"

namespace cvx::OnionSkin {

inline constexpr int MAX_DEPTH = 5;
// The frame just before the new one: the classic onion skin.
inline constexpr float NEAREST_OPACITY = 0.25f;
// Each earlier frame shows at this share of the one after it.
inline constexpr float FALLOFF = 0.6f;
// The frame after the insertion point, fainter than any earlier one of depth 1.
inline constexpr float NEXT_OPACITY = 0.15f;

struct Layer {
    std::shared_ptr<Frame> frame;
    float opacity = 0;
    bool isNext = false;  // the frame after the insertion point
};

// Opacity of the k-th earlier frame (1 = the one just before).
float EarlierOpacity(int k);

// The layers for a photo that goes in at `insertIndex` of `strip`
// (strip.size() = after the last frame): up to `depth` earlier frames
// (clamped to 0..MAX_DEPTH) and, with `withNext` and a frame at
// `insertIndex`, that one. Farthest first, the order they are stacked in.
std::vector<Layer> Layers(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex, int depth,
                          bool withNext);

struct Source {
    const PictureData* picture = nullptr;  // RGB24 or RGBA32; none is skipped
    float opacity = 0;
};

// Stacks `farToNear` at their opacities into one RGBA picture of
// width × height (each source stretched over it), so that drawing the
// result over any picture looks like drawing the sources one by one.
// `into` is reinitialised and reused.
void Merge(const std::vector<Source>& farToNear, int width, int height, Picture& into);

}  // namespace cvx::OnionSkin
