/*
 * Prints the stored projects either as one JSON array or as one text line each. Both forms walk
 * the same list backwards, because it is kept oldest first. The data directory is checked before
 * the list is loaded, so an unreadable library ends with 2 instead of looking like an empty one.
 */
#include "app/ListCommand.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/DataDirCheck.h"
#include "model/AppData.h"
#include "platform/os/Clock.h"

namespace cvx {

int RunListCommand(const std::vector<std::string>& args) {
    bool json = false;
    for (const auto& a : args) {
        if (a == "--json") {
            json = true;
        } else {
            std::fprintf(stderr, "clayvoxen list: unknown option '%s'\n", a.c_str());
            return 64;
        }
    }
    if (!CheckDataDirReadable()) return 2;

    AppData& data = AppData::instance();
    const auto& projects = data.projects();  // oldest first
    if (json) {
        // Starts as an array, so a library without projects prints [] and not null.
        auto out = nlohmann::ordered_json::array();
        for (auto it = projects.rbegin(); it != projects.rend(); ++it) {
            const auto& p = **it;
            nlohmann::ordered_json o;
            o["id"] = p.id();
            // A missing title becomes null, which keeps it distinct from an empty one.
            o["title"] = p.title() ? nlohmann::ordered_json(*p.title()) : nlohmann::ordered_json(nullptr);
            o["frames"] = p.frameCount();
            o["clipboard"] = p.clipboardCount();
            o["fps"] = p.fps();
            o["sounds"] = p.soundCount();
            o["lastEdited"] = Clock::ToIso8601Utc(FromStoredTime(p.lastEdited()));
            o["aspectRatio"] = {p.desiredAspectRatio().x, p.desiredAspectRatio().y};
            o["cameraFrameSize"] = {p.desiredCameraFrameSize().x, p.desiredCameraFrameSize().y};
            out.push_back(std::move(o));
        }
        // Bytes in a title that are not valid UTF-8 are replaced; the default handling would throw
        // and lose the whole list.
        std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return 0;
    }
    for (auto it = projects.rbegin(); it != projects.rend(); ++it) {
        const auto& p = **it;
        std::printf("%s  %d %s  %d fps  %s\n", p.id().c_str(), p.frameCount(), p.frameCount() == 1 ? "frame" : "frames", p.fps(),
                    p.title() ? p.title()->c_str() : "(untitled)");
    }
    return 0;
}

}  // namespace cvx
