/*
 * Encodes a project's frames one after another in a coroutine, so the engine keeps running between
 * them. ExportProject admits one export at a time; ExportCR loads each picture, takes a smaller
 * level of it when it is too large, and hands it to the encoder. Every ending of the coroutine
 * goes through Finish, which frees the exporter and reports the result.
 */
#include "export/GIFExporter.h"

#include <cmath>
#include <cstring>
#include <system_error>

#include "model/AnalyticsManager.h"
#include "model/FrameAllocator.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace fs = std::filesystem;

// At 12 fps 100 / 12 = 8.33 gives 8, and at 8 fps 12.5 goes to the even 12. A speed of zero or
// less gives 0 instead of a division by zero.
int GIFExporter::FrameDelay(int fps) {
    if (fps <= 0) return 0;
    return static_cast<int>(std::lrint(100.0 / fps));  // the default rounding mode: halves to even
}

// A 1920 x 1080 picture becomes 960 x 540, then 480 x 270, so the level is 2. A side of exactly
// 512 is not halved.
int GIFExporter::HalvingLevel(int width, int height) {
    int level = 0;
    while (width > MAX_FRAME_SIZE || height > MAX_FRAME_SIZE) {
        width /= 2;
        height /= 2;
        ++level;
    }
    return level;
}

fs::path GIFExporter::ExportPath() { return Paths::CacheDir() / "temp.gif"; }

bool GIFExporter::ExportProject(std::shared_ptr<Project> p, Callback onActionDone) {
    if (m_busy) {
        Log::Error("Exporting already in progress!");
        return false;
    }
    if (!p) return false;
    // Set before the coroutine starts: it can reach Finish before StartCoroutine returns, and
    // setting the flag afterwards would leave the exporter busy for good.
    m_busy = true;
    exportingCR = StartCoroutine(ExportCR(std::move(p), std::move(onActionDone)));
    return true;
}

void GIFExporter::Finish(bool success, const std::string& path, const Callback& onActionDone) {
    // Busy and progress are cleared before the callback, so the callback may start the next export
    // at once.
    m_busy = false;
    m_progress = {};
    if (onActionDone) onActionDone(success, success ? path : std::string());
}

Routine GIFExporter::ExportCR(std::shared_ptr<Project> p, Callback onActionDone) {
    const fs::path path = ExportPath();
    Log::Info("Temp export path: " + path.string());
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    GifEncoder gif(m_options);
    if (auto opened = gif.Open(path); !opened) {
        Log::Error("GIF export failed: " + opened.error());
        Finish(false, {}, onActionDone);
        co_return;
    }
    const int delay = FrameDelay(p->fps());
    const auto frames = p->frames();
    m_progress = {"frames", 0, static_cast<int>(frames.size())};
    FrameAllocator allocator;
    Picture reduced;  // the halved picture handed to the encoder, reused
    for (size_t i = 0; i < frames.size(); ++i) {
        allocator.SetImage(frames[i]->LoadCompositeOrColorImage(allocator.image()));
        Picture picture = allocator.image();
        if (!picture) {
            Log::Error("GIF export failed: the picture of frame " + std::to_string(i) + " cannot be loaded");
            // The encoder and the pictures are let go before Finish, since its callback may start
            // a new export that writes to the same path.
            gif.Abandon();
            allocator.Free();
            Finish(false, {}, onActionDone);
            co_return;
        }
        const int level = HalvingLevel(picture->width(), picture->height());
        GifResult added = GifResult::Ok();
        if (level == 0) {
            added = gif.AddFrame(*picture, delay);
        } else {
            const int w = picture->LevelWidth(level), h = picture->LevelHeight(level);
            const uint8_t* pixels = picture->Level(level, true);
            // Kept from frame to frame and made anew only when the size or format changes. The
            // copy below takes the whole level, so the target has to match it in all three.
            if (!reduced || reduced->width() != w || reduced->height() != h || reduced->format() != picture->format())
                reduced = CreatePicture(w, h, picture->format(), false);
            std::memcpy(reduced->pixels(), pixels, picture->LevelByteSize(level));
            added = gif.AddFrame(*reduced, delay);
        }
        if (!added) {
            Log::Error("GIF export failed at frame " + std::to_string(i) + ": " + added.error());
            gif.Abandon();
            allocator.Free();
            Finish(false, {}, onActionDone);
            co_return;
        }
        m_progress.done = static_cast<int>(i + 1);
        co_await NextFrame();
    }
    allocator.Free();
    // Finishing writes the trailer and moves the file into place: a failure
    // there is a failed export, and nothing is left at the path.
    if (auto finished = gif.Finish(); !finished) {
        Log::Error("GIF export failed: " + finished.error());
        fs::remove(path, ec);
        Finish(false, {}, onActionDone);
        co_return;
    }
    Finish(true, path.string(), onActionDone);
    AnalyticsManager::SendSimpleEvent("gifExported");
}

}  // namespace cvx
