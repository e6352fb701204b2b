/*
 * Crops, keys and composites camera or still images by filling in the parameters of the shared
 * keying materials and running them with Blit. DetectAlpha writes a mask that
 * GenerateCompositeImage then takes as its alpha image, and the composite copies the key colour
 * from the detection material, so detection has to come first for the colour to fit the frame. The
 * materials are shared and keep their values between calls, so each operation sets what it depends
 * on just before its Blit. Temporary targets go back to TextureAllocator, while masks and pictures
 * stay with the caller.
 */
#include "imaging/FrameOperations.h"

#include "imaging/KeyingMaterials.h"
#include "model/TextureAllocator.h"
#include "platform/camera/CameraTexture.h"
#include "platform/gpu/Graphics.h"

namespace cvx::FrameOperations {

// Keeps the side that limits the crop and derives the other from the ratio, then rounds both down:
// 1920×1080 at 1:1 gives 1080×1080, then 1072×1072. Rounding can shift the ratio slightly, and a
// side under 16 becomes 0.
Int2 ComputeOutputResolution(Int2 cameraResolution, float requestedAspectRatio) {
    const float cameraRatio = cameraResolution.ratio();
    int32_t width, height;
    if (cameraRatio > requestedAspectRatio) {
        height = cameraResolution.y;
        width = static_cast<int32_t>(static_cast<float>(cameraResolution.y) * requestedAspectRatio);
    } else {
        width = cameraResolution.x;
        height = static_cast<int32_t>(static_cast<float>(cameraResolution.x) / requestedAspectRatio);
    }
    return {width / 16 * 16, height / 16 * 16};
}

// Half of what is left over goes on each side: 960×720 inside 1280×720 gives (0.125, 0, 0.75, 1).
Vec4 GetTextureStretchVectorForShader(Int2 desired, Int2 actual) {
    const float sx = static_cast<float>(desired.x) / static_cast<float>(actual.x);
    const float sy = static_cast<float>(desired.y) / static_cast<float>(actual.y);
    return {(1 - sx) / 2, (1 - sy) / 2, sx, sy};
}

void UpdateCompositionMaterialCameraTextureSetup(Material& material, bool verticalMirror, float rotationAngle,
                                                 Vec4 uvRect) {
    const float r = rotationAngle == 0 ? 0.0f : rotationAngle * 3.1415927f / 180.0f;
    material.SetVector(SamplerFixes, verticalMirror ? Vec4{1, -1, r, 0} : Vec4{0, 1, r, 0});
    material.SetVector(CamUVRect, uvRect);
}

void UpdateCompositionMaterialTextures(Material& mat, const RenderTexture& alpha, const Picture& background,
                                       float outputAspectForBackground) {
    mat.SetTexture(AlphaTex, alpha);
    mat.SetTexture(BackgroundTex, background);
    // Without a background the stretch keeps its earlier value, as there is no size to divide by.
    if (background) {
        const float b = static_cast<float>(background->width()) / static_cast<float>(background->height());
        const float o = outputAspectForBackground;
        // The two factors are the fractions of the background shown. A 16:9 output over a 4:3
        // background gives (1, 0.75), the full width and three quarters of the height.
        mat.SetVector(BackgroundStretch, o > b ? Vec4{1, b / o, 0, 0} : Vec4{o / b, 1, 0, 0});
    }
    const Material& detection = KeyingMaterials::AlphaDetection();
    if (detection.HasProperty(GreenscreenColor)) mat.SetColor(GreenscreenColor, detection.GetColor(GreenscreenColor));
}

void DetectAlpha(const Texture& colorImage, RenderTexture& reuseTexture, const AlphaDetectionSettings& settings) {
    // Returns before the mask is touched, so an earlier mask stays in place.
    if (!colorImage.pixels()) return;
    const int width = colorImage.width(), height = colorImage.height();
    // The post-process reads the raw mask while writing the final one, so the two need separate
    // targets.
    RenderTexture raw = TextureAllocator::AllocateRenderTarget(width, height, RenderTextureFormat::R8, FilterMode::Point);
    Material& detection = KeyingMaterials::AlphaDetection();
    detection.SetTexture(MainTex, colorImage);
    detection.SetColor(GreenscreenColor, settings.greenscreenColor);
    detection.SetFloat(HueTolerance, settings.hueTolerance);
    detection.SetFloat(MinBrightness, settings.preferredMinBrightness());
    Graphics::Blit(colorImage, raw, detection);

    if (reuseTexture && (reuseTexture->width() != width || reuseTexture->height() != height ||
                         reuseTexture->format() != RenderTextureFormat::R8)) {
        // Clearing the reference after the release makes the next step allocate, and keeps the
        // caller from holding a mask already given back.
        TextureAllocator::Release(reuseTexture);
        reuseTexture = {};
    }
    if (!reuseTexture)
        reuseTexture = TextureAllocator::AllocateRenderTarget(width, height, RenderTextureFormat::R8, FilterMode::Point);
    Graphics::Blit(raw, reuseTexture, KeyingMaterials::AlphaPostprocess());
    TextureAllocator::Release(raw);
}

Picture GenerateCompositeImage(const Texture& colorImage, const RenderTexture& alphaImage, const Picture& backgroundImage,
                               Int2 resolution, Picture reuseTexture, bool generateMipMaps) {
    RenderTexture target = TextureAllocator::AllocateRenderTarget(resolution.x, resolution.y, RenderTextureFormat::ARGB32,
                                                                  FilterMode::Bilinear);
    bool mirrored = false;
    float angle = 0;
    // Only a live camera brings mirroring and an angle; other images are composed as they are.
    if (const CameraTexture* camera = colorImage.camera()) {
        mirrored = camera->videoVerticallyMirrored();
        angle = static_cast<float>(camera->videoRotationAngle());
    }
    Material& composition = KeyingMaterials::FrameComposition();
    UpdateCompositionMaterialTextures(composition, alphaImage, backgroundImage,
                                      static_cast<float>(resolution.x) / static_cast<float>(resolution.y));
    const Vec4 crop = GetTextureStretchVectorForShader(resolution, {colorImage.width(), colorImage.height()});
    UpdateCompositionMaterialCameraTextureSetup(composition, mirrored, angle, crop);
    Graphics::Blit(colorImage, target, composition);

    // Only the size decides on reuse: a reused picture keeps its own format and mip setup, and
    // `generateMipMaps` counts only for a new one.
    if (!reuseTexture || reuseTexture->width() != resolution.x || reuseTexture->height() != resolution.y)
        reuseTexture = CreatePicture(resolution.x, resolution.y, PixelFormat::RGB24, generateMipMaps);
    // ReadPixels reads the active target, so ours is made active for the copy and the caller's put
    // back before ours is released.
    const RenderTexture previous = Graphics::activeRenderTarget();
    Graphics::SetActiveRenderTarget(target);
    Graphics::ReadPixels(*reuseTexture, 0, 0, target->width(), target->height(), 0, 0);
    reuseTexture->Apply();  // the upload: rebuilds the mip levels
    Graphics::SetActiveRenderTarget(previous);
    TextureAllocator::Release(target);
    return reuseTexture;
}

}  // namespace cvx::FrameOperations
