// A project that arrived from elsewhere may name files it does not hold:
// what is whole stays, the rest is dropped with a log line.
#include <algorithm>

#include "model/Project.h"
#include "platform/os/Log.h"

namespace cvx {

// Removes from a project in memory whatever names a file that isPresent does not find, going
// through the strip, then the clipboard, then the custom backgrounds. A frame without its picture
// goes; a frame that lacks only its sound stays and turns silent. Nothing is saved here, and the
// returned count covers frames alone, not sounds or backgrounds.
int Project::DropMissingFiles(const std::function<bool(const std::string& fileName)>& isPresent) {
    int dropped = 0;
    auto repair = [&](std::vector<FramePtr>& list, const char* where) {
        auto end = std::remove_if(list.begin(), list.end(), [&](const FramePtr& f) {
            if (isPresent(f->colorImageFilename())) return false;
            Log::Warning("Dropping a frame of project " + m_id + " from the " + where + ": its picture " +
                         f->colorImageFilename() + " is missing");
            ++dropped;
            return true;
        });
        list.erase(end, list.end());
        // Runs after the erase, so sounds are looked up only for the frames that stay.
        for (auto& f : list)
            if (f->hasSound() && !isPresent(*f->soundId())) {
                Log::Warning("Dropping the missing sound " + *f->soundId() + " of a frame of project " + m_id);
                f->SetSound(std::nullopt, 0.0f);
            }
    };
    repair(m_frames, "strip");
    repair(m_clipboard, "clipboard");
    auto end = std::remove_if(m_customBackgroundIds.begin(), m_customBackgroundIds.end(), [&](const std::string& id) {
        if (isPresent(id)) return false;
        Log::Warning("Dropping the missing background " + id + " of project " + m_id);
        return true;
    });
    m_customBackgroundIds.erase(end, m_customBackgroundIds.end());
    return dropped;
}

}  // namespace cvx
