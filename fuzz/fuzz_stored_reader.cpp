// Any text through the stored-record reader and the record loaders on top.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/AlphaDetectionSettings.h"
#include "model/Project.h"
#include "model/StatsData.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A function-local static runs its initializer once, so the log is silenced on the first input
    // and stays so for the inputs after it.
    static bool quiet = [] {
        cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Text that does not parse ends the run below, before any record loader sees it.
    auto doc = cvx::StoredDocument::Parse(std::string(text));
    if (!doc) return 0;
    auto root = doc->root();
    auto project = cvx::Project::Read(root);
    (void)project->Serialize();
    (void)cvx::StatsData::Read(root).CanShowGreenscreenHint();
    // The same loader runs on the root above and here on the nested record, when there is one.
    if (auto stats = root.Record("m_statsData")) (void)cvx::StatsData::Read(*stats).CanShowGreenscreenHint();
    (void)cvx::AlphaDetectionSettings::Read(root).preferredMinBrightness();
    return 0;
}
