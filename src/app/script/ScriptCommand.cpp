/*
 * Turns the text of a script into a list of commands without touching the app. Parse cuts the text
 * into trimmed lines, passes over blank ones and those starting with '#', takes the first word as
 * the verb and splits the remainder into arguments with Words. A chain of branches then checks the
 * arguments and fills a Command, with Number and ParseTarget reading the values. The first bad
 * line ends the parse with its message and line number, so a caller must look at the error before
 * using the commands.
 */
#include "app/script/ScriptCommand.h"

#include <charconv>
#include <cmath>

namespace cvx::script {

namespace {

// Strips '\r' as well as blanks, so a script with CRLF line ends parses like one with LF. The
// result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Words split at blanks; "double quotes" keep blanks inside one word.
bool Words(std::string_view s, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string w;
        // A quote opens a quoted word only as a word's first character; inside a bare word it is
        // an ordinary character. `"a b" c` gives `a b` and `c`, and `""` gives an empty word.
        if (s[i] == '"') {
            const size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) return false;
            w = std::string(s.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') w.push_back(s[i++]);
        }
        out.push_back(std::move(w));
    }
    return true;
}

// The whole of `s` has to be the number, so "12x" and an empty string fail. from_chars also reads
// "inf" and "nan", which the isfinite test turns away.
bool Number(std::string_view s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// "X,Y" in window pixels, or a path.
Target ParseTarget(const std::string& word) {
    Target t;
    const auto comma = word.find(',');
    double x = 0, y = 0;
    // Both sides of the first comma must be numbers: "100,200" is a point, while "a,b" and "1,2,3"
    // fall through to a path. A blank after the comma would already have split the word in two.
    if (comma != std::string::npos && Number(std::string_view(word).substr(0, comma), x) &&
        Number(std::string_view(word).substr(comma + 1), y)) {
        t.isPoint = true;
        t.x = static_cast<float>(x);
        t.y = static_cast<float>(y);
    } else {
        t.path = word;
    }
    return t;
}

}  // namespace

ParseResult Parse(std::string_view script) {
    ParseResult result;
    int lineNumber = 0;
    while (!script.empty()) {
        const size_t nl = script.find('\n');
        // Without a newline `nl` is npos and the substr takes all that is left, so a last line
        // needs no line end.
        std::string_view line = Trim(script.substr(0, nl));
        script = nl == std::string_view::npos ? std::string_view() : script.substr(nl + 1);
        // Counted before blank lines and remarks are skipped, so that reported numbers match the
        // file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        const size_t space = line.find_first_of(" \t");
        const std::string_view verb = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        std::vector<std::string> args;
        // Returns a copy of the result, which still holds the commands read before the bad line.
        auto fail = [&](std::string why) {
            result.error = std::move(why);
            result.errorLine = lineNumber;
            return result;
        };
        // The text of "type" is not split: quotes and inner blanks are typed as written, and an
        // unpaired quote is no error.
        if (verb != "type" && !Words(rest, args)) return fail("an unclosed quote");

        Command c;
        c.line = lineNumber;
        double v = 0;
        if (verb == "frames") {
            c.kind = Kind::Frames;
            // The range is checked before the cast to int below, so the value fits. "2.5" fails
            // the floor test.
            if (args.size() != 1 || !Number(args[0], v) || v < 1 || v > 1e7 || v != std::floor(v))
                return fail("frames needs a whole number of frames");
            c.frames = static_cast<int>(v);
        } else if (verb == "wait") {
            c.kind = Kind::Wait;
            if (args.size() != 1 || !Number(args[0], v) || v < 0 || v > 3600) return fail("wait needs seconds");
            c.seconds = v;
        } else if (verb == "waitfor") {
            // Things that run on the wall's clock (sounds, the camera, encoders)
            // take a machine-dependent share of the script's own seconds.
            c.kind = Kind::WaitFor;
            // The limit in seconds when the line names none.
            c.seconds = 30;
            if (args.empty() || args.size() > 2 || (args.size() == 2 && (!Number(args[1], v) || v <= 0 || v > 3600)))
                return fail("waitfor needs a target and at most seconds");
            if (args.size() == 2) c.seconds = v;
            c.target = ParseTarget(args[0]);
        } else if (verb == "tap" || verb == "press") {
            c.kind = verb == "tap" ? Kind::Tap : Kind::Press;
            if (args.size() != 1) return fail(std::string(verb) + " needs one target");
            c.target = ParseTarget(args[0]);
        } else if (verb == "move") {
            c.kind = Kind::Move;
            if (args.size() != 1) return fail("move needs one target");
            c.target = ParseTarget(args[0]);
        } else if (verb == "release") {
            c.kind = Kind::Release;
            if (!args.empty()) return fail("release takes nothing");
        } else if (verb == "drag") {
            c.kind = Kind::Drag;
            if (args.size() < 2 || args.size() > 3) return fail("drag needs two targets and maybe seconds");
            c.target = ParseTarget(args[0]);
            c.target2 = ParseTarget(args[1]);
            if (args.size() == 3 && (!Number(args[2], v) || v < 0 || v > 60)) return fail("drag needs seconds");
            // 0 stands for no duration given; the runner then puts in its own default.
            c.seconds = args.size() == 3 ? v : 0;
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            c.kind = verb == "key" ? Kind::Key : verb == "keydown" ? Kind::KeyDown : Kind::KeyUp;
            if (args.size() != 1) return fail(std::string(verb) + " needs one key name");
            c.text = args[0];
        } else if (verb == "type") {
            c.kind = Kind::Type;
            c.text = std::string(rest);
        } else if (verb == "screenshot") {
            c.kind = Kind::Screenshot;
            if (args.size() != 1) return fail("screenshot needs a file name");
            c.text = args[0];
        } else if (verb == "dump") {
            c.kind = Kind::Dump;
            if (args.size() > 1) return fail("dump takes at most a path");
            c.text = args.empty() ? std::string() : args[0];
        } else if (verb == "record") {
            c.kind = Kind::Record;
            // "record off" stops with frames 0. "record shots 2" asks for a picture every second
            // frame in the folder "shots".
            if (args.size() == 1 && args[0] == "off") {
                c.frames = 0;
            } else if (args.size() == 2 && Number(args[1], v) && v >= 1 && v <= 600 && v == std::floor(v)) {
                c.text = args[0];
                c.frames = static_cast<int>(v);
            } else {
                return fail("record needs a folder and every how many frames, or off");
            }
        } else if (verb == "quit") {
            c.kind = Kind::Quit;
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace cvx::script
