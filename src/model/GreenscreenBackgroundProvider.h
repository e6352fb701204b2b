#pragma once
// The catalogue of green-screen backgrounds, one for the whole app: the
// built-in backgrounds from the assets plus the custom ones of the project
// last refreshed, their descriptors, thumbnails and full pictures (through a
// two-picture cache).
//
// It comes with the start-up objects, configured by its template: the
// template sets `_backgroundsList` before the component wakes. One made on
// demand through instance() has no list and knows no built-in background.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Singleton.h"
#include "model/BackgroundImageDef.h"
#include "model/BackgroundsCache.h"
#include "model/BackgroundsList.h"
#include "platform/gpu/Material.h"
#include "platform/image/Picture.h"

namespace cvx {

class Project;

class GreenscreenBackgroundProvider : public Singleton<GreenscreenBackgroundProvider> {
public:
    GreenscreenBackgroundProvider();

    // Configured part: the built-in list, root folder relative to the assets.
    BackgroundsList _backgroundsList;
    // Configured parts: the material templates of the image operations
    // (the start-up template sets them from the keying kernels). Awake makes
    // a private copy of each; the image operations run those copies.
    std::shared_ptr<Material> _compositionMaterial;
    std::shared_ptr<Material> _alphaDetectionMaterial;
    std::shared_ptr<Material> _alphaPostprocessMaterial;

    // The private copies; none for a template that was not configured (a
    // provider made on demand) or before Awake.
    const std::shared_ptr<Material>& GetFrameCompositionMaterial() const { return _frameCompositionMaterialInstance; }
    const std::shared_ptr<Material>& GetAlphaDetectionMaterial() const { return _alphaDetectionMaterialInstance; }
    const std::shared_ptr<Material>& GetAlphaPostprocessMaterial() const { return _alphaPostprocessMaterialInstance; }

    // The built-in descriptors in configured order, root folders resolved.
    const std::vector<BackgroundImageDef>& backgrounds() const { return m_builtInBackgrounds; }

    // Afterwards the catalogue knows exactly the built-in backgrounds and
    // this project's own. A custom id equal to a built-in one is ignored
    // (logged): the built-in background keeps its id. Cached pictures stay.
    void RefreshProjectSpecificBackgrounds(const Project& project);

    // The descriptor; none, logged, for an id the catalogue does not know.
    std::optional<BackgroundImageDef> GetBackgroundDef(const std::string& uniqueId) const;
    // A new picture of the thumbnail, which the caller owns; none for an id
    // the catalogue does not know or a file that does not load.
    Picture LoadBackgroundThumb(const std::string& backgroundId) const;
    // The full picture, owned by the cache: use it, do not destroy it, and
    // hold it by its handle, which reads as empty once the cache evicts it.
    // None, without a log line and without touching the cache, for a null or
    // empty id or one the catalogue does not know.
    Picture GetOrLoadBackgroundTexture(const std::optional<std::string>& backgroundId);

    // What the cache holds (tests, diagnostics).
    const BackgroundsCache& backgroundsCache() const { return _backgroundsCache; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RebuildCatalogue(const std::vector<BackgroundImageDef>& custom);

    std::vector<BackgroundImageDef> m_builtInBackgrounds;
    std::unordered_map<std::string, BackgroundImageDef> _backgroundsDict;
    BackgroundsCache _backgroundsCache;
    std::shared_ptr<Material> _frameCompositionMaterialInstance;
    std::shared_ptr<Material> _alphaDetectionMaterialInstance;
    std::shared_ptr<Material> _alphaPostprocessMaterialInstance;
};

}  // namespace cvx
