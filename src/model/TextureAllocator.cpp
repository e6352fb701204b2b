/*
 * Hands out two kinds of image memory: pooled render targets that go back through Release, and
 * pictures held in _cache under a size-and-format key. Requests with equal keys share one picture,
 * so a borrower can count on its pixels only until the next such request.
 */
#include "model/TextureAllocator.h"

#include "platform/gpu/RenderTexturePool.h"

namespace cvx {

RenderTexture TextureAllocator::AllocateRenderTarget(int width, int height, RenderTextureFormat format,
                                                     FilterMode filterMode) {
    RenderTexture rt = RenderTexturePool::GetTemporary(width, height, format);
    rt->setFilterMode(filterMode);
    rt->setWrapMode(TextureWrapMode::Clamp);
    return rt;
}

void TextureAllocator::Release(const RenderTexture& rt) { RenderTexturePool::ReleaseTemporary(rt); }

Picture TextureAllocator::BorrowUntilNextCall(int width, int height, PixelFormat format) {
    std::string key = std::to_string(width) + "x" + std::to_string(height) + "x" + PixelFormatName(format);
    // operator[] inserts an empty handle for a new key, so a first request and a destroyed picture
    // both reach the creation step.
    Picture& stored = _cache[key];
    // A holder may have destroyed it against the rule; make it again rather
    // than hand out none.
    if (!stored) stored = CreatePicture(width, height, format, false);
    return stored;
}

void TextureAllocator::OnDestroy() {
    for (auto& [key, picture] : _cache) picture.Destroy();
    _cache.clear();
}

}  // namespace cvx
