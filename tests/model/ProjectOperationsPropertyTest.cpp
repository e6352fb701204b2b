// Random sequences of strip operations, checked after every step against a
// plain model of the strip and clipboard, against the files on disk, and
// against a reload of the project.
#include <gtest/gtest.h>

#include <random>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/Project.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

// What the model knows of a frame: its image id and, if it has one, its sound id. Copies of a
// frame are equal, as they share both.
struct ModelFrame {
    std::string image;
    std::optional<std::string> sound;
    friend bool operator==(const ModelFrame&, const ModelFrame&) = default;
};

std::vector<ModelFrame> Snapshot(const std::vector<Project::FramePtr>& frames) {
    std::vector<ModelFrame> out;
    // The sound id counts only when hasSound() is true, so the comparison with the model does not
    // depend on what soundId() returns for a silent frame.
    for (const auto& f : frames) out.push_back({f->imageId(), f->hasSound() ? f->soundId() : std::nullopt});
    return out;
}

// Applies one random operation at a time to a real project and to plain vectors. Step changes
// both, and Check then demands that they agree, so the two must be called in turn. New image and
// sound ids are taken over from the project, since the model cannot predict them.
class Runner {
public:
    explicit Runner(uint32_t seed) : m_rng(seed) {}

    void Step() {
        // The count before the operation. The model edits below rely on this old value, even after
        // the project has changed.
        const int n = m_project->frameCount();
        // Eleven equally likely values, two of which capture, so that the strip tends to have
        // frames to work on.
        switch (Pick(0, 10)) {
            case 0:
            case 1: {  // capture
                // -1 asks for appending, which the model turns into position n; n itself also
                // means the end.
                const int at = Pick(-1, n);
                auto f = m_project->InsertNewFrame(CameraFrame{test::GradientPicture(16, 8, Pick(0, 5), false), {}, {}}, at);
                // A fatal assertion here only leaves Step. The test body has to check for the
                // failure itself.
                ASSERT_TRUE(f);
                m_strip.insert(m_strip.begin() + (at < 0 ? n : at), ModelFrame{f->imageId(), std::nullopt});
                break;
            }
            case 2: {  // copies right after the range
                if (n == 0) break;
                // A range holds at most four frames, which slows the growth from repeated copying.
                const int s = Pick(0, n - 1), e = Pick(s, std::min(n - 1, s + 3));
                m_project->InsertFrameCopies({s, e}, e + 1);
                // The run is copied out first, because inserting a vector's own elements into
                // itself by iterators is not allowed.
                std::vector<ModelFrame> run(m_strip.begin() + s, m_strip.begin() + e + 1);
                m_strip.insert(m_strip.begin() + e + 1, run.begin(), run.end());
                break;
            }
            case 3: {  // delete a run
                // With an empty strip the range would be 0 to -1, which the distribution does not
                // accept.
                if (n == 0) break;
                const int s = Pick(0, n - 1), e = Pick(s, n - 1);
                m_project->DeleteFrames({s, e});
                m_strip.erase(m_strip.begin() + s, m_strip.begin() + e + 1);
                break;
            }
            case 4: {  // move a run
                if (n == 0) break;
                // The target is a position in the strip after the run has been taken out. With n =
                // 10, s = 2 and e = 4, seven frames remain, so it ranges from 0 to 7.
                const int s = Pick(0, n - 1), e = Pick(s, n - 1), to = Pick(0, n - (e - s + 1));
                m_project->MoveFrames(s, e, to);
                std::vector<ModelFrame> run(m_strip.begin() + s, m_strip.begin() + e + 1);
                m_strip.erase(m_strip.begin() + s, m_strip.begin() + e + 1);
                m_strip.insert(m_strip.begin() + to, run.begin(), run.end());
                break;
            }
            case 5: {  // cut into the clipboard
                if (n == 0) break;
                const int s = Pick(0, n - 1), e = Pick(s, n - 1);
                m_project->MoveFramesToClipboard({s, e});
                // A cut replaces what was in the clipboard; it does not add to it.
                m_clipboard.assign(m_strip.begin() + s, m_strip.begin() + e + 1);
                m_strip.erase(m_strip.begin() + s, m_strip.begin() + e + 1);
                break;
            }
            case 6: {  // paste, or empty the clipboard
                if (Pick(0, 3) == 0) {
                    m_project->DeleteFramesInClipboard();
                } else {
                    const int to = Pick(0, n);
                    m_project->InsertFramesFromClipboard(to);
                    m_strip.insert(m_strip.begin() + to, m_clipboard.begin(), m_clipboard.end());
                }
                // Pasting uses up the clipboard, so both branches leave it empty.
                m_clipboard.clear();
                break;
            }
            case 7: {  // record a sound
                if (n == 0) break;
                const int i = Pick(0, n - 1);
                ASSERT_TRUE(m_project->SetSoundToFrame(i, test::ToneClip(Pick(10, 400))));
                m_strip[static_cast<size_t>(i)].sound = m_project->GetFrame(i)->soundId();
                break;
            }
            case 8: {  // move a sound
                if (n == 0) break;
                const int a = Pick(0, n - 1), b = Pick(0, n - 1);
                m_project->MoveSound(a, b);
                // Moving a sound onto its own frame must keep it, and without this check the reset
                // would erase it from the model. Moving from a silent frame leaves the target
                // silent too.
                if (a != b) {
                    m_strip[static_cast<size_t>(b)].sound = m_strip[static_cast<size_t>(a)].sound;
                    m_strip[static_cast<size_t>(a)].sound.reset();
                }
                break;
            }
            case 9: {  // delete a sound
                if (n == 0) break;
                const int i = Pick(0, n - 1);
                m_project->DeleteSound(i, true);
                m_strip[static_cast<size_t>(i)].sound.reset();
                break;
            }
            case 10: {  // a caller's bad indices change nothing
                // n is the first index past the end, so these calls are out of range for a strip
                // of any length, including an empty one. The model is left alone, and Check will
                // notice if the project was not.
                m_project->MoveFrame(n, 0);
                m_project->MoveFrames(0, n, 0);
                m_project->MoveFramesToClipboard({n, n + 1});
                m_project->InsertFramesFromClipboard(n + 1);
                m_project->MoveSound(-1, 0);
                break;
            }
        }
    }

    void Check() {
        ASSERT_EQ(Snapshot(m_project->frames()), m_strip);
        ASSERT_EQ(Snapshot(m_project->clipboard()), m_clipboard);
        for (const auto& list : {m_project->frames(), m_project->clipboard()})
            for (const auto& f : list) {
                // Copied frames share an image file, so this catches a deletion that removes a
                // file another frame, in the strip or the clipboard, still needs.
                ASSERT_TRUE(std::filesystem::exists(f->GetPathForFrameAsset(f->imageId()))) << f->imageId();
                if (f->hasSound()) {
                    ASSERT_TRUE(std::filesystem::exists(f->GetPathForFrameAsset(*f->soundId())));
                }
            }
        // What an editor does when the user leaves a step, then a fresh load.
        if (m_project->frameCount() + m_project->clipboardCount() > 0) {
            ASSERT_TRUE(m_project->SaveInfo());
            // Reads the project back into a second object, so the order, ids and clipboard must
            // come from disk and not from memory.
            auto reloaded = Project::LoadFromFile(m_project->runtimeProjectPath());
            ASSERT_TRUE(reloaded);
            ASSERT_EQ(Snapshot(reloaded->frames()), m_strip);
            ASSERT_EQ(Snapshot(reloaded->clipboard()), m_clipboard);
        }
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    std::mt19937 m_rng;
    std::shared_ptr<Project> m_project = std::make_shared<Project>();
    std::vector<ModelFrame> m_strip, m_clipboard;
};

TEST(ProjectOperations, RandomSequencesKeepFilesAndReloadsConsistent) {
    LogCapture quiet;  // the bad-index step logs on purpose
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // Declared before the runner, so the directory is ready when the runner creates its
        // project and outlives it. Each seed starts with a fresh one.
        test::TempDataDir dir;
        Runner runner(seed);
        for (int step = 0; step < 120; ++step) {
            runner.Step();
            // Stops at the first failure, before the model and project drift further apart. The
            // seed fixes the whole sequence of choices, so the printed seed and step are enough to
            // replay it.
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed << " step " << step;
            runner.Check();
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace
}  // namespace cvx
