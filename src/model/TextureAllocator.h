#pragma once
// Texture memory: temporary render targets from the platform's pool, and a
// keyed store of CPU pictures that are reused instead of made anew.
#include <string>
#include <unordered_map>

#include "foundation/Singleton.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/image/Picture.h"

namespace cvx {

class TextureAllocator : public Singleton<TextureAllocator> {
public:
    // A temporary target of that size and format from the pool, without
    // depth, filtering set to `filterMode` and edges clamped. Give it back
    // with Release as soon as the pass is done.
    static RenderTexture AllocateRenderTarget(int width, int height, RenderTextureFormat format, FilterMode filterMode);
    // Gives a temporary target back to the pool; none is ignored.
    static void Release(const RenderTexture& rt);

    // The stored picture for "{width}x{height}x{format}", made without mip
    // chain on first request and kept for the app's lifetime. The caller
    // must not destroy it; the next caller with the same key gets the same
    // picture.
    Picture BorrowUntilNextCall(int width, int height, PixelFormat format);

protected:
    void OnDestroy() override;

private:
    std::unordered_map<std::string, Picture> _cache;
};

}  // namespace cvx
