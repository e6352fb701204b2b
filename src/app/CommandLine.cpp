/*
 * Turns the program's arguments into one action and returns its exit code. RunCommandLine first
 * walks the arguments, storing the app's own options and collecting the command word with what
 * follows it in `rest`. It then refuses combinations that do not fit, sets the log level, and
 * starts a script, a screenshot, the window or a command, in that order of precedence. Directory
 * and camera choices are passed on during the walk, so they are in place before any action starts.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/CamerasCommand.h"
#include "app/ExportCommand.h"
#include "app/ImportCommand.h"
#include "app/ListCommand.h"
#include "app/WindowApp.h"
#include "app/script/ScriptRunner.h"
#include "platform/camera/CameraSource.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace {

// The text repeats values that the code holds: the 1280x720 default from RunCommandLine, the
// camera test defaults from CamerasCommand.cpp and the exit codes. A change to one of them has to
// be made here as well.
const char* kUsage =
    "Usage: clayvoxen [OPTIONS] [COMMAND]\n"
    "\n"
    "Clayvoxen, a stop-motion animation studio.\n"
    "\n"
    "Without a command the window app opens.\n"
    "\n"
    "Commands:\n"
    "  list [--json]        print the stored projects, newest first\n"
    "  cameras              list the webcams found, what each offers, and why a\n"
    "                       device is not used\n"
    "  cameras --test [--seconds S] [--size WxH] [--fps N]\n"
    "                       open the camera the app would use (or the one given\n"
    "                       with --camera) and report the pictures and the rate\n"
    "                       it delivers (default 3 s, 1280x720, 30 fps)\n"
    "  export PROJECT --format mp4|gif|zip [-o FILE] [--json]\n"
    "                       export a project (an id or a unique title): movies to\n"
    "                       the Videos folder, GIFs to Pictures, archives into the\n"
    "                       current directory, unless -o says where\n"
    "  export --all --format mp4 -o DIR [--json]\n"
    "                       every project's movie into DIR, newest first\n"
    "  import FILE.zip [--json]\n"
    "                       import a project archive; prints the new project's id\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR       private data directory (default $XDG_DATA_HOME/clayvoxen,\n"
    "                       or ~/.local/share/clayvoxen)\n"
    "  --assets-dir DIR     read-only assets (default: the installed or source assets)\n"
    "  --camera CAMERA      the camera to use: synthetic (a studio scene of ours),\n"
    "                       v4l2:/dev/videoN, lavfi:GRAPH (an FFmpeg test source,\n"
    "                       e.g. lavfi:testsrc2=size=640x480:rate=30) or folder:DIR\n"
    "                       (its JPEG pictures, in name order); default: the first\n"
    "                       webcam, the studio scene when there is none\n"
    "  --verbose            print informational log lines on stderr\n"
    "  --screenshot FILE.png [--frames N] [--size WxH]\n"
    "                       run N frames headless at 1280x720 (or WxH) and write\n"
    "                       what the window would show (default: until the first\n"
    "                       screen has been drawn)\n"
    "  --script FILE [--size WxH]\n"
    "                       run the app headless on a 60 fps clock, driven by the\n"
    "                       commands in FILE ('-' for standard input), one a line:\n"
    "                       frames N, wait S, tap T, press T, move X,Y, release,\n"
    "                       drag T T [S], key [Ctrl+]NAME, type TEXT,\n"
    "                       screenshot FILE.png, dump [PATH], quit ('#' comments).\n"
    "                       T is X,Y in window pixels or an object path such as\n"
    "                       Transition/Logo ('*' for any one name). Exit code 2\n"
    "                       for a bad script, 3 for a missing or hidden object\n"
    "  --help               show this help\n"
    "  --version            show the version\n"
    "\n"
    "Exit codes:\n"
    "  0    done\n"
    "  1    failed: no display, no picture from the camera, a screenshot not\n"
    "       written\n"
    "  2    bad input: an unreadable data directory, a script that does not\n"
    "       parse, an assets folder without Clayvoxen's assets\n"
    "  3    a script named an object that is missing, inactive or hidden\n"
    "  64   the command line is wrong (an unknown option or command, a bad\n"
    "       value, an option the command does not use)\n";

// Returns 64 so that callers can print and leave in one statement; nothing has been started at
// that point.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "clayvoxen: %s\nTry 'clayvoxen --help'.\n", message.c_str());
    return 64;
}

// WIDTHxHEIGHT and nothing more.
bool ParseSize(const std::string& v, int& width, int& height) {
    // Receives from %n the number of characters read, which must equal the length of the text:
    // "1280x720p" reads 8 of 9 and is refused. %n does not count towards sscanf's result, hence
    // the comparison with 2.
    int used = 0;
    // %d would skip leading blanks and take a sign, so the first character has to be a digit.
    if (v.empty() || v[0] < '0' || v[0] > '9') return false;
    if (std::sscanf(v.c_str(), "%dx%d%n", &width, &height, &used) != 2 || used != static_cast<int>(v.size()))
        return false;
    // Both numbers are already written by now, even when the range refuses them; the caller gives
    // up in that case and does not use them.
    return width >= 16 && height >= 16 && width <= 16384 && height <= 16384;
}

// An assets folder of ours has the start-up list and the language list;
// anything else would run on with placeholder squares and forty warnings.
bool HoldsOurAssets(const std::filesystem::path& dir) {
    // With an error code is_regular_file does not throw, so a missing or unreadable folder simply
    // counts as not ours.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "config" / "LoadBeforeScenes.json", ec) &&
           std::filesystem::is_regular_file(dir / "i18n" / "languages.json", ec);
}

}  // namespace

// Arguments are read from left to right and the first error ends the run. The checks on
// combinations wait until the loop is over, so that the order of the options does not matter to
// them.
int RunCommandLine(int argc, char** argv) {
    std::vector<std::string> rest;
    bool verbose = false;
    std::string screenshot;
    std::string scriptFile;
    int frames = 0, width = 1280, height = 720;  // 0: until the first screen is drawn
    std::string assetsDir;
    bool framesGiven = false, sizeGiven = false, cameraGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Answered as soon as it is met, also after a command word: "list --help" prints this help
        // and does not list anything.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("clayvoxen %s%s\n", build::kVersion,
                        std::strcmp(build::kEdition, "Education") == 0 ? " edu" : "");
            return 0;
        }
        // These two are recognised before and after the command word, so a command does not get to
        // see them among its arguments.
        if (a == "--data-dir" || a == "--assets-dir") {
            // An empty value, as from an unset shell variable in quotes, is refused instead of
            // being taken as a directory.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return UsageError(a + " needs a directory");
            const std::string dir = argv[++i];
            if (a == "--data-dir") {
                Paths::SetDataDirOverride(dir);
            } else {
                Paths::SetAssetsDirOverride(dir);
                // Kept beside the override because the checks after the loop need to know that a
                // folder was given, and which.
                assetsDir = dir;
            }
            continue;
        }
        if (a == "--camera") {
            if (i + 1 >= argc) return UsageError("--camera needs a camera");
            std::string error;
            auto source = ParseCameraSource(argv[++i], &error);
            // The parser's own message says what is wrong with the camera, and is passed on as the
            // usage error.
            if (!source) return UsageError(error);
            CameraSetting::SetSource(std::move(source));
            cameraGiven = true;
            continue;
        }
        if (a == "--verbose") {
            verbose = true;
            continue;
        }
        // --frames and --size belong to --screenshot; after a command word
        // they are that command's own.
        if (a == "--script") {
            // A lone "-" passes this test, as it stands for standard input.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return UsageError("--script needs a file, or - for standard input");
            scriptFile = argv[++i];
            continue;
        }
        // The place of --size decides whose it is: "cameras --size 640x480" leaves it in `rest`
        // for the camera test, while "--size 640x480 cameras" sets the app's own size and is
        // refused after the loop.
        if (a == "--screenshot" || (rest.empty() && (a == "--frames" || a == "--size"))) {
            if (i + 1 >= argc) return UsageError(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--screenshot") {
                screenshot = v;
            } else if (a == "--frames") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // 0 is refused because `frames` uses it inside for "until the first screen is
                // drawn"; leaving the option out is the way to ask for that.
                if (v.empty() || *end || n < 1 || n > 1000000) return UsageError("--frames needs a count from 1");
                frames = static_cast<int>(n);
                framesGiven = true;
            } else if (!ParseSize(v, width, height)) {
                return UsageError("--size needs WIDTHxHEIGHT from 16x16 to 16384x16384, e.g. 1280x720");
            } else {
                sizeGiven = true;
            }
            continue;
        }
        // Before the command word only our own options come; after it, the
        // command's.
        if (rest.empty() && a.size() > 1 && a[0] == '-') return UsageError("unknown option '" + a + "'");
        rest.push_back(a);
    }
    if (!rest.empty()) {
        const std::string& command = rest.front();
        // Stands for list and cameras alone. With other command words --screenshot and --script
        // are refused further down, in their own branches.
        const bool known = command == "list" || command == "cameras";
        if (known && !screenshot.empty()) return UsageError("--screenshot runs the app, not a command");
        if (known && !scriptFile.empty()) return UsageError("--script runs the app, not a command");
        // Each pair tells whether an option was given that the command has no use for. --camera
        // counts for list only, since cameras opens the chosen device: "--camera synthetic list"
        // is refused, "--camera synthetic cameras" is not.
        for (const auto& [given, option] : {std::pair{framesGiven, "--frames"}, std::pair{sizeGiven, "--size"},
                                            std::pair{cameraGiven && command == "list", "--camera"},
                                            std::pair{!assetsDir.empty(), "--assets-dir"}})
            if (known && given) return UsageError("'" + command + "' does not use " + option);
    } else {
        if (framesGiven && screenshot.empty()) return UsageError("--frames goes with --screenshot");
        // The size serves both headless ways of running, so either one is enough to allow it.
        if (sizeGiven && screenshot.empty() && scriptFile.empty())
            return UsageError("--size goes with --screenshot or --script");
        if (framesGiven && !scriptFile.empty()) return UsageError("--frames goes with --screenshot, not --script");
        // Checked when no command word is given and a folder was named. The result is 2 and not
        // 64, because the command line itself is well formed and it is the folder that does not
        // fit.
        if (!assetsDir.empty() && !HoldsOurAssets(assetsDir)) {
            std::fprintf(stderr,
                         "clayvoxen: %s holds no Clayvoxen assets (config/LoadBeforeScenes.json and "
                         "i18n/languages.json are missing); give the assets folder of the source tree or of "
                         "the installation\n",
                         assetsDir.c_str());
            return 2;
        }
    }
    // Set before anything below starts, so that the chosen level holds from the first log line of
    // the app or command.
    Log::SetStderrLevel(verbose ? LogLevel::Info : LogLevel::Warning);

    if (!scriptFile.empty()) {
        // A script excludes both a command word and --screenshot; a script takes its pictures with
        // its own screenshot command.
        if (!rest.empty() || !screenshot.empty()) return UsageError("--script runs the app, not a command");
        return script::RunScriptFile(scriptFile, width, height);
    }
    if (!screenshot.empty()) {
        if (!rest.empty()) return UsageError("--screenshot runs the app, not a command");
        // `frames` is still 0 here when --frames was not given, which leaves the length of the run
        // to the first drawn screen.
        return RunScreenshot(screenshot, frames, width, height);
    }
    if (rest.empty()) return RunWindowApp();
    const std::string command = rest.front();
    // The command word itself is left out, so a command's own parser starts with its first
    // argument at index 0.
    const std::vector<std::string> args(rest.begin() + 1, rest.end());
    if (command == "list") return RunListCommand(args);
    if (command == "cameras") return RunCamerasCommand(args);
    if (command == "export") return RunExportCommand(args);
    if (command == "import") return RunImportCommand(args);
    // Reached by a word that matched none of the commands, which counts as a usage error and gives
    // 64.
    return UsageError("unknown command '" + command + "'");
}

}  // namespace cvx
