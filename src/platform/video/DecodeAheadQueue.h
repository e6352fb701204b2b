#pragma once
// Decodes the movie's pictures on worker threads, a bounded number ahead of
// the encoder, and hands them out in order.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/FfmpegSupport.h"

namespace cvx {

class DecodeAheadQueue {
public:
    // Starts `workers` threads (at least one) that keep at most `window`
    // decoded frames waiting.
    DecodeAheadQueue(std::vector<std::filesystem::path> paths, int movieWidth, int movieHeight,
                     int workers, int window);
    // Stops the workers and waits for them.
    ~DecodeAheadQueue();
    DecodeAheadQueue(const DecodeAheadQueue&) = delete;
    DecodeAheadQueue& operator=(const DecodeAheadQueue&) = delete;

    // The next picture's frame, waiting for it; null with `error` when that
    // picture failed or all were taken.
    ff::FramePtr Next(std::string* error);

private:
    struct Slot {
        ff::FramePtr frame;
        std::string error;
        bool ready = false;
    };
    void Work(int movieWidth, int movieHeight);

    std::vector<std::filesystem::path> m_paths;
    const size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Slot> m_slots;  // one per picture
    size_t m_nextToDecode = 0;
    size_t m_nextToHand = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

}  // namespace cvx
