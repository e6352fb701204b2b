#pragma once
// Full-screen passes, the active render target and read-back.
//
// A pass runs a material's kernel over every pixel of a target, with the
// source bound as the material's "_MainTex". Kernels run on the calling
// thread and the worker pool; the call returns when the target is done.
#include <cstddef>

#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/image/Picture.h"

namespace cvx::Graphics {

// The id of "_MainTex".
int MainTexId();

// Runs `material` from `source` into `target`. Nothing happens for a
// destroyed target or a material without kernel.
void Blit(const Texture& source, const RenderTexture& target, Material& material);

// The target read-back reads from; none at start.
const RenderTexture& activeRenderTarget();
void SetActiveRenderTarget(RenderTexture target);

// Copies the area (x, y, width, height) of the active target, counted from
// its top-left corner, into `into` with its top-left corner at (destX,
// destY). Channels are converted to the picture's format: alpha is dropped
// for RGB24, a single channel is repeated into grey. The part of the area
// outside either picture is skipped. Writing marks the picture's mip levels
// stale; they are rebuilt on use or by Apply (the upload). False when there
// is no active target.
bool ReadPixels(PictureData& into, int x, int y, int width, int height, int destX, int destY);

// Threads a pass may use, the calling one included: 0 (the default) for the
// whole worker pool, 1 for the calling thread alone.
void SetPassThreadLimit(size_t threads);
size_t passThreadLimit();

// Runs body(firstRow, endRow) over bands covering [0, rows) within that
// limit (PassContext::ForBands).
template <class F>
void ForBands(int rows, F&& body) {
    PassContext::RunBands(rows, BandBody(body));
}

}  // namespace cvx::Graphics
