// The build installed as a desktop program into a prefix of its own: the
// installed binary runs from there on its installed assets, and the
// launcher entry, the metainfo, the file type and the icons are where a
// desktop looks for them and pass the desktop's own validators.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "platform/image/ScaledImageDecoder.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool HasProgram(const std::string& name) {
    return test::RunShellCommand("command -v " + name + " >/dev/null 2>&1").code == 0;
}

Picture ReadPicture(const fs::path& file, int maxSide) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImageScaled(bytes, maxSide, false);
}

TEST(Install, TheInstalledProgramRunsOnItsOwnAssetsAndItsDesktopFilesValidate) {
    test::TempDir dir;
    const fs::path prefix = dir / "prefix";
    const std::string id = CLAYVOXEN_APP_ID;
    const auto install = test::RunShellCommand(std::string("'" CLAYVOXEN_CMAKE "' --install '" CLAYVOXEN_BUILD_DIR
                                                           "' --prefix ") +
                                               Quoted(prefix) + " 2>&1");
    ASSERT_EQ(install.code, 0) << install.out;

    const fs::path share = prefix / "share";
    const fs::path binary = prefix / "bin" / "clayvoxen";
    const fs::path desktop = share / "applications" / (id + ".desktop");
    const fs::path metainfo = share / "metainfo" / (id + ".metainfo.xml");
    for (const fs::path& p : {binary, desktop, metainfo, share / "mime" / "packages" / (id + ".xml"),
                              share / "clayvoxen" / "config" / "LoadBeforeScenes.json",
                              share / "clayvoxen" / "config" / "ClayvoxenRuntimeConfig.json",
                              share / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg")})
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const Picture icon = ReadPicture(share / "icons" / "hicolor" / dim / "apps" / (id + ".png"), 4096);
        ASSERT_TRUE(icon) << dim;
        EXPECT_EQ(icon->width(), size);
        EXPECT_EQ(icon->height(), size);
    }
    // A double click runs the installed binary with the file.
    EXPECT_NE(test::TempDir::Read(desktop).find("\nExec=" + binary.string() + " %f\n"), std::string::npos);
    EXPECT_NE(test::TempDir::Read(metainfo).find("<release version=\"" CLAYVOXEN_VERSION "\""), std::string::npos);

    const std::string env = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" + Quoted(dir.path()) +
                            " XDG_DATA_HOME= XDG_CACHE_HOME= ";
    const auto version = test::RunShellCommand(env + Quoted(binary) + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("clayvoxen " CLAYVOXEN_VERSION, 0), 0u) << version.out;

    // Started from elsewhere, without --assets-dir: it finds the installed
    // assets, not the source tree's, and draws the start menu.
    const fs::path shot = dir / "shot.png";
    const auto run = test::RunShellCommand("cd / && " + env + Quoted(binary) + " --verbose --data-dir " +
                                           Quoted(dir / "data") + " --screenshot " + Quoted(shot) + " 2>&1");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("Assets from " + (share / "clayvoxen").string() + "\n"), std::string::npos) << run.out;
    const Picture picture = ReadPicture(shot, 1280);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);

    if (HasProgram("desktop-file-validate")) {
        const auto r = test::RunShellCommand("desktop-file-validate " + Quoted(desktop) + " 2>&1");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out, "");  // hints and warnings too
    }
    if (HasProgram("appstreamcli")) {
        const auto r = test::RunShellCommand("appstreamcli validate --no-net " + Quoted(metainfo) + " 2>&1");
        EXPECT_EQ(r.code, 0) << r.out;
        const auto tree = test::RunShellCommand("appstreamcli validate-tree --no-net " + Quoted(prefix) + " 2>&1");
        EXPECT_EQ(tree.code, 0) << tree.out;
    }
    // The install compiled the file types and the launchers' table: the
    // archives' name is our type, and our type opens with our launcher.
    if (HasProgram("update-mime-database")) {
        const std::string globs = test::TempDir::Read(share / "mime" / "globs2");
        EXPECT_NE(globs.find("application/x-clayvoxen-project:clayvoxenproject-*.zip"), std::string::npos) << globs;
    }
    if (HasProgram("update-desktop-database")) {
        const std::string table = test::TempDir::Read(share / "applications" / "mimeinfo.cache");
        EXPECT_NE(table.find("\napplication/x-clayvoxen-project=" + id + ".desktop;"), std::string::npos) << table;
    }
}

}  // namespace
}  // namespace cvx
