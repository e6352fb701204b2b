/*
 * Gives CPU pictures, render targets and cameras one common interface for pixels, size and
 * filtering. The kind set at construction selects the source, and a source that has since gone
 * away yields null pixels and a size of 0.
 */
#include "platform/gpu/Texture.h"

#include "platform/camera/CameraTexture.h"

namespace cvx {

Texture::Texture(Picture image) : m_picture(std::move(image)) {
    if (m_picture) m_kind = Kind::CpuPicture;
}

Texture::Texture(RenderTexture target) : m_target(std::move(target)) {
    if (m_target) m_kind = Kind::RenderTarget;
}

// The camera is borrowed, not owned; the lifetime token tells later whether the pointer may still
// be used.
Texture::Texture(const CameraTexture& camera)
    : m_kind(Kind::Camera), m_camera(&camera), m_cameraLifetime(camera.lifetime()) {}

const CameraTexture* Texture::camera() const {
    // Checked before the raw pointer is handed out, as it would dangle once the camera is gone.
    if (m_kind != Kind::Camera || m_cameraLifetime.expired()) return nullptr;
    return m_camera;
}

const PictureData* Texture::pixels() const {
    switch (m_kind) {
        case Kind::None: return nullptr;
        case Kind::CpuPicture: return m_picture.get();
        // The handle reads as none after the target is destroyed, even though the kind stays
        // RenderTarget.
        case Kind::RenderTarget: return m_target ? &m_target->picture() : nullptr;
        case Kind::Camera: {
            const CameraTexture* c = camera();
            return c ? c->picture() : nullptr;
        }
    }
    return nullptr;
}

int Texture::width() const {
    if (const CameraTexture* c = camera()) return c->width();
    const PictureData* p = pixels();
    return p ? p->width() : 0;
}

int Texture::height() const {
    if (const CameraTexture* c = camera()) return c->height();
    const PictureData* p = pixels();
    return p ? p->height() : 0;
}

FilterMode Texture::filterMode() const {
    if (m_kind == Kind::RenderTarget && m_target) return m_target->filterMode();
    return FilterMode::Bilinear;
}

bool operator==(const Texture& a, const Texture& b) {
    if (a.m_kind != b.m_kind) return false;
    switch (a.m_kind) {
        case Texture::Kind::None: return true;
        case Texture::Kind::CpuPicture: return a.m_picture == b.m_picture;
        case Texture::Kind::RenderTarget: return a.m_target == b.m_target;
        // Compares addresses without following them, so it also works after a camera is gone.
        case Texture::Kind::Camera: return a.m_camera == b.m_camera;
    }
    return false;
}

}  // namespace cvx
