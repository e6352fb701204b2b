#pragma once
// The commands of a scripted run (`clayvoxen --script FILE`), one a line.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cvx::script {

// Where the pointer goes: window pixels, or an object path from the scene
// root ("Canvas/Menu/Start", '*' for any one name).
struct Target {
    bool isPoint = false;
    float x = 0, y = 0;
    std::string path;
};

enum class Kind { Frames, Wait, WaitFor, Tap, Press, Move, Release, Drag, Key, KeyDown, KeyUp, Type, Screenshot, Dump, Record, Quit };

struct Command {
    Kind kind = Kind::Quit;
    int line = 0;
    int frames = 0;          // frames; record: every how many frames (0: stop)
    double seconds = 0;      // wait; drag (0: the default)
    Target target, target2;  // tap, press, move, drag
    std::string text;        // key name (with "Ctrl+"), typed text, screenshot file, dump path,
                             // record folder
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error;  // empty when every line was understood
    int errorLine = 0;
};

ParseResult Parse(std::string_view script);

}  // namespace cvx::script
