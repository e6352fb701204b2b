/*
 * Runs movie builds and gallery saves one at a time on a worker thread and keeps the path each one
 * yields. createVideo and saveVideoToGallery wrap their work in a function that returns a path,
 * empty for failure, and hand it to StartJob. The worker stores that path under m_mutex and then
 * clears m_running, the flag that isDone polls and getVideoPath checks first.
 */
#include "platform/video/MovieEncoder.h"

#include <functional>
#include <system_error>

#include "platform/desktop/Gallery.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

MovieEncoder::MovieEncoder() = default;

MovieEncoder::~MovieEncoder() {
    // Set before the join, or the join would wait for the whole movie to be built. The worker uses
    // this object's members, so it must end before they are destroyed.
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

std::filesystem::path MovieEncoder::OutputDirectory() { return Paths::CacheDir() / "movies"; }

bool MovieEncoder::isDone() const { return !m_running.load(std::memory_order_acquire); }

std::string MovieEncoder::getVideoPath() const {
    if (!isDone()) return {};
    std::lock_guard lock(m_mutex);
    return m_resultPath;
}

bool MovieEncoder::requestPermissionIfNecessary() { return m_permissionGranted.load(); }

void MovieEncoder::SetPermissionGranted(bool granted) { m_permissionGranted = granted; }

void MovieEncoder::SetJobOptions(const MovieJobOptions& options) {
    std::lock_guard lock(m_mutex);
    m_options = options;
}

bool MovieEncoder::StartJob(const char* what, std::function<std::string()> job) {
    if (m_running.load(std::memory_order_acquire)) {
        Log::Error(std::string("MovieEncoder: ") + what + " refused, another job is running");
        return false;
    }
    if (m_worker.joinable()) m_worker.join();  // the last job has ended; reap its thread
    {
        std::lock_guard lock(m_mutex);
        m_resultPath.clear();
    }
    m_cancel = false;
    // Set before the thread exists, so that isDone already reads false when StartJob returns.
    m_running.store(true, std::memory_order_release);
    m_worker = std::thread([this, job = std::move(job)] {
        std::string path = job();
        {
            std::lock_guard lock(m_mutex);
            m_resultPath = std::move(path);
        }
        // Comes last, with release order: a caller whose acquire load sees false also sees the
        // path stored above.
        m_running.store(false, std::memory_order_release);
    });
    return true;
}

bool MovieEncoder::createVideo(std::vector<std::filesystem::path> imagePaths,
                               std::optional<std::filesystem::path> soundPath, int fps) {
    MovieRequest request{std::move(imagePaths), std::move(soundPath), fps};
    MovieJobOptions options;
    {
        // The job gets its own copy, so a SetJobOptions call during a build only affects later
        // ones.
        std::lock_guard lock(m_mutex);
        options = m_options;
    }
    return StartJob("createVideo", [this, request = std::move(request), options]() -> std::string {
        const std::filesystem::path dir = OutputDirectory();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            Log::Error("MovieEncoder: cannot create " + dir.string() + ": " + ec.message());
            return {};
        }
        const std::filesystem::path output = dir / ("movie-" + NewGuid() + ".mp4");
        std::string error;
        if (!BuildMovie(request, output, m_cancel, &error, options, &m_picturesDone)) {
            // BuildMovie returns false both for a cancel and for a failure; the flag tells which
            // one to log.
            if (m_cancel) Log::Info("MovieEncoder: movie cancelled");
            else Log::Error("MovieEncoder: movie failed: " + error);
            return {};
        }
        return output.string();
    });
}

bool MovieEncoder::saveVideoToGallery(const std::filesystem::path& videoPath, bool isGif) {
    if (!m_permissionGranted.load()) {
        // Still a job, so that isDone and getVideoPath read as after a failure.
        return StartJob("saveVideoToGallery", [] {
            Log::Error("MovieEncoder: no permission to write the gallery");
            return std::string();
        });
    }
    return StartJob("saveVideoToGallery", [videoPath, isGif]() -> std::string {
        const GalleryKind kind = isGif ? GalleryKind::Picture : GalleryKind::Movie;
        return Gallery::Save(videoPath, videoPath.filename().string(), kind).string();
    });
}

}  // namespace cvx
