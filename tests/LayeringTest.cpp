// The layering of src/: which folder may include which. One include root
// lets any file include any other, so this test reads every #include under
// src/ and names each one that climbs against the layers. The rules are the
// ones docs/architecture.md explains.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    std::string folder;                   // "model", "platform/os", "platform/*"
    std::vector<std::string> mayInclude;  // folders; "platform" is every platform folder
    std::string why;
};

const std::vector<std::string> kPlatformBase = {"platform/core", "platform/os", "platform/image"};
const std::vector<std::string> kBelowScreens = {"platform", "foundation", "model", "imaging"};

std::vector<std::string> Plus(std::vector<std::string> list, const std::vector<std::string>& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"platform/core", {}, "the core of the platform includes no other folder"},
        {"platform/os", {"platform/core"},
         "paths, files, clock and log sit at the bottom: os includes only core"},
        // Codecs and other leaf services: they work on bytes and pictures,
        // never on devices, the engine or the desktop.
        {"platform/image", kPlatformBase, "codecs include only core, os and image"},
        {"platform/audio", kPlatformBase, "codecs include only core, os and image"},
        {"platform/gif", kPlatformBase, "codecs include only core, os and image"},
        {"platform/archive", kPlatformBase, "codecs include only core, os and image"},
        {"platform/serialization", kPlatformBase, "codecs include only core, os and image"},
        {"platform/i18n", kPlatformBase, "leaf services include only core, os and image"},
        {"platform/tween", kPlatformBase, "leaf services include only core, os and image"},
        {"platform/analytics", kPlatformBase, "leaf services include only core, os and image"},
        {"platform/*", {"platform"}, "the platform includes no app folder"},
        {"foundation", {"platform"}, "foundation includes only the platform"},
        {"model", {"platform", "foundation"},
         "the model includes no screen, widget, layout or imaging code"},
        {"imaging", {"platform", "foundation", "model"},
         "imaging includes no screen, widget or layout"},
        {"ui", Plus(kBelowScreens, {"sound"}),
         "generic UI components include no editor, player, exporter, shell or layout"},
        {"sound", Plus(kBelowScreens, {"ui", "editing", "playback", "shell"}),
         "screen folders include no layout and no app"},
        {"playback", Plus(kBelowScreens, {"sound", "ui", "shell"}),
         "the player works on projects, never on editors"},
        {"export", Plus(kBelowScreens, {"sound", "ui", "playback", "shell"}),
         "the exporters work on projects, never on editors"},
        {"editing", Plus(kBelowScreens, {"sound", "ui", "playback", "export", "shell"}),
         "screen folders include no layout and no app"},
        {"shell", Plus(kBelowScreens, {"sound", "ui", "playback", "export", "editing"}),
         "screen folders include no layout and no app: scenes load by name"},
        {"scenes", Plus(kBelowScreens, {"sound", "ui", "playback", "export", "editing", "shell"}),
         "layouts are included by the app alone"},
        {"app", Plus(kBelowScreens,
                     {"sound", "ui", "playback", "export", "editing", "shell", "scenes"}),
         "the app may include every folder"},
    };
    return rules;
}

// Files whose behaviour ties imaging to the screens: the green-screen
// pop-up is made of the generic UI components. The tie stays in these files.
struct Tie {
    std::string file;  // relative to src/, without its extension
    std::vector<std::string> mayAlsoInclude;
};
const std::vector<Tie> kTies = {
    {"imaging/GreenscreenPopup", {"ui"}},
    {"imaging/GreenscreenBgCell", {"ui"}},
    // The premiere is the edit scene's last editor and opens the export.
    {"playback/Premiere", {"editing", "export"}},
};

bool TiedAllows(const std::string& file, const std::string& to) {
    const std::string stem = file.substr(0, file.rfind('.'));
    for (const Tie& t : kTies)
        if (t.file == stem && std::find(t.mayAlsoInclude.begin(), t.mayAlsoInclude.end(), to) != t.mayAlsoInclude.end())
            return true;
    return false;
}

// The folder a path under src/ belongs to: "platform/os" for
// "platform/os/Files.h", "model" for "model/Project.h"; empty for a file at
// the top of src/.
std::string FolderOf(const std::string& path) {
    const auto first = path.find('/');
    if (first == std::string::npos) return {};
    if (path.compare(0, first, "platform") != 0) return path.substr(0, first);
    const auto second = path.find('/', first + 1);
    if (second == std::string::npos) return {};
    return path.substr(0, second);
}

const Rule* RuleFor(const std::string& folder) {
    for (const Rule& r : Rules())
        if (r.folder == folder) return &r;
    if (folder.starts_with("platform/"))
        for (const Rule& r : Rules())
            if (r.folder == "platform/*") return &r;
    return nullptr;
}

bool Allows(const Rule& rule, const std::string& from, const std::string& to) {
    if (from == to) return true;
    return std::any_of(rule.mayInclude.begin(), rule.mayInclude.end(), [&](const std::string& f) {
        return f == to || (f == "platform" && to.starts_with("platform/"));
    });
}

// Why `file` (relative to src/) may not include `included` (relative to
// src/), or nothing when it may.
std::optional<std::string> Violation(const std::string& file, const std::string& included) {
    const std::string from = FolderOf(file);
    const std::string to = FolderOf(included);
    const Rule* rule = RuleFor(from);
    if (rule == nullptr) return "no layering rule for folder '" + from + "'";
    if (Allows(*rule, from, to) || TiedAllows(file, to)) return std::nullopt;
    return "includes " + (to.empty() ? included : to) + "/, but " + rule->why;
}

struct Include {
    int line = 0;
    std::string path;  // relative to src/
};

// The quoted includes of `file` that name a file under `srcRoot`, resolved
// the way the compiler does: beside the including file first, then from
// the include root. Generated headers and libraries' headers are skipped.
std::vector<Include> IncludesOf(const fs::path& srcRoot, const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        const std::string name = m[1];
        for (const fs::path& candidate : {file.parent_path() / name, srcRoot / name}) {
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) continue;
            found.push_back({line, fs::relative(fs::weakly_canonical(candidate), srcRoot).string()});
            break;
        }
    }
    return found;
}

TEST(LayeringTest, RulesTellAllowedIncludesFromClimbingOnes) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/os/Files.cpp", "platform/os/Log.h", true},
        {"platform/os/Files.cpp", "platform/core/Assert.h", true},
        {"platform/os/Gallery.cpp", "platform/image/Picture.h", false},
        {"platform/os/Permissions.cpp", "platform/camera/CameraDevices.h", false},
        {"platform/image/Picture.cpp", "platform/os/Log.h", true},
        {"platform/image/Picture.cpp", "platform/engine/Engine.h", false},
        {"platform/desktop/Permissions.cpp", "platform/camera/CameraDevices.h", true},
        {"platform/video/VideoPlayer.cpp", "model/Project.h", false},
        {"foundation/QLog.cpp", "model/AppData.h", false},
        {"model/Project.cpp", "foundation/QLog.h", true},
        {"model/Project.cpp", "ui/BaseButton.h", false},
        {"model/Project.cpp", "imaging/DeviceCamera.h", false},
        {"imaging/GreenscreenPopup.h", "ui/ImageButton.h", true},
        {"imaging/GreenscreenPopup.h", "editing/PhotosEditor.h", false},
        {"imaging/DeviceCamera.cpp", "ui/ImageButton.h", false},
        {"ui/BaseButton.cpp", "sound/SoundsPlayer.h", true},
        {"ui/BaseButton.cpp", "editing/FramesStrip.h", false},
        {"sound/SoundsEditor.cpp", "editing/FramesStrip.h", true},
        {"playback/ProjectPlayer.cpp", "editing/EditScene.h", false},
        {"export/ExportCoordinator.cpp", "editing/EditScene.h", false},
        {"export/ExportCoordinator.cpp", "shell/Dialog.h", true},
        {"shell/StartMenu.cpp", "scenes/StartMenuLayout.h", false},
        {"scenes/StartMenuLayout.cpp", "shell/StartMenu.h", true},
        {"app/main.cpp", "scenes/SceneLayouts.h", true},
        {"newfolder/Thing.cpp", "model/Project.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Violation(c.file, c.included).has_value(), c.allowed)
            << c.file << " including " << c.included;
    EXPECT_EQ(*Violation("newfolder/Thing.cpp", "model/Project.h"),
              "no layering rule for folder 'newfolder'");
}

TEST(LayeringTest, NoIncludeUnderSrcClimbsAgainstTheLayers) {
    const fs::path srcRoot = fs::weakly_canonical(CLAYVOXEN_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(srcRoot / "platform")) << srcRoot;
    int files = 0;
    int includes = 0;
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        const std::string file = fs::relative(entry.path(), srcRoot).string();
        for (const Include& inc : IncludesOf(srcRoot, entry.path())) {
            ++includes;
            if (auto why = Violation(file, inc.path))
                faults.push_back("src/" + file + ":" + std::to_string(inc.line) + ": " + *why);
        }
    }
    // The walk must have seen the tree, or passing means nothing.
    EXPECT_GT(files, 100);
    EXPECT_GT(includes, 500);
    std::string report;
    for (const auto& f : faults) report += f + "\n";
    EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
