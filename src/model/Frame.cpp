/*
 * Connects a frame's record with its files: paths are built from the project id and the image or
 * sound id, and pictures, sounds and thumbnails are loaded and saved there. A thumbnail is looked
 * for in the cache, then in its file, and is otherwise made from the composite or colour picture.
 * Ids read from storage become file names, so reading a record checks them first.
 */
#include "model/Frame.h"

#include <cmath>
#include <system_error>

#include "model/AppSettings.h"
#include "model/FrameOperations.h"
#include "model/Project.h"
#include "model/SpriteExtensions.h"
#include "model/StoredIds.h"
#include "model/ThumbnailCache.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"
#include "platform/serialization/StoredWriter.h"

namespace cvx {

namespace {
constexpr int kThumbnailEdge = 256;
}

Frame::Frame(std::string projectId, std::string imageId)
    : m_imageId(std::move(imageId)), m_projectId(std::make_shared<const std::string>(std::move(projectId))) {}

// The path depends on the project id the frame holds at the time of the call; changing the id
// moves no files.
std::filesystem::path Frame::GetPathForFrameAsset(const std::string& name) const {
    return AppSettings::pathToProjects() / *m_projectId / name;
}

void Frame::SetSound(std::optional<std::string> assetId, float duration) {
    m_soundId = std::move(assetId);
    m_soundDuration = duration;
}

AudioClip Frame::LoadSound() const {
    if (!hasSound()) return {};
    const auto path = GetPathForFrameAsset(*m_soundId);
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Log::Error("File not found: " + path.string());
        return {};
    }
    AudioClip clip = DecodeWav(*bytes, "wav");
    if (!clip) Log::Error("Could not read the sound " + path.string());
    return clip;
}

Picture Frame::LoadColorImage(Picture toReplace) const {
    return FrameOperations::LoadTextureFromFile(GetPathForFrameAsset(colorImageFilename()), std::move(toReplace));
}

Picture Frame::LoadCompositeOrColorImage(Picture toReplace, bool /*includeMipMaps*/) const {
    const auto composite = GetPathForFrameAsset(compositeImageFilename());
    // With the error code overload, a failed check counts as no composite instead of throwing. The
    // file alone decides, not the background id.
    std::error_code ec;
    if (std::filesystem::exists(composite, ec))
        return FrameOperations::LoadTextureFromFile(composite, std::move(toReplace));
    return LoadColorImage(std::move(toReplace));
}

bool Frame::SaveColorImage(const Picture& image, std::string* error) const {
    return FrameOperations::SaveTextureToFile(image, GetPathForFrameAsset(colorImageFilename()), error);
}

bool Frame::SaveCompositeImage(const Picture& image, std::string* error) const {
    return FrameOperations::SaveTextureToFile(image, GetPathForFrameAsset(compositeImageFilename()), error);
}

bool Frame::DeleteCompositeImage(const Project& owner) const {
    // The composite's name comes from the image id alone, so frames with the same image id share
    // one file, and deleting it for one would take it from the others.
    if (owner.IsImageUsedByOtherFrame(this, m_imageId)) return false;
    std::error_code ec;
    // A file that was not there and one that could not be removed both give false.
    return std::filesystem::remove(GetPathForFrameAsset(compositeImageFilename()), ec);
}

Picture Frame::GenerateAndSaveThumbnail(const Picture& compositeImage) const {
    Picture thumb = FrameOperations::GenerateThumbnail(compositeImage, kThumbnailEdge);
    if (thumb && FrameOperations::SaveTextureToFile(thumb, GetPathForFrameAsset(thumbFilename())))
        ThumbnailCache::Instance().AddThumbnail(*m_projectId, m_imageId, SpriteExtensions::CreateSpriteQuickly(thumb));
    return thumb;
}

Picture Frame::LoadThumbnailExpensive(Picture toReplace) const {
    const auto thumbPath = GetPathForFrameAsset(thumbFilename());
    std::error_code ec;
    if (std::filesystem::exists(thumbPath, ec)) {
        Picture loaded = FrameOperations::LoadTextureFromFile(thumbPath, toReplace);
        if (loaded) return loaded;
        // A damaged thumbnail is made again from the picture.
    }
    Picture full = LoadCompositeOrColorImage();
    if (!full) return {};
    // Made and saved without the cache: this may run on a worker (the
    // projects list), and the caller caches what it wants.
    Picture thumb = FrameOperations::GenerateThumbnail(full, kThumbnailEdge);
    // The full picture was loaded only to make the thumbnail, so it is released here; nobody else
    // receives its handle.
    full.Destroy();
    // The result of saving is not needed: the thumbnail is returned either way, and if no file was
    // written the next call makes it again.
    if (thumb) FrameOperations::SaveTextureToFile(thumb, thumbPath);
    return thumb;
}

Sprite Frame::GetOrCreateThumbnailSprite(ThumbnailCache* cache) const {
    if (cache) {
        Sprite cached = cache->GetThumbnail(*m_projectId, m_imageId);
        // A cached sprite whose picture is gone counts as a miss, so the thumbnail is loaded again
        // and put back into the cache.
        if (cached && cached->texture) return cached;
    }
    Picture thumb = LoadThumbnailExpensive();
    if (!thumb) return {};
    Sprite sprite = SpriteExtensions::CreateSpriteQuickly(thumb);
    if (cache) cache->AddThumbnail(*m_projectId, m_imageId, sprite);
    return sprite;
}

namespace {
void DropUnsafeId(std::optional<std::string>& id, const char* what, const std::string& projectId) {
    // An empty id is left as it is, since `hasSound()` and `usesGreenscreen()` already treat it as
    // none. An unsafe one is cleared, and the frame itself is kept.
    if (!id || id->empty() || IsValidStoredId(*id)) return;
    Log::Warning(std::string("Ignoring an unsafe ") + what + " id in project " + projectId);
    id.reset();
}
}  // namespace

std::shared_ptr<Frame> Frame::Read(const RecordView& v, const std::string& projectIdForLog) {
    auto imageId = v.String("m_imageId");
    if (!imageId || !IsValidStoredId(*imageId)) {
        Log::Warning("Dropping a frame with an unsafe image id from project " + projectIdForLog);
        return nullptr;
    }
    // The project id is not part of the stored record, so it starts empty here. `setProjectId`
    // must be called before any file is used, or the paths would point straight into the projects
    // directory.
    auto f = std::make_shared<Frame>(std::string(), std::move(*imageId));
    f->m_soundId = v.String("m_soundId");
    DropUnsafeId(f->m_soundId, "sound", projectIdForLog);
    f->m_soundDuration = v.Float("m_soundDuration");
    // NaN needs the finite test, because comparing it with 0 is false and it would slip through;
    // -2 and infinity also become 0.
    if (!std::isfinite(f->m_soundDuration) || f->m_soundDuration < 0) f->m_soundDuration = 0;
    f->m_backgroundId = v.String("m_backgroundId");
    DropUnsafeId(f->m_backgroundId, "background", projectIdForLog);
    return f;
}

// The field names must stay the same as those in `Read`, or saved values would not be found again.
void Frame::Write(StoredWriter& w) const {
    w.BeginElementRecord("Frame");
    w.String("m_imageId", m_imageId);
    w.String("m_soundId", m_soundId);
    w.Float("m_soundDuration", m_soundDuration);
    w.String("m_backgroundId", m_backgroundId);
    w.End();
}

}  // namespace cvx
