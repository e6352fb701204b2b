/*
 * Runs random store operations on the app's library and tells what became of each. Step picks or
 * creates a project, notes its state, performs one operation, and calls SaveProject itself for
 * edits whose own call gives no result to report. The outcome goes to the caller and, if there is
 * a journal, into it as well. The random choices come from one generator, so adding or reordering
 * Pick calls changes what a given seed does.
 */
#include "model/StoreLoop.h"

#include <unistd.h>

#include "common/Pictures.h"
#include "model/AppData.h"

namespace cvx::test {

// Two frames, the second silent, with an empty clipboard give "a.jpg|a.wav,b.jpg|;". Only ids and
// their order enter the line, so a change of title or frame rate does not show.
std::string StoreState(const Project& p) {
    std::string s;
    auto list = [&](const std::vector<Project::FramePtr>& frames) {
        for (size_t i = 0; i < frames.size(); ++i)
            s += (i ? "," : "") + frames[i]->imageId() + "|" + (frames[i]->hasSound() ? *frames[i]->soundId() : "");
    };
    list(p.frames());
    s += ";";
    list(p.clipboard());
    return s;
}

StoreLoop::StoreLoop(uint32_t seed, int journalFd) : m_rng(seed), m_journal(journalFd) {}

void StoreLoop::Journal(const std::string& line) const {
    if (m_journal < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(m_journal, text.data(), text.size());
}

std::shared_ptr<Project> StoreLoop::PickProject() {
    const auto& projects = AppData::instance().projects();
    // Without this return the upper bound below would be -1, under the lower bound of 0.
    if (projects.empty()) return nullptr;
    return projects[static_cast<size_t>(Pick(0, static_cast<int>(projects.size()) - 1))];
}

StoreLoop::Outcome StoreLoop::Step() {
    AppData& data = AppData::instance();
    Outcome o;
    // Below three projects a new one is forced; from then on one draw in ten makes one.
    o.project = data.projects().size() < 3 || Pick(0, 9) == 0 ? nullptr : PickProject();
    if (!o.project) {
        o.op = "new";
        o.project = std::make_shared<Project>();
    }
    Project& p = *o.project;
    const int n = p.frameCount();
    if (o.op != "new") {
        // Repeated names raise the odds: capture, sound and delete each come up 2 times in 14.
        static const char* const kOps[] = {"capture", "capture", "copies", "move",  "cut",   "paste",
                                           "clear",   "sound",   "sound",  "unsound", "movesound",
                                           "delete",  "delete",  "drop"};
        o.op = kOps[Pick(0, static_cast<int>(std::size(kOps)) - 1)];
        // With no frames, Pick(0, n - 1) would have no valid range, so operations that need a
        // frame become a capture. The four named here also work on an empty strip.
        if (n == 0 && o.op != "capture" && o.op != "paste" && o.op != "clear" && o.op != "drop") o.op = "capture";
    }
    o.removesProject = o.op == "delete" || o.op == "drop" || o.op == "clear";
    o.before = StoreState(p);
    // Written before anything changes, so a kill at any point of the operation finds it marked as
    // under way.
    Journal("try " + p.id() + " " + o.op);
    const CameraFrame capture{GradientPicture(16, 8, Pick(0, 5), false), {},
                              Pick(0, 3) == 0 ? GradientPicture(16, 8, 7, false) : Picture{}};
    bool gone = false;
    if (o.op == "new") {
        o.twoSaves = true;
        o.reported = p.InsertNewFrame(capture, -1) && data.SaveProject(o.project);
    } else if (o.op == "capture") {
        o.reported = p.InsertNewFrame(capture, Pick(-1, n)) != nullptr;
    } else if (o.op == "copies") {
        // Copies at most three frames: with n = 10 and s = 8, e is 8 or 9.
        const int s = Pick(0, n - 1), e = Pick(s, std::min(n - 1, s + 2));
        o.reported = !p.InsertFrameCopies({s, e}, Pick(0, n)).empty();
    } else if (o.op == "move") {
        const int s = Pick(0, n - 1), e = Pick(s, n - 1);
        // The target is counted among the frames that stay. With n = 5, s = 1 and e = 3, three
        // frames move and two remain, so it ranges from 0 to 2.
        p.MoveFrames(s, e, Pick(0, n - (e - s + 1)));
        o.reported = data.SaveProject(o.project);
    } else if (o.op == "cut") {
        const int s = Pick(0, n - 1);
        p.MoveFramesToClipboard({s, Pick(s, n - 1)});
        o.reported = data.SaveProject(o.project);
    } else if (o.op == "paste") {
        p.InsertFramesFromClipboard(Pick(0, n));
        o.reported = data.SaveProject(o.project);
    } else if (o.op == "clear") {
        p.DeleteFramesInClipboard();
        o.reported = data.SaveProject(o.project);
    } else if (o.op == "sound") {
        o.reported = p.SetSoundToFrame(Pick(0, n - 1), ToneClip(Pick(50, 800)));
    } else if (o.op == "unsound") {
        p.DeleteSound(Pick(0, n - 1), true);
        o.reported = data.SaveProject(o.project);
    } else if (o.op == "movesound") {
        p.MoveSound(Pick(0, n - 1), Pick(0, n - 1));
        o.reported = data.SaveProject(o.project);
    } else if (o.op == "delete") {
        const int s = Pick(0, n - 1);
        o.reported = p.DeleteFrames({s, Pick(s, std::min(n - 1, s + 3))});
        // An emptied project leaves the library.
        if (o.reported && p.isEmpty() && p.clipboardCount() == 0) o.reported = data.SaveProject(o.project);
    } else {  // drop
        o.reported = data.DeleteProject(o.project, true);
    }
    const auto& listed = data.projects();
    // Looked up in the library instead of derived from the operation, as a delete or clear removes
    // the project only in some cases.
    gone = std::find(listed.begin(), listed.end(), o.project) == listed.end();
    if (o.reported)
        Journal("done " + p.id() + " " + (gone ? std::string("gone") : StoreState(p)));
    else
        Journal("failed " + p.id());
    return o;
}

}  // namespace cvx::test
