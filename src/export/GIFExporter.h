#pragma once
// Writes a project as an endlessly looping GIF into the cache ("temp.gif"),
// one frame per engine frame, the delay taken from the project's speed and
// every picture halved until it fits MAX_FRAME_SIZE on both sides.
#include <functional>
#include <memory>
#include <string>

#include "export/ExportProgress.h"
#include "model/Project.h"
#include "platform/engine/Component.h"
#include "platform/gif/GifEncoder.h"

namespace cvx {

class GIFExporter : public Component {
public:
    static constexpr int MAX_FRAME_SIZE = 512;
    using Callback = std::function<void(bool success, const std::string& path)>;

    // False, logging "Exporting already in progress!", while an export runs.
    bool ExportProject(std::shared_ptr<Project> p, Callback onActionDone);

    bool isBusy() const { return m_busy; }
    ExportProgress progress() const { return m_progress; }

    // 100 / fps hundredths of a second, halves to the even neighbour.
    static int FrameDelay(int fps);
    // How many halvings bring width x height within MAX_FRAME_SIZE.
    static int HalvingLevel(int width, int height);
    static std::filesystem::path ExportPath();

    // Benchmarks: the encoder's settings.
    void SetEncoderOptions(const GifEncoderOptions& options) { m_options = options; }

private:
    Routine ExportCR(std::shared_ptr<Project> p, Callback onActionDone);
    void Finish(bool success, const std::string& path, const Callback& onActionDone);

    bool m_busy = false;
    RoutineHandle exportingCR;
    ExportProgress m_progress;
    GifEncoderOptions m_options;
};

}  // namespace cvx
