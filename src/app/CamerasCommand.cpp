/*
 * Prints a report on the webcams, or tries one out, for the terminal. RunCamerasCommand turns the
 * arguments into Options and hands over to List, which probes the nodes and prints their formats
 * and settings, or to Test, which plays the chosen camera for a set time and measures it. Both
 * take the first entry of CameraDevices::List as the camera the app would use. Reports go to
 * stdout and usage errors to stderr, and what each function returns becomes the exit code.
 */
#include "app/CamerasCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/camera/CameraControls.h"
#include "platform/camera/CameraDevices.h"
#include "platform/camera/CameraTexture.h"
#include "platform/camera/V4l2Probe.h"

namespace cvx {

namespace {

// The values here hold for options left out; the help text in CommandLine.cpp quotes the same 3 s,
// 1280x720 and 30 fps, so change both together.
struct Options {
    bool test = false;
    double seconds = 3;
    int width = 1280;
    int height = 720;
    int fps = 30;
};

// Returns the usage exit code, so a caller can print and leave in one return statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "clayvoxen cameras: %s\n", message.c_str());
    return 64;
}

// The whole text must be a number within low and high: "30fps" stops strtol at the f and is
// refused. A number too large for long comes back clamped to the limit of long and then fails the
// range test. On failure `out` keeps its value.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first x, so "1280x720x2" leaves "720x2" for the height and is refused. The width
// may already be written when the height fails, so the sizes are to be used on success only.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), 16, 8192, w) &&
           ParseInt(text.substr(x + 1), 16, 8192, h);
}

// Whole rates print plainly, 30/1 as "30"; others get four significant digits, 30000/1001 as
// "29.97".
std::string RateText(const V4l2Rate& r) {
    char text[32];
    if (r.denominator == 1)
        std::snprintf(text, sizeof text, "%u", r.numerator);
    else
        std::snprintf(text, sizeof text, "%.4g", r.value());
    return text;
}

void PrintFormat(const V4l2Format& f) {
    std::printf("    %s (%s)%s\n", FourCCText(f.fourcc).c_str(), f.description.c_str(),
                f.stepwise ? ", any size in the range" : "");
    for (const auto& s : f.sizes) {
        std::printf("      %dx%d", s.width, s.height);
        if (!s.rates.empty()) {
            std::printf(" at");
            // The separator goes before each rate but the first, which gives for example "at 30,
            // 15 fps".
            for (size_t i = 0; i < s.rates.size(); ++i)
                std::printf("%s %s", i ? "," : "", RateText(s.rates[i]).c_str());
            std::printf(" fps");
        }
        std::printf("\n");
    }
    if (f.sizes.empty()) std::printf("      (no sizes listed)\n");
}

// The settings a webcam offers, with their ranges: what the settings pop-up
// shows and the lock holds.
void PrintControls(const V4l2Node& node) {
    std::string error;
    const auto controls = OpenV4l2CameraControls(node.path, error);
    if (!controls) {
        std::printf("  settings: cannot be read (%s)\n", error.c_str());
        return;
    }
    const auto list = controls->List();
    if (list.empty()) {
        std::printf("  settings: none\n");
        return;
    }
    std::printf("  settings:\n");
    for (const auto& c : list) {
        std::string value;
        // A setting whose value cannot be read leaves `value` empty; it is still listed, without
        // the "now" part.
        if (const auto v = controls->Get(c.id, error)) value = std::to_string(*v);
        std::printf("    %s", c.name.c_str());
        if (c.role != CameraControlRole::Other) std::printf(" [%s]", CameraControlRoleName(c.role));
        if (c.kind == CameraControlKind::Boolean) {
            std::printf(": on/off");
        } else if (c.kind == CameraControlKind::Menu) {
            std::printf(":");
            for (size_t i = 0; i < c.menu.size(); ++i)
                std::printf("%s %d = %s", i ? "," : "", c.menu[i].value, c.menu[i].name.c_str());
        } else {
            std::printf(": %d to %d", c.minimum, c.maximum);
            if (c.step > 1) std::printf(" in steps of %d", c.step);
        }
        std::printf(", default %d", c.defaultValue);
        if (!value.empty()) std::printf(", now %s", value.c_str());
        if (c.readOnly) std::printf(" (read-only)");
        std::printf("\n");
    }
}

// Nodes that cannot be used are listed too, with the reason. The result is 0 when at least one
// node is usable and 1 otherwise, whatever camera the app falls back on.
int List() {
    const auto nodes = ProbeV4l2Nodes();
    int usable = 0;
    for (const auto& n : nodes) {
        if (n.card.empty())
            std::printf("%s\n", n.path.c_str());
        else
            std::printf("%s  %s  (%s, %s)\n", n.path.c_str(), n.card.c_str(), n.driver.c_str(), n.busInfo.c_str());
        if (!n.usable) std::printf("  skipped: %s\n", n.skipReason.c_str());
        usable += n.usable ? 1 : 0;
        for (const auto& f : n.formats) PrintFormat(f);
        if (n.usable) PrintControls(n);
    }
    if (nodes.empty())
        std::printf("no camera device found: there is no /dev/video* node\n");
    else if (usable == 0)
        std::printf("no camera device found: no /dev/video* node can capture pictures\n");
    // front() needs a list with at least one entry; this line runs even when the probe above found
    // no usable webcam.
    const CameraDevice chosen = CameraDevices::List().front();
    std::printf("the app uses: %s (%s)\n", chosen.source.settingText().c_str(), chosen.name.c_str());
    return usable > 0 ? 0 : 1;
}

// Success means that at least one picture was delivered. A source that ends or fails after that
// still gives 0, with its end or failure printed.
int Test(const Options& o) {
    const CameraDevice device = CameraDevices::List().front();
    std::printf("testing %s (%s), asking for %dx%d at %d fps, for %g s\n", device.source.settingText().c_str(),
                device.name.c_str(), o.width, o.height, o.fps, o.seconds);
    CameraTexture camera(device, o.width, o.height, o.fps);
    const auto start = std::chrono::steady_clock::now();
    // The seconds are a double, so 0.5 is possible; the cast brings them to the clock's own ticks,
    // which the end time needs.
    const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(o.seconds));
    camera.Play();
    bool reportedOpen = false;
    int polls = 0;
    // Polled like the app's frame loop, at 100 frames per second.
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        camera.Update();
        ++polls;
        // The description is empty until the camera has opened, and the flag keeps the line from
        // being printed on each later poll.
        if (!reportedOpen && !camera.description().empty()) {
            std::printf("opened: %s\n", camera.description().c_str());
            reportedOpen = true;
        }
        // No more pictures can be expected in these states, so the test does not wait out its
        // time.
        if (camera.state() == CameraState::Failed || camera.state() == CameraState::Ended) break;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // State and error are taken before Stop, so that the report shows how the run went and not
    // what stopping made of it. The counters are read after Stop.
    const CameraState state = camera.state();
    const std::string error = camera.lastError();
    const auto stopStart = std::chrono::steady_clock::now();
    camera.Stop();
    const double stopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopStart).count();
    const CameraStats s = camera.stats();

    if (s.picturesDelivered > 0) {
        std::printf("first picture after %.0f ms: %dx%d\n", s.secondsToFirstPicture * 1000.0, camera.width(),
                    camera.height());
        // Delivered counts what came from the source, taken what the polls picked up, and replaced
        // unseen what a newer picture displaced before a poll got to it.
        std::printf("%lld %s in %.2f s: %.1f pictures per second (%lld taken by %d polls, %lld replaced unseen)\n",
                    static_cast<long long>(s.picturesDelivered), s.picturesDelivered == 1 ? "picture" : "pictures",
                    elapsed, s.deliveredRate,
                    static_cast<long long>(s.picturesTaken), polls, static_cast<long long>(s.picturesDropped));
    }
    if (state == CameraState::Ended) std::printf("the source ended: it has no more pictures\n");
    if (state == CameraState::Failed) std::printf("failed: %s\n", error.c_str());
    std::printf("stopped in %.0f ms\n", stopSeconds * 1000.0);
    if (s.picturesDelivered == 0) {
        // A failed source has already printed its reason above; this line covers the case where
        // the time ran out or the source ended without a picture.
        if (state != CameraState::Failed) std::printf("failed: no picture arrived within %g s\n", o.seconds);
        return 1;
    }
    return 0;
}

}  // namespace

// Parsing stops at the first bad argument, before any device is touched.
int RunCamerasCommand(const std::vector<std::string>& args) {
    Options o;
    bool testOption = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--test") {
            o.test = true;
        } else if (a == "--seconds" || a == "--size" || a == "--fps") {
            testOption = true;
            if (i + 1 >= args.size()) return Usage(a + " needs a value");
            // The next argument is taken as the value whatever it looks like: in "--seconds
            // --test" the value is "--test", which is then refused as a number.
            const std::string& v = args[++i];
            if (a == "--seconds") {
                char* end = nullptr;
                o.seconds = std::strtod(v.c_str(), &end);
                // The range is written as a negated "inside" test so that "nan", which strtod
                // accepts, is refused too: each comparison with it is false.
                if (v.empty() || *end != '\0' || !(o.seconds > 0 && o.seconds <= 3600))
                    return Usage("--seconds takes a number above 0, up to 3600");
            } else if (a == "--size") {
                if (!ParseSize(v, o.width, o.height)) return Usage("--size takes WxH, e.g. 1280x720");
            } else if (!ParseInt(v, 1, 240, o.fps)) {
                return Usage("--fps takes 1 to 240");
            }
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    // Tested after the loop, so --test may come before or after the options that need it.
    if (!o.test && testOption) return Usage("--seconds, --size and --fps go with --test");
    // Keep the report in step with the log lines on stderr when both go to one file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return o.test ? Test(o) : List();
}

}  // namespace cvx
