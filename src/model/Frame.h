#pragma once
// One photo of a project, with an optional sound that starts when the frame
// is shown and an optional green-screen background. Files are named by ids
// and live in the owning project's directory.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/image/Picture.h"

namespace cvx {

class Project;
class ThumbnailCache;
class RecordView;
class StoredWriter;

class Frame {
public:
    static constexpr const char* THUMB_SUFFIX = "-t.jpg";
    static constexpr const char* COMPOSITE_SUFFIX = "-composite.jpg";

    Frame(std::string projectId, std::string imageId);

    const std::string& imageId() const { return m_imageId; }
    const std::optional<std::string>& soundId() const { return m_soundId; }
    float soundDuration() const { return m_soundDuration; }
    const std::optional<std::string>& backgroundId() const { return m_backgroundId; }
    void setBackgroundId(std::optional<std::string> id) { m_backgroundId = std::move(id); }
    const std::string& projectId() const { return *m_projectId; }
    void setProjectId(std::string id) { m_projectId = std::make_shared<const std::string>(std::move(id)); }
    // The frames of one project share one copy of its id.
    void setProjectId(std::shared_ptr<const std::string> id) { m_projectId = std::move(id); }

    bool hasSound() const { return m_soundId && !m_soundId->empty(); }
    bool usesGreenscreen() const { return m_backgroundId && !m_backgroundId->empty(); }
    std::string colorImageFilename() const { return m_imageId; }
    std::string compositeImageFilename() const { return m_imageId + COMPOSITE_SUFFIX; }
    std::string thumbFilename() const { return m_imageId + THUMB_SUFFIX; }
    std::filesystem::path GetPathForFrameAsset(const std::string& name) const;

    void SetSound(std::optional<std::string> assetId, float duration);

    // A missing file logs "File not found: " + path and gives none.
    AudioClip LoadSound() const;
    Picture LoadColorImage(Picture toReplace = {}) const;
    Picture LoadCompositeOrColorImage(Picture toReplace = {}, bool includeMipMaps = true) const;
    bool SaveColorImage(const Picture& image, std::string* error = nullptr) const;
    bool SaveCompositeImage(const Picture& image, std::string* error = nullptr) const;
    // Deletes the composite unless another frame of `owner` (strip or
    // clipboard) with the same image id still shows it; true when a
    // composite existed and was deleted.
    bool DeleteCompositeImage(const Project& owner) const;

    // Makes the thumbnail, saves it and, when saved, caches a sprite of it.
    // Returns the thumbnail; the caller owns it.
    Picture GenerateAndSaveThumbnail(const Picture& compositeImage) const;
    // The thumbnail file, made first when missing; none when the frame's
    // pictures are missing. Touches no cache, so workers may call it.
    Picture LoadThumbnailExpensive(Picture toReplace = {}) const;
    // The thumbnail sprite, through the cache when one is given. Without a
    // cache the caller owns the sprite and its picture.
    Sprite GetOrCreateThumbnailSprite(ThumbnailCache* cache) const;

    // Stored form. Read gives none for an unsafe image id; an unsafe sound
    // or background id counts as none, a non-finite or negative duration as 0.
    static std::shared_ptr<Frame> Read(const RecordView& v, const std::string& projectIdForLog);
    void Write(StoredWriter& w) const;

private:
    friend class Project;
    std::string m_imageId;
    std::optional<std::string> m_soundId;
    float m_soundDuration = 0;
    std::optional<std::string> m_backgroundId;
    std::shared_ptr<const std::string> m_projectId;  // not stored
};

}  // namespace cvx
