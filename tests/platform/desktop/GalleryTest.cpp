/*
 * Checks how finished movies and pictures are copied into the user's folders: a given name is
 * cleaned, a folder is chosen by kind, and the copy gets a number if the name is taken. The
 * fixture redirects both base folders into a fresh temporary directory, so saving stays away from
 * the real ones. One test drops that redirection to follow the lookup from environment variable to
 * user-dirs.dirs file to the default under HOME. The parsing of that file is also tested by itself
 * on plain strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/ScopedEnv.h"
#include "platform/desktop/Gallery.h"
#include "platform/desktop/UserDirs.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

// Gives each test its own root with a new GUID in the name, so that runs at the same time do not
// meet. The base folder override is static state of Gallery, so TearDown has to clear it for the
// tests that follow.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("cvx-gallery-test-" + NewGuid());
        fs::create_directories(m_root);
        // Only the root exists at this point. Videos and Pictures are left uncreated, so the first
        // Save has to make the whole path.
        Gallery::SetBaseDirsOverride(m_root / "Videos", m_root / "Pictures");
    }
    void TearDown() override {
        Gallery::ClearBaseDirsOverride();
        std::error_code ec;
        // The overload with an error code does not throw on a filesystem error, so a failed
        // removal does not fail the test.
        fs::remove_all(m_root, ec);
    }
    fs::path WriteSource(const std::string& name, const std::string& content) const {
        const fs::path p = m_root / name;
        // The unnamed stream is destroyed at the end of this statement, so the content is flushed
        // and the file closed before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    // Directory iteration has no defined order, so the names are sorted to be comparable. The
    // order is by bytes: "-" comes before "C", and a space before a dot, so "Clip (2)" precedes
    // "Clip.mp4". Subdirectories are listed but not entered.
    static std::vector<std::string> Names(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path m_root;
};

TEST(GalleryFileName, IsMadeSafeToCreate) {
    struct Case {
        std::string given;
        GalleryKind kind;
        std::string expected;
    };
    // Slashes become dashes first and leading dots are dropped after: "../../etc/passwd" turns
    // into "..-..-etc-passwd" and then "-..-etc-passwd". If nothing is left before the extension,
    // a default name for the kind takes its place and the extension stays. Control characters and
    // invalid UTF-8 are removed, including the overlong form of a slash, which does not become a
    // dash. The literal with \x7f is split in two because the "de" after it would otherwise be
    // read as more hex digits.
    const Case cases[] = {
        {"My film 2.mp4", GalleryKind::Movie, "My film 2.mp4"},
        {"Ünïcödé 名前.gif", GalleryKind::Picture, "Ünïcödé 名前.gif"},
        {"a/b/c.mp4", GalleryKind::Movie, "a-b-c.mp4"},
        {"../../etc/passwd", GalleryKind::Picture, "-..-etc-passwd"},
        {"..", GalleryKind::Movie, "Clayvoxen Movie"},
        {".", GalleryKind::Picture, "Clayvoxen Picture"},
        {"", GalleryKind::Movie, "Clayvoxen Movie"},
        {".mp4", GalleryKind::Movie, "Clayvoxen Movie.mp4"},
        {"   .gif", GalleryKind::Picture, "Clayvoxen Picture.gif"},
        {".hidden.mp4", GalleryKind::Movie, "hidden.mp4"},
        {"  padded  .mp4", GalleryKind::Movie, "padded.mp4"},
        {"tab\there\nand\x7f" "del.mp4", GalleryKind::Movie, "tabhereanddel.mp4"},
        {"next\xc2\x85line.mp4", GalleryKind::Movie, "nextline.mp4"},  // C1 control
        {"bad\xff\xfe utf8\xe2\x82.mp4", GalleryKind::Movie, "bad utf8.mp4"},
        {"overlong\xc0\xaf.mp4", GalleryKind::Movie, "overlong.mp4"},
        {"Version 1.5", GalleryKind::Movie, "Version 1.5"},
        {"weird.ext with space", GalleryKind::Movie, "weird.ext with space"},
    };
    for (const Case& c : cases) EXPECT_EQ(Gallery::SanitizeFileName(c.given, c.kind), c.expected) << c.given;
}

TEST(GalleryFileName, LongNamesAreCutOnCharacterBoundaries) {
    std::string title;
    for (int i = 0; i < 300; ++i) title += "é";  // two bytes each
    const std::string name = Gallery::SanitizeFileName(title + ".mp4", GalleryKind::Movie);
    // Needed before the substr below: with a shorter name, size() - 4 would wrap around and substr
    // would throw.
    ASSERT_GE(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".mp4");
    const std::string stem = name.substr(0, name.size() - 4);
    // The stem goes in with 600 bytes and may keep 200. The lower bound of 198 leaves room for
    // dropping a character that would straddle the limit, but not for cutting much more.
    EXPECT_LE(stem.size(), 200u);
    EXPECT_GE(stem.size(), 198u);
    EXPECT_EQ(stem.size() % 2, 0u) << "a character was split";
    EXPECT_EQ(Gallery::SanitizeFileName(stem + ".mp4", GalleryKind::Movie), name);  // stable
}

TEST_F(GalleryTest, SavesCopiesNumberedWithoutTouchingTheUsersFiles) {
    const fs::path source = WriteSource("clip.mp4", "movie bytes");
    const fs::path folder = m_root / "Videos" / "Clayvoxen";
    EXPECT_EQ(Gallery::Folder(GalleryKind::Movie), folder);
    EXPECT_EQ(Gallery::Folder(GalleryKind::Picture), m_root / "Pictures" / "Clayvoxen");

    // This first save also creates the folder, which the plain stream below relies on to place its
    // file.
    EXPECT_EQ(Gallery::Save(source, "Clip.mp4", GalleryKind::Movie), folder / "Clip.mp4");
    // The user's own file under the next number stays as it is.
    std::ofstream(folder / "Clip (2).mp4") << "mine";
    // "Clip.mp4" and "Clip (2).mp4" are taken, so the first free number is 3. The number goes
    // before the extension, or at the end when there is none, as with "Clip (2)" below.
    EXPECT_EQ(Gallery::Save(source, "Clip.mp4", GalleryKind::Movie), folder / "Clip (3).mp4");
    EXPECT_EQ(Gallery::Save(source, "Clip.mp4", GalleryKind::Movie), folder / "Clip (4).mp4");
    EXPECT_EQ(Gallery::Save(source, "Clip", GalleryKind::Movie), folder / "Clip");
    EXPECT_EQ(Gallery::Save(source, "Clip", GalleryKind::Movie), folder / "Clip (2)");
    // The slash becomes a dash and the leading dots go, so the copy stays inside the folder as
    // "-Clip.mp4" and does not climb to Videos.
    EXPECT_EQ(Gallery::Save(source, "../Clip.mp4", GalleryKind::Movie), folder / "-Clip.mp4");

    EXPECT_EQ(ReadFileText(folder / "Clip (2).mp4"), "mine");
    for (const char* name : {"Clip.mp4", "Clip (3).mp4", "Clip (4).mp4", "Clip", "Clip (2)", "-Clip.mp4"})
        EXPECT_EQ(ReadFileText(folder / name), "movie bytes") << name;
    // Only the saved files: no temporary is left, nothing went outside.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"-Clip.mp4", "Clip", "Clip (2)", "Clip (2).mp4",
                                                       "Clip (3).mp4", "Clip (4).mp4", "Clip.mp4"}));
    EXPECT_EQ(Names(m_root / "Videos"), std::vector<std::string>{"Clayvoxen"});
    EXPECT_TRUE(fs::exists(source));  // copied, not moved
}

TEST_F(GalleryTest, FailuresReportNoPathAndLogWhy) {
    LogCapture log;
    EXPECT_EQ(Gallery::Save(m_root / "gone.gif", "gone.gif", GalleryKind::Picture), fs::path());
    EXPECT_TRUE(log.Contains("gone.gif"));
    // The root is an existing path but a directory, which must be refused just like a missing
    // source.
    EXPECT_EQ(Gallery::Save(m_root, "dir.gif", GalleryKind::Picture), fs::path());  // not a file

    // The gallery folder cannot be made: a file is in its way.
    const fs::path source = WriteSource("a.gif", "GIF89a");
    // The fixture does not create Pictures, so it has to be made here before a file can be put in
    // the folder's place.
    fs::create_directories(m_root / "Pictures");
    std::ofstream(m_root / "Pictures" / "Clayvoxen") << "in the way";
    // Drops the messages of the two failures above, so that the check below can only be met by
    // this one.
    log.Clear();
    EXPECT_EQ(Gallery::Save(source, "a.gif", GalleryKind::Picture), fs::path());
    EXPECT_TRUE(log.Contains("cannot create"));
}

TEST(UserDirsFile, FindsTheUsersDirectoryLines) {
    const fs::path home = "/home/ann";
    struct Case {
        const char* text;
        std::optional<fs::path> expected;
    };
    // A value counts only in closed double quotes, and only if it is absolute or starts with $HOME
    // followed by a slash or the end; "$HOMEx" is therefore no match. Leading blanks and a missing
    // final newline are accepted, and a backslash escape is resolved, so Quote\"d reads as
    // Quote"d. The variable name must match in full: XDG_VIDEOS_DIRS is another one.
    const Case cases[] = {
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", home / "Videos"},
        {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_VIDEOS_DIR=\"$HOME/My Films\"\n", home / "My Films"},
        {"XDG_VIDEOS_DIR=\"/srv/films\"", fs::path("/srv/films")},
        {"XDG_VIDEOS_DIR=\"$HOME/\"", home},
        {"XDG_VIDEOS_DIR=\"$HOME\"", home},
        {"XDG_VIDEOS_DIR=\"$HOME/Quote\\\"d\"", home / "Quote\"d"},
        {"XDG_VIDEOS_DIR=\"$HOME/a\"\nXDG_VIDEOS_DIR=\"$HOME/b\"\n", home / "b"},  // the last one counts
        {"XDG_VIDEOS_DIR=\"relative/dir\"", std::nullopt},
        {"XDG_VIDEOS_DIR=\"$HOMEx/dir\"", std::nullopt},
        {"XDG_VIDEOS_DIR=$HOME/Videos", std::nullopt},
        {"XDG_VIDEOS_DIR=\"$HOME/unterminated", std::nullopt},
        {"#XDG_VIDEOS_DIR=\"$HOME/Videos\"", std::nullopt},
        {"XDG_VIDEOS_DIRS=\"$HOME/Videos\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDirs::FindInUserDirsFile(c.text, "XDG_VIDEOS_DIR", home), c.expected) << c.text;
}

TEST_F(GalleryTest, FoldersFollowTheXdgUserDirs) {
    // Undoes what SetUp did, since the override would hide the lookup tested here. Clearing it
    // again in TearDown does no harm.
    Gallery::ClearBaseDirsOverride();
    ScopedEnv env;
    env.Set("HOME", m_root.string());
    // Any of these three may be set on the machine running the test and would change the answers,
    // so they are removed first.
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("XDG_VIDEOS_DIR", std::nullopt);
    env.Set("XDG_PICTURES_DIR", std::nullopt);

    // Neither a variable nor a file: ~/Videos and ~/Pictures.
    EXPECT_EQ(Gallery::Folder(GalleryKind::Movie), m_root / "Videos" / "Clayvoxen");
    EXPECT_EQ(Gallery::Folder(GalleryKind::Picture), m_root / "Pictures" / "Clayvoxen");

    // The user's file in ~/.config.
    fs::create_directories(m_root / ".config");
    std::ofstream(m_root / ".config" / "user-dirs.dirs")
        << "XDG_VIDEOS_DIR=\"$HOME/Filmy\"\nXDG_PICTURES_DIR=\"/data/Obrázky\"\n";
    // The expected folder changes with no reset in between, so Gallery::Folder must not hold on to
    // an earlier answer.
    EXPECT_EQ(Gallery::Folder(GalleryKind::Movie), m_root / "Filmy" / "Clayvoxen");
    EXPECT_EQ(Gallery::Folder(GalleryKind::Picture), fs::path("/data/Obrázky") / "Clayvoxen");

    // $XDG_CONFIG_HOME moves the file.
    fs::create_directories(m_root / "conf");
    std::ofstream(m_root / "conf" / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/Elsewhere\"\n";
    env.Set("XDG_CONFIG_HOME", (m_root / "conf").string());
    EXPECT_EQ(Gallery::Folder(GalleryKind::Movie), m_root / "Elsewhere" / "Clayvoxen");
    // The new file has no line for pictures, so the default under HOME applies. The /data entry in
    // ~/.config is not consulted any more: the two files are not merged.
    EXPECT_EQ(Gallery::Folder(GalleryKind::Picture), m_root / "Pictures" / "Clayvoxen");

    // The environment variable wins; a relative one is ignored.
    env.Set("XDG_VIDEOS_DIR", "/mnt/videos");
    EXPECT_EQ(Gallery::Folder(GalleryKind::Movie), fs::path("/mnt/videos") / "Clayvoxen");
    env.Set("XDG_VIDEOS_DIR", "videos");
    // A relative value falls through to the next source, the file under conf, and not straight to
    // ~/Videos.
    EXPECT_EQ(Gallery::Folder(GalleryKind::Movie), m_root / "Elsewhere" / "Clayvoxen");
}

}  // namespace
}  // namespace cvx
