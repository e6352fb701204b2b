// Playing a film of 120 frames of 3840x2160 at 12 frames per second on the
// real clock, pinned to 2 cores, through the project player as a screen
// uses it: full pictures decoded ahead on the worker pool, against the same
// player decoding each picture on the main thread when its frame comes up
// (what the player would do without the pool). The app frame loop runs at
// 60 Hz as the window's would; the worst main-thread frame and the frames
// never shown are the figures. Drawing the picture (the texture upload) is
// the renderer's and is left out of both.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "model/Project.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/core/WorkerPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/os/Paths.h"
#include "playback/ProjectPlayer.h"

namespace {

using namespace cvx;
using Clock = std::chrono::steady_clock;

constexpr int FRAMES = 120;
constexpr int FPS = 12;
constexpr int WIDTH = 3840, HEIGHT = 2160;

struct Result {
    int dropped = 0;
    double worstFrameMs = 0;
};

std::shared_ptr<Project> MakeFilm() {
    auto p = std::make_shared<Project>();
    p->setFps(FPS);
    Picture picture = CreatePicture(WIDTH, HEIGHT, PixelFormat::RGB24, false);
    for (int i = 0; i < FRAMES; ++i) {
        SyntheticStudio::Render(i, *picture);
        if (!p->InsertNewFrame(CameraFrame{picture, {}, {}}, -1)) {
            std::fprintf(stderr, "cannot store frame %d\n", i);
            return nullptr;
        }
    }
    return p;
}

Result Play(const std::shared_ptr<Project>& film, int decodeAhead) {
    Engine::Reset(std::make_shared<RealClock>());
    Engine& engine = Engine::Instance();
    auto* player = engine.activeScene().CreateGameObject("Player")->AddComponent<ProjectPlayer>();
    player->_decodeAhead = decodeAhead;
    player->_allowSound = false;
    engine.Step();
    bool finished = false;
    player->PlayComplete(film, [&] { finished = true; });
    std::set<int> shown;
    Result r;
    const auto tick = std::chrono::microseconds(1'000'000 / 60);
    auto next = Clock::now();
    while (!finished) {
        next += tick;
        std::this_thread::sleep_until(next);
        const auto start = Clock::now();
        engine.Step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        r.worstFrameMs = std::max(r.worstFrameMs, ms);
        shown.insert(player->shownFrame());
        // A slow frame moves the next tick on, as a blocked window loop would.
        if (Clock::now() > next) next = Clock::now();
    }
    shown.erase(-1);
    r.dropped = FRAMES - static_cast<int>(shown.size());
    Engine::Reset();
    return r;
}

}  // namespace

int main() {
    // Two cores: the main thread and one pool thread, before the pool starts.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    CPU_SET(1, &set);
    if (::sched_setaffinity(0, sizeof set, &set) != 0) std::fprintf(stderr, "could not pin to 2 cores\n");
    const auto dir = std::filesystem::temp_directory_path() / "clayvoxen-bench-playback";
    std::filesystem::remove_all(dir);
    Paths::SetDataDirOverride(dir);
    std::printf("pool threads: %zu\n", WorkerCount());
    const std::shared_ptr<Project> film = MakeFilm();
    if (!film) return 1;
    const Result ours = Play(film, 3);
    const Result peer = Play(film, 0);
    std::filesystem::remove_all(dir);
    std::printf("peer (decoding on the main thread): dropped %d, worst frame %.1f ms\n", peer.dropped,
                peer.worstFrameMs);
    std::printf("figure playback_4k_dropped %d\n", ours.dropped);
    std::printf("figure playback_4k_worst_frame_ms %.3f\n", ours.worstFrameMs);
    std::printf("figure playback_4k_dropped_main_thread %d\n", peer.dropped);
    std::printf("figure playback_4k_worst_frame_ms_main_thread %.3f\n", peer.worstFrameMs);
    return 0;
}
