/*
 * Plays a parsed script against the app on an off-screen surface. RunScript parses first, then
 * sets up the engine with a manual clock, the current surface and the app's world, hands the
 * commands to a Runner and takes everything down again. The Runner turns commands into injected
 * input and stepped frames; time moves on only through its Frame method, so waits are counted in
 * frames. Commands aimed at an object look it up when they run, so it must be there and visible by
 * then. Dumps go to one stream, messages to the other, and the exit code tells how the run ended.
 */
#include "app/script/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppWorld.h"
#include "app/script/ScriptCommand.h"
#include "app/script/ScriptTargets.h"
#include "platform/engine/Engine.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSurface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cvx::script {

namespace {

// One step of the manual clock; durations in commands are divided by it to get a number of frames.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kDefaultDragSeconds = 0.3;
// While recording, the pointer glides to each target for this many frames,
// so that a viewer can follow it.
constexpr int kGlideFrames = 24;

// The pointer as recordings show it: a dark ring with a light core, filled
// while pressed. `at` is in window pixels.
void DrawPointer(PictureData& shot, Vec2 at, bool pressed) {
    // The loop below writes three colour bytes per pixel, so formats with fewer are left unmarked.
    const int channels = BytesPerPixel(shot.format());
    if (channels < 3) return;
    constexpr float kOuter = 15, kRing = 4;
    for (int y = static_cast<int>(at.y - kOuter) - 1; y <= static_cast<int>(at.y + kOuter) + 1; ++y)
        for (int x = static_cast<int>(at.x - kOuter) - 1; x <= static_cast<int>(at.x + kOuter) + 1; ++x) {
            // The pointer may stand at or beyond the edge, so the square around it is clipped to
            // the picture pixel by pixel.
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            // Measured from the pixel's centre. Distances up to 11 belong to the core, those above
            // 11 and up to 15 to the ring.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - at.x, static_cast<float>(y) + 0.5f - at.y);
            if (d > kOuter) continue;
            const bool ring = d > kOuter - kRing;
            const uint8_t ink[3] = {59, 46, 38};
            const uint8_t core[3] = {255, 250, 240};
            const uint8_t accent[3] = {227, 107, 59};
            const uint8_t* c = ring ? ink : pressed ? accent : core;
            const float alpha = ring ? 0.9f : 0.6f;
            uint8_t* px = shot.pixels() + (static_cast<size_t>(y) * static_cast<size_t>(shot.width()) +
                                           static_cast<size_t>(x)) * static_cast<size_t>(channels);
            // Blends the colour over the picture and leaves a fourth channel alone. A ring pixel
            // of 100 under ink 59 becomes 100 * 0.1 + 59 * 0.9 = 63.
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<uint8_t>(std::lround(px[k] * (1 - alpha) + c[k] * alpha));
        }
}

// Carries the state that lasts from one command to the next: where the pointer is, whether it is
// down, and the recording. Execute answers -1 to go on, and Run passes any other value out as the
// exit code.
class Runner {
public:
    Runner(RenderSurface& surface, std::shared_ptr<ManualClock> clock, std::ostream& out, std::ostream& err)
        : m_surface(surface), m_clock(std::move(clock)), m_out(out), m_err(err) {}

    // The exit code once the script ended or stopped.
    int Run(const std::vector<Command>& commands) {
        // The pointer starts in the middle of the screen, which is where the first recorded glide
        // sets out from.
        m_pointer = {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
        Frame();  // the first frame builds what the start-up made
        for (const Command& c : commands) {
            m_line = c.line;
            const int code = Execute(c);
            if (code >= 0) return code;
        }
        // A failed picture does not stop the script at once, so it is reported here after the last
        // command.
        if (m_recordFailed) return Fail(1, "cannot write the recording in '" + m_recordDir.string() + "'");
        return 0;
    }

private:
    // The clock moves before the step, so the step sees the new time, and the picture is taken
    // after it. With m_recordEvery at 3, the 3rd, 6th and 9th frames are recorded.
    void Frame() {
        m_clock->Advance(kFrameSeconds);
        Engine::Instance().Step();
        if (m_recordEvery > 0 && ++m_sinceRecorded >= m_recordEvery) Record();
    }
    // One picture of the recording: what the window shows, with the pointer.
    void Record() {
        m_sinceRecorded = 0;
        // The last picture is handed back to ReadPixels and replaced by what it returns. When that
        // is null, this picture is left out and uses up no number.
        m_recorded = m_surface.ReadPixels(std::move(m_recorded));
        if (!m_recorded) return;
        // m_pointer is in screen coordinates while DrawPointer wants window pixels. The mark goes
        // into the copy only, not onto the surface.
        DrawPointer(*m_recorded, Screen::ToWindowPoint(m_pointer), m_pressed);
        char name[32];
        // Names run 00000.png, 00001.png and so on. The count is not reset by a new record
        // command, so a second folder carries on where the first stopped.
        std::snprintf(name, sizeof name, "%05d.png", m_recordCount++);
        if (!WritePng(*m_recorded, (m_recordDir / name).string())) m_recordFailed = true;
    }
    // While recording, moves the pointer to `to` over a few frames.
    void Glide(Vec2 to) {
        // Without a recording this runs no frames. With one, each glide adds 24 frames, or 0.4
        // seconds of app time, to the command.
        if (m_recordEvery == 0) return;
        const Vec2 from = m_pointer;
        for (int i = 1; i <= kGlideFrames; ++i) {
            const float f = static_cast<float>(i) / kGlideFrames;
            // Eases in and out: a quarter of the way in time gives 0.156 of the distance, half
            // gives 0.5, and the last step lands at 1.
            const float eased = f * f * (3 - 2 * f);
            m_pointer = {from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased};
            Events().InjectPointerMove(m_pointer);
            Frame();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Writes the message with the current line and hands `code` back, so callers can return it
    // directly.
    int Fail(int code, const std::string& why) {
        m_err << "script line " << m_line << ": " << why << "\n";
        return code;
    }
    // Needs a current event system whenever input is injected.
    EventSystem& Events() { return *EventSystem::current(); }

    // A target's point in screen coordinates; false (with the message
    // written) when the object is missing, inactive or not on screen.
    bool Resolve(const Target& t, Vec2& at, int& code) {
        if (t.isPoint) {
            at = Screen::FromWindowPoint({t.x, t.y});
            return true;
        }
        // Brings the layout up to date first, so the rectangle reflects changes made since the
        // canvases were last updated.
        Canvas::ForceUpdateCanvases();
        GameObject* o = FindObject(t.path);
        if (!o) {
            code = Fail(kMissingObject, "no object at '" + t.path + "'");
            return false;
        }
        if (!o->activeInHierarchy()) {
            code = Fail(kMissingObject, "'" + t.path + "' is not active");
            return false;
        }
        auto rect = VisibleRect(*o);
        if (!rect) {
            code = Fail(kMissingObject, "'" + t.path + "' is not visible on the screen");
            return false;
        }
        // The centre of the visible part, not of the whole object, so a half-clipped object is hit
        // where it shows. If only the left 40 of 100 pixels are visible, the point is 20 from the
        // left edge.
        at = rect->center();
        return true;
    }

    // The target exists, is active and shows on the screen.
    bool Shows(const Target& t) {
        // A plain point counts as shown, so a waitfor on one ends without running a frame.
        if (t.isPoint) return true;
        Canvas::ForceUpdateCanvases();
        GameObject* o = FindObject(t.path);
        return o && o->activeInHierarchy() && VisibleRect(*o);
    }

    // -1 to go on, else the exit code.
    int Execute(const Command& c) {
        int code = -1;
        Vec2 a, b;
        switch (c.kind) {
            case Kind::Frames: Frames(c.frames); break;
            // Rounded to whole frames: 0.5 seconds is 30 frames, and 0.001 seconds is none.
            case Kind::Wait: Frames(static_cast<int>(std::lround(c.seconds / kFrameSeconds))); break;
            case Kind::WaitFor: {
                const int limit = static_cast<int>(std::lround(c.seconds / kFrameSeconds));
                for (int i = 0; !Shows(c.target); ++i) {
                    // The target is tested once more after the last allowed frame. On a timeout
                    // Resolve runs for its message, which says whether the object is missing,
                    // inactive or hidden; "timed out" is left for when it finds the target after
                    // all.
                    if (i >= limit) return Resolve(c.target, a, code) ? Fail(kMissingObject, "timed out") : code;
                    Frame();
                }
                break;
            }
            case Kind::Tap:
                // Resolved once, before the glide; an object that moves during the glide is not
                // followed.
                if (!Resolve(c.target, a, code)) return code;
                Glide(a);
                m_pointer = a;
                Events().InjectPointerMove(a);
                Events().InjectPointerDown(a);
                m_pressed = true;
                // A frame runs between down and up, so the app sees the pointer held for one step.
                Frame();
                Events().InjectPointerUp(a);
                m_pressed = false;
                Frame();
                break;
            case Kind::Press:
                if (!Resolve(c.target, a, code)) return code;
                Glide(a);
                m_pointer = a;
                Events().InjectPointerMove(a);
                Events().InjectPointerDown(a);
                // Stays down after the command, so later moves act as a drag until a release.
                m_pressed = true;
                Frame();
                break;
            case Kind::Move:
                if (!Resolve(c.target, a, code)) return code;
                Glide(a);
                m_pointer = a;
                Events().InjectPointerMove(a);
                Frame();
                break;
            case Kind::Release:
                // Lifts the pointer wherever the last command left it.
                Events().InjectPointerUp(m_pointer);
                m_pressed = false;
                Frame();
                break;
            case Kind::Drag: {
                // Both ends are found before the pointer goes down, so a missing second target
                // leaves nothing pressed. The end point is fixed here, even if the drag itself
                // moves that object.
                if (!Resolve(c.target, a, code) || !Resolve(c.target2, b, code)) return code;
                const double seconds = c.seconds > 0 ? c.seconds : kDefaultDragSeconds;
                // The default of 0.3 seconds gives 18 steps. At least 2 are made, so a very short
                // drag still has a move between its ends.
                const int steps = std::max(2, static_cast<int>(std::lround(seconds / kFrameSeconds)));
                Glide(a);
                m_pointer = a;
                Events().InjectPointerMove(a);
                Events().InjectPointerDown(a);
                m_pressed = true;
                Frame();
                for (int i = 1; i <= steps; ++i) {
                    const float f = static_cast<float>(i) / static_cast<float>(steps);
                    m_pointer = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
                    Events().InjectPointerMove(m_pointer);
                    Frame();
                }
                // Sets the end exactly, free of the rounding in the interpolation above.
                m_pointer = b;
                Events().InjectPointerUp(b);
                m_pressed = false;
                Frame();
                break;
            }
            case Kind::Key:
            case Kind::KeyDown:
            case Kind::KeyUp: {
                std::string name = c.text;
                uint32_t mods = KeyModNone;
                // Modifiers before the key, in any order: "Ctrl+D", "Shift+Right".
                for (bool more = true; more;) {
                    // Repeats until a pass strips nothing. "Shift+Ctrl+d" loses "Shift+" in the
                    // first pass and "Ctrl+" in the second, leaving "d" with both modifiers. The
                    // size test keeps a bare "Ctrl+" as a key name.
                    more = false;
                    for (const auto& [prefix, mod] : {std::pair{"Ctrl+", KeyModCtrl}, std::pair{"Shift+", KeyModShift},
                                                      std::pair{"Alt+", KeyModAlt}}) {
                        const std::string p(prefix);
                        if (name.size() > p.size() && name.rfind(p, 0) == 0) {
                            mods |= mod;
                            name = name.substr(p.size());
                            more = true;
                        }
                    }
                }
                // Letters by their key names, as the window reports them.
                if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
                // Kind::Key sends down and up before the same frame; keydown and keyup send one
                // half each, so a key can be held across commands.
                if (c.kind != Kind::KeyUp) Events().InjectKey(name, mods);
                if (c.kind != Kind::KeyDown) Events().InjectKeyUp(name, mods);
                Frame();
                break;
            }
            case Kind::Type:
                // The whole text arrives in one frame.
                Events().InjectText(c.text);
                Frame();
                break;
            case Kind::Screenshot: {
                // Reads the surface as the last frame left it, without running another and without
                // the drawn pointer.
                Picture shot = m_surface.ReadPixels();
                if (!shot || !WritePng(*shot, c.text)) return Fail(1, "cannot write '" + c.text + "'");
                break;
            }
            case Kind::Dump: return Dump(c.text);
            case Kind::Record: {
                if (m_recordFailed) return Fail(1, "cannot write the recording in '" + m_recordDir.string() + "'");
                m_recordEvery = c.frames;
                // Restarts the count, so the first picture comes m_recordEvery frames after this
                // command.
                m_sinceRecorded = 0;
                // Stopping leaves m_recordDir as it was, so a late failure message still names the
                // folder.
                if (c.frames == 0) break;
                std::error_code ec;
                m_recordDir = c.text;
                std::filesystem::create_directories(m_recordDir, ec);
                // This test decides, not the result of create_directories, which is also false for
                // a folder that already exists. The error_code keeps both calls from throwing.
                if (!std::filesystem::is_directory(m_recordDir, ec))
                    return Fail(1, "cannot make the folder '" + c.text + "'");
                break;
            }
            case Kind::Quit: return 0;
        }
        return -1;
    }

    // Answers -1 after writing, so the script goes on; a path that finds nothing ends it. No frame
    // is run.
    int Dump(const std::string& path) {
        Canvas::ForceUpdateCanvases();
        if (path.empty()) {
            for (GameObject* root : AllRoots()) DumpTree(*root);
            return -1;
        }
        GameObject* o = FindObject(path);
        if (!o) return Fail(kMissingObject, "no object at '" + path + "'");
        DumpTree(*o);
        return -1;
    }

    // Writes one JSON object per line, a parent before its children. Inactive objects are listed
    // too, with a null rect.
    void DumpTree(const GameObject& o) {
        nlohmann::json line;
        line["path"] = PathOf(o);
        line["active"] = o.activeInHierarchy();
        // Turns y-up into y-down: on a screen 720 high, a rectangle at y 600 with height 40 gets
        // the top edge 720 - 600 - 40 = 80.
        if (auto r = VisibleRect(o); r && o.activeInHierarchy()) {
            // Window pixels, origin upper-left, like the commands' points.
            line["rect"] = {std::lround(r->x), std::lround(static_cast<float>(Screen::height()) - r->y - r->height),
                            std::lround(r->width), std::lround(r->height)};
        } else {
            line["rect"] = nullptr;
        }
        if (const auto* text = o.GetComponent<Text>()) line["text"] = text->displayedText();
        const auto* selectable = o.GetComponent<Selectable>();
        // An object without a Selectable reports whether the canvas groups let it be used.
        line["interactable"] = selectable ? selectable->IsInteractable() : CanvasGroup::AllowsInteraction(o);
        m_out << line.dump() << "\n";
        for (size_t i = 0; i < o.childCount(); ++i) DumpTree(*o.GetChild(i));
    }

    // The surface and both streams are borrowed and have to outlive the runner.
    RenderSurface& m_surface;
    std::shared_ptr<ManualClock> m_clock;
    std::ostream& m_out;
    std::ostream& m_err;
    // In screen coordinates, as the event system takes them.
    Vec2 m_pointer;
    // Only colours the drawn pointer; the event system is told of presses separately.
    bool m_pressed = false;
    int m_line = 0;
    // The recording: every m_recordEvery frames (0: off) a numbered PNG.
    std::filesystem::path m_recordDir;
    int m_recordEvery = 0;
    int m_sinceRecorded = 0;
    int m_recordCount = 0;
    bool m_recordFailed = false;
    Picture m_recorded;
};

}  // namespace

int RunScript(std::string_view text, int width, int height, std::ostream& out, std::ostream& err,
              const std::function<void()>& setup) {
    // Parsed in full before anything starts, so a bad last line means that no command runs.
    ParseResult parsed = Parse(text);
    if (!parsed.error.empty()) {
        err << "script line " << parsed.errorLine << ": " << parsed.error << "\n";
        return kBadScript;
    }
    auto surface = RenderSurface::CreateOffscreen(width, height);
    if (!surface) {
        err << "cannot make an off-screen surface\n";
        return 1;
    }
    auto clock = std::make_shared<ManualClock>();
    Engine::Reset(clock);
    // The surface is made current before the world starts.
    RenderSurface::SetCurrent(surface.get());
    StartAppWorld();
    if (setup) setup();
    int code = 0;
    {
        Runner runner(*surface, clock, out, err);
        code = runner.Run(parsed.commands);
    }
    // The app hears of the quit while its world still stands. The current surface is cleared last,
    // before `surface` is destroyed at the return, so no pointer to it stays behind.
    Engine::Instance().SendApplicationQuit();
    StopAppWorld();
    Engine::Reset();
    RenderSurface::SetCurrent(nullptr);
    out.flush();
    return code;
}

namespace {
// The last read usually comes up short and fails, yet gcount tells what it got: 5000 bytes arrive
// as 4096 and then 904, and the next read of 0 ends the loop.
std::string ReadAll(std::istream& in) {
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
    return text;
}
}  // namespace

int RunScriptFile(const std::string& file, int width, int height) {
    std::string text;
    if (file == "-") {
        text = ReadAll(std::cin);
    } else {
        // Binary mode passes line ends through unchanged; the parser drops any '\r'.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "clayvoxen: cannot read the script '" << file << "'\n";
            return kBadScript;
        }
        text = ReadAll(in);
    }
    return RunScript(text, width, height, std::cout, std::cerr);
}

}  // namespace cvx::script
