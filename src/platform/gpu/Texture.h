#pragma once
// What a pass can sample: a CPU picture, a render target or the live camera
// picture. A texture holds its picture or target by handle and the camera by
// a checked pointer, so one that outlives what it names reads as none.
#include <memory>

#include "platform/gpu/RenderTexture.h"
#include "platform/image/Picture.h"

namespace cvx {

class CameraTexture;

class Texture {
public:
    enum class Kind { None, CpuPicture, RenderTarget, Camera };

    Texture() = default;
    Texture(Picture image);                // NOLINT: a picture is a texture
    Texture(RenderTexture target);         // NOLINT: so is a render target
    Texture(const CameraTexture& camera);  // NOLINT: and the live camera

    Kind kind() const { return m_kind; }
    // The object named still exists (and a camera has delivered a picture).
    bool IsAlive() const { return pixels() != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    // 0 × 0 for none.
    int width() const;
    int height() const;
    // Pictures and the camera sample bilinearly; targets by their own setting.
    FilterMode filterMode() const;

    const Picture& picture() const { return m_picture; }
    const RenderTexture& renderTexture() const { return m_target; }
    // Null for another kind or a destroyed camera texture.
    const CameraTexture* camera() const;
    bool isCamera() const { return m_kind == Kind::Camera; }

    // The pixels to sample (RGB24, RGBA32 or R8, top row first); null for
    // none, a destroyed object or a camera without a picture yet.
    const PictureData* pixels() const;

    // Names the same object.
    friend bool operator==(const Texture& a, const Texture& b);

private:
    Kind m_kind = Kind::None;
    Picture m_picture;
    RenderTexture m_target;
    const CameraTexture* m_camera = nullptr;
    std::weak_ptr<const void> m_cameraLifetime;
};

}  // namespace cvx
