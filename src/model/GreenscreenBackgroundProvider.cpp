/*
 * Keeps the catalogue that maps background ids to descriptors and loads pictures through it. Awake
 * resolves the configured list into m_builtInBackgrounds, which stays the fixed base; each project
 * refresh builds the catalogue anew from that base plus the project's own definitions. Thumbnails
 * are loaded afresh on each call, while full pictures come from a cache that resolves ids through
 * the same catalogue.
 */
#include "model/GreenscreenBackgroundProvider.h"

#include "model/Project.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

// The cache's lookup captures this provider, so it sees the catalogue as it stands at the time of
// the call, including after a refresh.
GreenscreenBackgroundProvider::GreenscreenBackgroundProvider()
    : _backgroundsCache([this](const std::string& id) { return GetBackgroundDef(id); }) {}

void GreenscreenBackgroundProvider::Awake() {
    // A duplicate also builds its catalogue; it is removed at the end of the
    // frame and the first one serves.
    Singleton<GreenscreenBackgroundProvider>::Awake();
    const std::string root = (Paths::AssetsDir() / _backgroundsList._rootFolder).string();
    m_builtInBackgrounds.clear();
    // Each descriptor is a copy, so the configured list keeps its relative folder and only the
    // copy gets the resolved one.
    for (BackgroundImageDef def : _backgroundsList._backgrounds) {
        def.isProjectSpecific = false;
        def.rootFolder = root;
        m_builtInBackgrounds.push_back(std::move(def));
    }
    const auto copy = [](const std::shared_ptr<Material>& t) {
        return t ? std::make_shared<Material>(*t) : std::shared_ptr<Material>();
    };
    _frameCompositionMaterialInstance = copy(_compositionMaterial);
    _alphaDetectionMaterialInstance = copy(_alphaDetectionMaterial);
    _alphaPostprocessMaterialInstance = copy(_alphaPostprocessMaterial);
    // With no custom backgrounds, the built-in ones can be looked up before any project is
    // refreshed.
    RebuildCatalogue({});
}

void GreenscreenBackgroundProvider::OnDestroy() { _backgroundsCache.Clear(); }

void GreenscreenBackgroundProvider::RebuildCatalogue(const std::vector<BackgroundImageDef>& custom) {
    // Always from the built-in list itself, so nothing a project brought in
    // before can linger or stand in for a built-in background.
    std::unordered_map<std::string, BackgroundImageDef> dict;
    for (const BackgroundImageDef& def : m_builtInBackgrounds) dict.insert_or_assign(def.uniqueId, def);
    for (const BackgroundImageDef& def : custom) {
        auto it = dict.find(def.uniqueId);
        // Only an entry marked project-specific may be replaced, so when two such custom
        // definitions share an id, the later one wins.
        if (it != dict.end() && !it->second.isProjectSpecific) {
            Log::Warning("Ignoring custom background " + def.uniqueId + ": a built-in background has that id");
            continue;
        }
        dict.insert_or_assign(def.uniqueId, def);
    }
    // The new catalogue replaces the old one only once it is complete, which also drops the custom
    // backgrounds of the previous project.
    _backgroundsDict = std::move(dict);
}

void GreenscreenBackgroundProvider::RefreshProjectSpecificBackgrounds(const Project& project) {
    RebuildCatalogue(project.LoadBackgroundImageDefs());
}

std::optional<BackgroundImageDef> GreenscreenBackgroundProvider::GetBackgroundDef(const std::string& uniqueId) const {
    auto it = _backgroundsDict.find(uniqueId);
    if (it == _backgroundsDict.end()) {
        Log::Error("Missing background definition for id " + uniqueId);
        return std::nullopt;
    }
    return it->second;
}

Picture GreenscreenBackgroundProvider::LoadBackgroundThumb(const std::string& backgroundId) const {
    const auto def = GetBackgroundDef(backgroundId);
    if (!def) return {};
    return BackgroundImageDef::LoadTexture(def->thumbPath());
}

Picture GreenscreenBackgroundProvider::GetOrLoadBackgroundTexture(const std::optional<std::string>& backgroundId) {
    // Looks in the dictionary directly because GetBackgroundDef would log an error for an unknown
    // id. The check also keeps a picture still in the cache from being returned once its id has
    // left the catalogue.
    if (!backgroundId || backgroundId->empty() || !_backgroundsDict.contains(*backgroundId)) return {};
    return _backgroundsCache.GetOrLoad(*backgroundId);
}

}  // namespace cvx
