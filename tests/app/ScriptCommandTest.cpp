/*
 * Checks the script parser alone, on text and without a running screen. One long script must parse
 * into a list of commands whose fields are then compared by index, and a table of broken scripts
 * must each give an error and the line it stands on. Success is an empty error text, so that is
 * asserted before the commands are read.
 */
#include <gtest/gtest.h>

#include "app/script/ScriptCommand.h"

namespace cvx::script {
namespace {

TEST(ScriptParse, ReadsEveryCommandAndSkipsComments) {
    auto r = Parse(
        "# a comment\n"
        "\n"
        "frames 3\n"
        "wait 0.5\n"
        "tap Canvas/*/Start\n"
        "press 10,20\n"
        "move 30.5,40\n"
        "release\n"
        "drag \"Canvas/Strip/Cell 1\" 600,300 0.4\n"
        "key Ctrl+S\n"
        "keydown r\n"
        "keyup r\n"
        "type Hello  world\n"
        "screenshot out.png\n"
        "dump Canvas\n"
        "dump\n"
        "quit\n"
        "record shots 6\n"
        "record off\n"
        "move Canvas/Button\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 18u);
    EXPECT_EQ(r.commands[0].frames, 3);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_DOUBLE_EQ(r.commands[1].seconds, 0.5);
    EXPECT_EQ(r.commands[2].target.path, "Canvas/*/Start");
    EXPECT_TRUE(r.commands[3].target.isPoint);
    EXPECT_FLOAT_EQ(r.commands[4].target.x, 30.5f);
    // Quotes let a path hold a space and are not part of the stored path.
    EXPECT_EQ(r.commands[6].target.path, "Canvas/Strip/Cell 1");
    EXPECT_TRUE(r.commands[6].target2.isPoint);
    EXPECT_DOUBLE_EQ(r.commands[6].seconds, 0.4);
    EXPECT_EQ(r.commands[7].text, "Ctrl+S");
    EXPECT_EQ(r.commands[8].kind, Kind::KeyDown);
    EXPECT_EQ(r.commands[9].kind, Kind::KeyUp);
    EXPECT_EQ(r.commands[9].text, "r");
    // The text keeps its double space, so it is not split into words and joined again.
    EXPECT_EQ(r.commands[10].text, "Hello  world");
    EXPECT_EQ(r.commands[13].text, "");
    EXPECT_EQ(r.commands[14].kind, Kind::Quit);
    EXPECT_EQ(r.commands[15].text, "shots");
    EXPECT_EQ(r.commands[15].frames, 6);
    // "record off" comes out as a record command with 0 frames, while a written interval of 0 is
    // refused in the table below.
    EXPECT_EQ(r.commands[16].frames, 0);
    EXPECT_EQ(r.commands[17].target.path, "Canvas/Button");
}

TEST(ScriptParse, BadLinesNameTheLine) {
    const std::pair<const char*, int> cases[] = {
        {"frames 1\nfly away\n", 2}, {"frames x\n", 1}, {"frames 0\n", 1},  {"wait -1\n", 1},
        {"move\n", 1},               {"tap\n", 1},      {"drag a\n", 1},    {"tap \"unclosed\n", 1},
        {"release now\n", 1},        {"key\n", 1},      {"keyup\n", 1},     {"screenshot\n", 1}, {"frames 1.5\n", 1},
        {"record\n", 1},             {"record dir 0\n", 1}, {"record dir x\n", 1}, {"record on\n", 1},
        {"waitfor\n", 1},            {"waitfor a 0\n", 1},  {"waitfor a b\n", 1},  {"waitfor a 1 2\n", 1},
    };
    for (auto [text, line] : cases) {
        auto r = Parse(text);
        EXPECT_NE(r.error, "") << text;
        EXPECT_EQ(r.errorLine, line) << text;
    }
}

}  // namespace
}  // namespace cvx::script
