#pragma once
// The movie encoder service: builds an MP4 from pictures and a sound track,
// and saves finished movies and GIFs to the gallery, each as a job on a
// worker thread. Called from the main thread, which polls isDone once per
// frame; one job at a time.
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/MovieJob.h"

namespace cvx {

class MovieEncoder {
public:
    MovieEncoder();
    // Cancels a running movie job (a gallery copy is let finish) and waits
    // for the worker.
    ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    // Starts building a movie of the JPEG pictures in order, each shown for
    // 1 / fps s, with the sound file from time 0 when given. Returns at once:
    // true when the job started, false (logged) while another job runs.
    bool createVideo(std::vector<std::filesystem::path> imagePaths,
                     std::optional<std::filesystem::path> soundPath, int fps);

    // True when no job runs: the last one finished, failed or there was none.
    bool isDone() const;
    // Pictures of the running (or last) movie job encoded so far.
    int picturesEncoded() const { return m_picturesDone.load(std::memory_order_relaxed); }

    // After a movie job, the finished movie in the cache directory; after a
    // gallery save, the saved item. Empty when the job failed (the reason is
    // logged) and while a job runs.
    std::string getVideoPath() const;

    // Starts copying the file into the gallery under its own file name: a
    // movie to the videos folder, a GIF (isGif) to the pictures folder.
    // False (logged) while another job runs.
    bool saveVideoToGallery(const std::filesystem::path& videoPath, bool isGif);

    // The desktop needs no permission to write the gallery: returns whether
    // it is granted, which it is unless a test refused it.
    bool requestPermissionIfNecessary();

    // Tests: refuse (or grant again) the gallery permission; saves then fail.
    void SetPermissionGranted(bool granted);
    // Tests and benchmarks: thread counts of the movie jobs.
    void SetJobOptions(const MovieJobOptions& options);

    // Where finished movies are written (the cache directory's "movies").
    static std::filesystem::path OutputDirectory();

private:
    bool StartJob(const char* what, std::function<std::string()> job);

    mutable std::mutex m_mutex;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_permissionGranted{true};
    std::atomic<int> m_picturesDone{0};
    MovieJobOptions m_options;
    std::string m_resultPath;  // guarded by m_mutex
};

}  // namespace cvx
