/*
 * Runs movie exports and gallery saves as coroutines around the one MobileMovieExporter service.
 * ExportProject prepares a sound track and picture files in a temporary directory and starts the
 * encoder; SaveToGallery renames a finished file and starts the save. Both then hand over to
 * WaitForDoneCR, which polls the service, deletes the input and reports the result. `m_busy` is
 * held from the start of a job until WaitForDoneCR or Fail clears it, just before the callback
 * runs.
 */
#include "export/VideoExporter.h"

#include <system_error>
#include <unordered_set>
#include <vector>

#include "export/MobileMovieExporter.h"
#include "model/AnalyticsManager.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace fs = std::filesystem;

fs::path VideoExporter::GetTempDirectory(const Project& p) { return Paths::CacheDir() / p.id(); }

// During encoding the stored count stays at 0 and the live one is read from the encoder; in other
// stages the stored values are returned as they are.
ExportProgress VideoExporter::progress() const {
    ExportProgress now = m_progress;
    if (now.stage == "encoding") now.done = MobileMovieExporter::PicturesEncoded();
    return now;
}

// The state is cleared before the callback, so the callback finds the exporter free and may start
// another job.
void VideoExporter::Fail(const std::string& message, const Callback& onActionDone) {
    Log::Error(message);
    m_busy = false;
    m_progress = {};
    if (onActionDone)
        onActionDone(ExportResult::Failed(std::string(ExportTerms::EXPORT_INTERNAL_ERROR), message));
}

void VideoExporter::ExportProject(std::shared_ptr<Project> p, Callback onActionDone) {
    if (m_busy) {
        // Answered directly and not through Fail, which would clear the flag and progress of the
        // job still running.
        if (onActionDone) onActionDone(ExportResult::Failed(std::string(ExportTerms::EXPORT_FAIL_INPROGRESS), std::nullopt));
        return;
    }
    if (!p) {
        Fail("No project to export", onActionDone);
        return;
    }
    m_busy = true;
    _exportingCR = StartCoroutine(ExportProjectCR(std::move(p), std::move(onActionDone)));
}

Routine VideoExporter::ExportProjectCR(std::shared_ptr<Project> p, Callback onActionDone) {
    const fs::path dir = GetTempDirectory(*p);
    std::error_code ec;
    // Pictures and tracks left by an earlier export of the same project are removed first.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) {
        Fail("Cannot create the export directory " + dir.string() + ": " + ec.message(), onActionDone);
        co_return;
    }
    Log::Info("Will export to temp directory: " + dir.string());

    std::optional<std::string> soundPath;
    // A project without sound leaves `soundPath` empty, and the encoder is started without a
    // track.
    if (p->hasAnySound()) {
        std::string error;
        AudioClip track = CombineAudio(*p, &error);
        if (!track) {
            Fail("Cannot build the sound track: " + error, onActionDone);
            co_return;
        }
        auto bytes = EncodeWav(*track);
        // The samples are no longer needed once encoded, so the clip is released before the file
        // is written and on the failure path as well.
        track.Destroy();
        const fs::path path = dir / (NewGuid() + ".wav");
        if (!bytes || !WriteFileAtomic(path, *bytes, &error)) {
            Fail("Cannot write the sound track " + path.string() + ": " + (bytes ? error : "not encodable"),
                 onActionDone);
            co_return;
        }
        soundPath = path.string();
        Log::Info("Combined audio path: " + path.string());
    }
    // Lets the engine run a frame after the sound mix, which is done in one go.
    co_await NextFrame();

    // The stored pictures are JPEG files at the app's quality already, so
    // they are copied as they are: no decode and re-encode, no generation
    // loss. Frames that share an image id share one file.
    const auto frames = p->frames();
    m_progress = {"pictures", 0, static_cast<int>(frames.size())};
    std::vector<std::string> list;
    list.reserve(frames.size());
    std::unordered_set<std::string> written;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        const fs::path target = dir / frame->compositeImageFilename();
        // Only the first frame with a given file name copies it, but each frame adds a path to the
        // list. Frames using a.jpg, a.jpg, b.jpg give two copies and three list entries, so the
        // repeated picture keeps its time in the movie.
        if (written.insert(frame->compositeImageFilename()).second) {
            fs::path source = frame->GetPathForFrameAsset(frame->compositeImageFilename());
            // Without a composite, the colour picture is copied under the composite's name, so the
            // list needs no special case. copy_file resets `ec`, so the failed lookup is not taken
            // for a copy error.
            if (!fs::is_regular_file(source, ec)) source = frame->GetPathForFrameAsset(frame->colorImageFilename());
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                Fail("Cannot prepare the picture of frame " + std::to_string(i) + " (" + source.string() +
                         "): " + ec.message(),
                     onActionDone);
                co_return;
            }
        }
        list.push_back(target.string());
        m_progress.done = static_cast<int>(i + 1);
        // Yields after frames 0, 5, 10 and so on, which keeps the app responsive and lets the
        // progress count be shown.
        if (i % 5 == 0) co_await NextFrame();
    }
    if (list.empty()) {
        Fail("The project has no frames to export", onActionDone);
        co_return;
    }
    if (!MobileMovieExporter::CreateVideo(list, static_cast<int>(list.size()), soundPath, p->fps())) {
        Fail("The movie encoder is busy", onActionDone);
        co_return;
    }
    m_progress = {"encoding", 0, static_cast<int>(list.size())};
    // The directory is passed on and not deleted here, because the encoder still has to read the
    // pictures and the track from it.
    co_await WaitForDoneCR(dir, std::move(onActionDone));
}

// Both arguments are taken by value: the coroutine outlives the call that started it, and
// references to the caller's variables would dangle.
Routine VideoExporter::WaitForDoneCR(fs::path fileOrDirToClean, Callback callbackOnDone) {
    co_await NextFrame();
    while (!MobileMovieExporter::IsDone()) co_await NextFrame();
    const std::string path = MobileMovieExporter::GetVideoPath();
    Log::Info("Video export done, path: '" + path + "'");
    // Cleaning waits until the service is done with its input. The flag is cleared before the
    // callback, so a finished movie can be passed to SaveToGallery from inside it.
    Clean(fileOrDirToClean);
    m_busy = false;
    m_progress = {};
    if (callbackOnDone) {
        ExportResult result = ExportResult::Produced(path);
        // An empty path from the service means that nothing was produced, so the result is turned
        // into a failure.
        if (path.empty()) {
            result.errorTermId = ExportTerms::EXPORT_INTERNAL_ERROR;
            result.exception = ExportError{"Video file not found at path: '" + path + "'"};
        }
        callbackOnDone(result);
    }
    AnalyticsManager::SendSimpleEvent("videoExported");
}

// Consumes the file at `videoPath`: it is renamed to the gallery name and deleted from the cache
// when the service is done, so the caller must not use the old path afterwards.
void VideoExporter::SaveToGallery(std::shared_ptr<Project> project, const std::string& videoPath, bool isGif,
                                  Callback onActionDone) {
    if (m_busy) {
        if (onActionDone) onActionDone(ExportResult::Failed(std::string(ExportTerms::EXPORT_FAIL_INPROGRESS), std::nullopt));
        return;
    }
    if (!project) {
        Fail("No project to name the file after", onActionDone);
        return;
    }
    const std::string name = GenerateFilename(*project);
    std::error_code ec;
    const fs::path source = videoPath;
    if (videoPath.empty() || !fs::is_regular_file(source, ec)) {
        Fail("Video file not found at path: '" + videoPath + "'", onActionDone);
        return;
    }
    // The directory and extension are kept. With the title "My Film!", x.mp4 becomes "My Film.mp4"
    // beside it, since the exclamation mark is dropped from the name.
    const fs::path target = source.parent_path() / (name + source.extension().string());
    Log::Info("Renaming file from " + videoPath + " to " + target.string());
    // The rename stays inside the cache; the gallery itself never loses a
    // file, and a title that names the file already moves nothing.
    if (target != source) {
        fs::rename(source, target, ec);
        if (ec) {
            Fail("Cannot rename " + videoPath + " to " + target.string() + ": " + ec.message(), onActionDone);
            return;
        }
    }
    m_busy = true;
    if (!MobileMovieExporter::SaveVideoToGallery(name, target.string(), isGif)) {
        Fail("The movie encoder is busy", onActionDone);
        return;
    }
    // A gallery save has no count of pictures, so done and total stay at 0.
    m_progress = {"gallery", 0, 0};
    _exportingCR = StartCoroutine(WaitForDoneCR(target, std::move(onActionDone)));
}

// Takes the export directory after a movie and the single renamed file after a gallery save. A
// path that is already gone is no error, and other failures are only logged.
void VideoExporter::Clean(const fs::path& fileOrDir) {
    std::error_code ec;
    if (fs::is_directory(fileOrDir, ec))
        fs::remove_all(fileOrDir, ec);
    else
        fs::remove(fileOrDir, ec);
    if (ec) Log::Error("Cannot clean " + fileOrDir.string() + ": " + ec.message());
}

}  // namespace cvx
