#pragma once
// Projects made by the store for the export tests, an engine on a manual
// clock, and the gallery pointed into the test's own data directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "model/Project.h"
#include "platform/engine/Engine.h"
#include "platform/desktop/Gallery.h"
#include "platform/os/Paths.h"

namespace cvx::test {

struct SoundOn {
    int frame;
    int samples;
    float level = 0.5f;  // a square-ish tone at this amplitude
};

// Frames of w x h gradients (each its own colours), sounds where asked, saved
// by the store and listed.
inline std::shared_ptr<Project> MakeStoredProject(int frames, int w, int h, int fps,
                                                  std::optional<std::string> title = std::nullopt,
                                                  const std::vector<SoundOn>& sounds = {}) {
    auto p = std::make_shared<Project>();
    p->setFps(fps);
    p->setTitle(std::move(title));
    for (int i = 0; i < frames; ++i) {
        CameraFrame capture;
        capture.color = GradientPicture(w, h, i, false);
        EXPECT_TRUE(p->InsertNewFrame(capture, -1)) << "frame " << i;
    }
    for (const auto& s : sounds) {
        AudioClip clip = CreateAudioClip("rec", s.samples, 1, 44100);
        for (int k = 0; k < s.samples; ++k) clip->samples[static_cast<size_t>(k)] = (k / 50) % 2 ? s.level : -s.level;
        EXPECT_TRUE(p->SetSoundToFrame(s.frame, clip));
    }
    AppData::instance().SaveProject(p);
    return p;
}

// A data directory, the gallery inside it, and a fresh engine.
class ExportTest : public ::testing::Test {
protected:
    ExportTest() : clock(std::make_shared<ManualClock>()) {
        Engine::Reset(clock);
        Gallery::SetBaseDirsOverride(data.path() / "Videos", data.path() / "Pictures");
    }
    ~ExportTest() override {
        Gallery::ClearBaseDirsOverride();
        Engine::Reset();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        Engine::Instance().Step();
    }
    // Frames until `done` holds; the encoder works on its own thread meanwhile.
    bool RunUntil(const std::function<bool()>& done, double seconds = 120) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    template <class T>
    T* Add() {
        if (!holder) holder = Engine::Instance().activeScene().CreateGameObject("Exporters");
        return holder->AddComponent<T>();
    }

    TempDataDir data;
    std::shared_ptr<ManualClock> clock;
    GameObject* holder = nullptr;
};

inline std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace cvx::test
