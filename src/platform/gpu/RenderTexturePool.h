#pragma once
// The pool of temporary render targets. A pass takes a target, uses it and
// gives it back at once; the next request of the same size and format gets
// the same target again, so a running preview allocates no pixels. Targets
// nobody took back for a while are freed: at most MAX_FREE wait in the pool.
// Contents of a target taken from the pool are undefined.
#include <cstddef>

#include "platform/gpu/RenderTexture.h"

namespace cvx::RenderTexturePool {

inline constexpr size_t MAX_FREE = 8;

// A target of that size (sides at least 1) and format, point filtering and
// clamped edges.
RenderTexture GetTemporary(int width, int height, RenderTextureFormat format);
// Gives a temporary target back. None, a target already given back and one
// that did not come from the pool are ignored.
void ReleaseTemporary(const RenderTexture& target);

struct Stats {
    size_t created = 0;  // targets made since the last Clear
    size_t reused = 0;   // requests served from the pool
    size_t free = 0;     // waiting in the pool now
};
Stats stats();
// Destroys the targets waiting in the pool and resets the counts.
void Clear();

}  // namespace cvx::RenderTexturePool
