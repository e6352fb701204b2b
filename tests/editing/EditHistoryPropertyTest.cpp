// Random sequences of edits, undos and redos on a project on disk, checked
// after every step against a replay of the steps still done on a plain
// model, against the files on disk and a reload, and after closing against
// the files left. Re-keying writes a frame's composite and thumbnail anew
// under the same names: the pictures each step showed come back with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <random>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "editing/EditHistory.h"
#include "editing/FrameEdit.h"
#include "model/AppSettings.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

struct ModelFrame {
    std::string image;
    std::optional<std::string> sound;
    std::optional<std::string> background;
    friend bool operator==(const ModelFrame&, const ModelFrame&) = default;
};

// What an image's pictures hold: "c<n>" and "t<n>" after the n-th
// re-keying, "-" and "t<n>" after one that turned the keying off, "" as
// taken (no composite, the thumbnail made with the photo).
using Pictures = std::map<std::string, std::string>;

struct Model {
    std::vector<ModelFrame> strip, clipboard;
    Pictures pictures;  // by image id, only those named
    int32_t fps = AppSettings::DEFAULT_FPS;
    std::optional<std::string> title;
    Int2 ratio;
    friend bool operator==(const Model&, const Model&) = default;
};

std::string PicturesIn(const fs::path& dir, const std::string& image) {
    const auto composite = ReadFileText(dir / (image + Frame::COMPOSITE_SUFFIX));
    const auto thumb = ReadFileText(dir / (image + Frame::THUMB_SUFFIX));
    if (!thumb) return "no thumbnail";
    if (thumb->rfind('t', 0) != 0) return composite ? "composite as taken?" : "";
    return (composite ? *composite : "-") + *thumb;
}

Model Observe(const Project& p, const fs::path& dir) {
    Model m;
    auto frames = [&](const std::vector<Project::FramePtr>& list) {
        std::vector<ModelFrame> out;
        for (const auto& f : list) {
            out.push_back({f->imageId(), f->hasSound() ? f->soundId() : std::nullopt, f->backgroundId()});
            m.pictures[f->imageId()] = PicturesIn(dir, f->imageId());
        }
        return out;
    };
    m.strip = frames(p.frames());
    m.clipboard = frames(p.clipboard());
    m.fps = p.fps();
    m.title = p.title();
    m.ratio = p.desiredAspectRatio();
    return m;
}

Model Observe(const Project& p) { return Observe(p, p.runtimeProjectPath()); }

// A failure shows what differs.
void PrintTo(const Model& m, std::ostream* out) {
    for (const auto* list : {&m.strip, &m.clipboard}) {
        *out << (list == &m.strip ? "strip:" : " clipboard:");
        for (const auto& f : *list)
            *out << " " << f.image.substr(0, 6) << "/" << f.sound.value_or("").substr(0, 6) << "/"
                 << f.background.value_or("") << "/" << m.pictures.at(f.image);
    }
    *out << " fps " << m.fps << " title " << m.title.value_or("") << " ratio " << m.ratio.x << "x" << m.ratio.y;
}

// The replay keeps the pictures of every image it ever saw.
Model OnlyNamed(Model m) {
    Pictures named;
    for (const auto* list : {&m.strip, &m.clipboard})
        for (const auto& f : *list) named[f.image] = m.pictures[f.image];
    m.pictures = std::move(named);
    return m;
}

using Op = std::function<void(Model&)>;

class Runner {
public:
    Runner(uint32_t seed, size_t maxSteps) : m_rng(seed), m_maxSteps(maxSteps), m_history(m_project, maxSteps) {}

    void Step() {
        const int n = m_project->frameCount();
        const int kind = Pick(0, 18);
        if (kind >= 15) {
            Undo(kind == 18 ? Pick(1, 4) : 1);
            return;
        }
        if (kind == 14) {
            Redo();
            return;
        }
        if (kind == 13) {
            if (n > 0) Rekey(Pick(0, n - 1), Pick(0, 2));
            return;
        }
        Op op;
        auto edit = [&](const FrameEdit& e) { Edit([&](Project& p) { ApplyFrameEdit(p, e); }, std::move(op)); };
        auto run = [&](int lo) {
            const int s = Pick(lo, n - 1);
            return IntRange{s, Pick(s, std::min(n - 1, s + 4))};
        };
        switch (kind) {
            case 0:
            case 1: {  // a photo
                const int at = Pick(0, n);
                auto shot = std::make_shared<std::string>();
                Edit([&](Project& p) {
                    auto f = p.InsertNewFrame(CameraFrame{test::GradientPicture(16, 8, Pick(0, 5), false), {}, {}}, at);
                    ASSERT_TRUE(f);
                    *shot = f->imageId();
                    f->GenerateAndSaveThumbnail(f->LoadColorImage()).Destroy();
                },
                     [at, shot](Model& m) {
                         m.strip.insert(m.strip.begin() + at, {*shot, std::nullopt, std::nullopt});
                         m.pictures[*shot] = "";
                         if (m.ratio.IsZero()) m.ratio = {16, 8};
                     });
                break;
            }
            case 2: {
                if (n == 0) break;
                const IntRange r = run(0);
                op = [r](Model& m) {
                    std::vector<ModelFrame> copies(m.strip.begin() + r.start, m.strip.begin() + r.end + 1);
                    m.strip.insert(m.strip.begin() + r.end + 1, copies.begin(), copies.end());
                };
                edit(FrameEdit::Duplicate(r, r.end + 1));
                break;
            }
            case 3: {
                if (n == 0) break;
                const IntRange r = run(0);
                op = [r](Model& m) { m.strip.erase(m.strip.begin() + r.start, m.strip.begin() + r.end + 1); };
                edit(FrameEdit::Delete(r));
                break;
            }
            case 4: {
                if (n == 0) break;
                const IntRange r = run(0);
                const int to = Pick(0, n - static_cast<int>(r.count()));
                op = [r, to](Model& m) {
                    std::vector<ModelFrame> moved(m.strip.begin() + r.start, m.strip.begin() + r.end + 1);
                    m.strip.erase(m.strip.begin() + r.start, m.strip.begin() + r.end + 1);
                    m.strip.insert(m.strip.begin() + to, moved.begin(), moved.end());
                };
                edit(FrameEdit::Move(r, to));
                break;
            }
            case 5: {
                if (n == 0) break;
                const IntRange r = run(0);
                op = [r](Model& m) {
                    m.clipboard.assign(m.strip.begin() + r.start, m.strip.begin() + r.end + 1);
                    m.strip.erase(m.strip.begin() + r.start, m.strip.begin() + r.end + 1);
                };
                edit(FrameEdit::MoveToClipboard(r));
                break;
            }
            case 6: {
                if (m_project->clipboardCount() == 0) break;
                const int to = Pick(0, n);
                op = [to](Model& m) {
                    m.strip.insert(m.strip.begin() + to, m.clipboard.begin(), m.clipboard.end());
                    m.clipboard.clear();
                };
                edit(FrameEdit::InsertFromClipboard(to));
                break;
            }
            case 7:
                op = [](Model& m) { m.clipboard.clear(); };
                edit(FrameEdit::DeleteClipboard());
                break;
            case 8: {  // a sound recorded
                if (n == 0) break;
                const int i = Pick(0, n - 1);
                auto sound = std::make_shared<std::string>();
                Edit([&](Project& p) {
                    ASSERT_TRUE(p.SetSoundToFrame(i, test::ToneClip(Pick(10, 100))));
                    *sound = *p.GetFrame(i)->soundId();
                },
                     [i, sound](Model& m) { m.strip[static_cast<size_t>(i)].sound = *sound; });
                break;
            }
            case 9: {  // a sound moved
                if (n < 2) break;
                const int a = Pick(0, n - 1), b = Pick(0, n - 1);
                if (a == b) break;
                Edit([&](Project& p) { p.MoveSound(a, b); }, [a, b](Model& m) {
                    auto& s = m.strip;
                    s[static_cast<size_t>(b)].sound = s[static_cast<size_t>(a)].sound;
                    s[static_cast<size_t>(a)].sound.reset();
                });
                break;
            }
            case 10: {  // a sound deleted
                if (n == 0) break;
                const int i = Pick(0, n - 1);
                Edit([&](Project& p) { p.DeleteSound(i, true); },
                     [i](Model& m) { m.strip[static_cast<size_t>(i)].sound.reset(); });
                break;
            }
            case 11: {
                const int fps = Pick(1, 12);
                Edit([&](Project& p) { p.setFps(fps); }, [fps](Model& m) { m.fps = fps; });
                break;
            }
            case 12: {
                const std::string title = "Film " + std::to_string(Pick(0, 3));
                if (n == 0) {
                    const Int2 ratio{Pick(1, 3), Pick(1, 3)};
                    Edit([&](Project& p) { p.setDesiredAspectRatio(ratio); }, [ratio](Model& m) { m.ratio = ratio; });
                } else {
                    Edit([&](Project& p) { p.setTitle(title); }, [title](Model& m) { m.title = title; });
                }
                break;
            }
        }
    }

    // The project equals the replay of the steps done, every file a frame
    // names is there, and the description on disk says the same.
    void Check() {
        Model replay = m_base;
        for (const Op& op : m_done) op(replay);
        if (m_pending) (*m_pending)(replay);
        replay = OnlyNamed(std::move(replay));
        ASSERT_EQ(Observe(*m_project), replay);
        ASSERT_EQ(m_history.undoCount(), m_done.size());
        ASSERT_EQ(m_history.redoCount(), m_undone.size());
        for (const auto& list : {m_project->frames(), m_project->clipboard()})
            for (const auto& f : list) {
                ASSERT_TRUE(fs::exists(f->GetPathForFrameAsset(f->imageId()))) << f->imageId();
                if (f->hasSound()) {
                    ASSERT_TRUE(fs::exists(f->GetPathForFrameAsset(*f->soundId())));
                }
            }
        // (A re-keying not yet recorded has not saved its backgrounds.)
        if (fs::exists(m_project->infoFilePath()) && !m_pending) CheckRestartAfterCrash(replay);
    }

    // A crash now and a restart: a copy of the directory, trash and all,
    // loads as the same project with every file it names and no trash.
    // (The restart gets a data directory of its own.)
    void CheckRestartAfterCrash(const Model& expected) {
        const fs::path dataDir = Paths::DataDir();
        const fs::path copy = m_crashDir / AppSettings::projectsDirectoryName / m_project->id();
        fs::remove_all(m_crashDir);
        fs::create_directories(copy.parent_path());
        fs::copy(m_project->runtimeProjectPath(), copy, fs::copy_options::recursive);
        Paths::SetDataDirOverride(m_crashDir);
        auto reloaded = Project::LoadFromFile(copy);
        Paths::SetDataDirOverride(dataDir);
        ASSERT_TRUE(reloaded);
        ASSERT_EQ(Observe(*reloaded, copy), expected);
        ASSERT_FALSE(fs::exists(copy / ProjectTrash::kFolderName));
        for (const auto& list : {reloaded->frames(), reloaded->clipboard()})
            for (const auto& f : list) {
                ASSERT_TRUE(fs::exists(copy / f->imageId())) << f->imageId();
                if (f->hasSound()) {
                    ASSERT_TRUE(fs::exists(copy / *f->soundId()));
                }
            }
    }

    // After closing, every file left is named by the project.
    void CloseAndCheck() {
        m_history.Close();
        const fs::path dir = m_project->runtimeProjectPath();
        if (!fs::exists(dir)) return;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(name == AppSettings::projectInfoFileName || m_project->NamesFile(name)) << name;
        }
    }

    size_t stepsDone() const { return m_done.size(); }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    void Edit(const std::function<void(Project&)>& edit, Op op) {
        const int term = Pick(0, 1);
        const bool recorded = m_history.Record({term ? "STEP_A" : "STEP_B", 1}, edit);
        TakeInPending();
        if (recorded) Done(std::move(op));
    }
    void Done(Op op) {
        m_pending.reset();
        m_done.push_back(std::move(op));
        m_undone.clear();
        if (m_done.size() > m_maxSteps) {
            m_done.front()(m_base);
            m_done.erase(m_done.begin());
        }
    }
    // Frame `i` keyed again over background `bg` (0: the keying off), as
    // the re-keying routine does: the history keeps the pictures first.
    // One run in four stops half-way and is taken in by the next step.
    void Rekey(int i, int bg) {
        const auto frame = m_project->GetFrame(i);
        const std::string image = frame->imageId(), tag = std::to_string(++m_rekeys);
        const std::optional<std::string> background =
            bg ? std::optional<std::string>("bg" + std::to_string(bg)) : std::nullopt;
        const fs::path composite = frame->GetPathForFrameAsset(frame->compositeImageFilename());
        if (!background && (!fs::exists(composite) || m_project->IsImageUsedByOtherFrame(frame.get(), image))) return;
        m_history.KeepPicturesOf(image);
        frame->setBackgroundId(background);
        if (background)
            ASSERT_TRUE(WriteFileAtomic(composite, "c" + tag));
        else
            fs::remove(composite);
        ASSERT_TRUE(WriteFileAtomic(frame->GetPathForFrameAsset(frame->thumbFilename()), "t" + tag));
        m_pending = Becomes(Observe(*m_project));
        if (Pick(0, 3) == 0) return;
        ASSERT_TRUE(m_history.RecordChange({"STEP_GREENSCREEN", 1}));
        Done(std::move(*m_pending));
    }

    // The frames and pictures become those of `now`.
    static Op Becomes(Model now) {
        return [now = std::move(now)](Model& m) {
            m.strip = now.strip;
            m.clipboard = now.clipboard;
            for (const auto& [id, pictures] : now.pictures) m.pictures[id] = pictures;
        };
    }

    // A step recorded after a re-keying that stopped half-way: the state
    // the history kept last takes it in.
    void TakeInPending() {
        if (!m_pending) return;
        if (m_done.empty()) {
            (*m_pending)(m_base);
        } else {
            m_done.back() = [a = std::move(m_done.back()), b = std::move(*m_pending)](Model& m) {
                a(m);
                b(m);
            };
        }
        m_pending.reset();
    }

    void Undo(int times) {
        for (int i = 0; i < times; ++i) {
            const bool could = m_history.canUndo();
            ASSERT_EQ(m_history.Undo().has_value(), could);
            if (!could) return;
            m_pending.reset();  // what it changed goes with the step
            m_undone.push_back(std::move(m_done.back()));
            m_done.pop_back();
        }
    }
    void Redo() {
        const bool could = m_history.canRedo();
        ASSERT_EQ(m_history.Redo().has_value(), could);
        if (!could) return;
        m_pending.reset();
        m_done.push_back(std::move(m_undone.back()));
        m_undone.pop_back();
    }

    std::mt19937 m_rng;
    size_t m_maxSteps;
    int m_rekeys = 0;
    std::optional<Op> m_pending;  // a re-keying not recorded as a step yet
    fs::path m_crashDir = Paths::DataDir() / "after-crash";
    std::shared_ptr<Project> m_project = std::make_shared<Project>();
    EditHistory m_history;
    Model m_base = Observe(*m_project);
    std::vector<Op> m_done, m_undone;
};

TEST(EditHistoryProperty, RandomEditsUndosAndRedosMatchAReplayAndLeaveNoFileBehind) {
    LogCapture quiet;
    // A short history as well, so that the oldest steps drop off it.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        test::TempDataDir dir;
        Runner runner(seed, seed % 2 ? EditHistory::kMaxSteps : 12);
        for (int step = 0; step < 300; ++step) {
            runner.Step();
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed << " step " << step;
            runner.Check();
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed << " step " << step;
        }
        runner.CloseAndCheck();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
    }
}

}  // namespace
}  // namespace cvx
