/*
 * Tests writing, listing and extracting zip archives against real files in scratch directories.
 * The first part packs folders and compares what comes back, with the unzip and zip commands as a
 * second opinion on the format. The second part is a table of damaged or hostile archives: each
 * case builds its file when its test runs, and extraction must refuse it with the expected message
 * and leave nothing behind. The last tests pin down the limits at their exact edge, their
 * defaults, and the escaping of names in messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ZipFixtures.h"
#include "platform/archive/ZipCreate.h"
#include "platform/archive/ZipExtract.h"
#include "platform/archive/ZipList.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using testing::FindZipRecords;
using testing::FixtureEntry;
using testing::ListNames;
using testing::RandomBytes;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;
using testing::WriteZip;

// Writes the bytes of the string as they are, without a terminator or line ending changes.
void WriteText(const fs::path& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Maps each path relative to dir to its bytes, so two folders compare with ==. Only regular files
// are entered; an empty folder leaves no trace in the result and has to be checked separately.
std::map<std::string, std::vector<uint8_t>> ReadTree(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = ReadBytes(entry.path());
    return files;
}

// Quotes a path for the shell commands below; it relies on the path having no single quote of its
// own.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// ---------------------------------------------------------------- round trip

TEST(ZipArchive, RoundTripKeepsNamesAndBytes) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directory(project);
    WriteText(project / "project.json", R"({"id":"x","frames":[]})");
    // A file without any data still has to come back as an entry.
    WriteBytes(project / "empty.wav", {});
    // One MiB of random bytes does not shrink, unlike the repeated letter in the last file, so
    // both kinds of data make the trip.
    WriteBytes(project / "noise.bin", RandomBytes(1 << 20, 1));
    WriteBytes(project / "0f0e6b8a-0000-4000-8000-000000000001.jpg", RandomBytes(150'000, 2));
    // The name has an accented letter in UTF-8, spaces and a colon. A colon is refused only where
    // it reads as a drive letter, as in "C:evil.txt", so this one must pass.
    WriteText(project / "caf\xc3\xa9 notes 12:30.txt", std::string(10'000, 'a'));

    const fs::path archive = scratch.path() / "out.zip";
    ASSERT_TRUE(CreateZipFromDirectory(project, archive).ok());

    auto listed = ListZipEntries(archive);
    ASSERT_TRUE(listed.ok()) << listed.message();
    std::vector<std::string> names;
    for (const auto& e : listed.value()) names.push_back(e.name);
    EXPECT_EQ(names, ListNames(project));  // entries at the root, sorted, no directory entry

    const fs::path target = scratch.path() / "restored";
    auto extracted = ExtractZip(archive, target);
    ASSERT_TRUE(extracted.ok()) << extracted.message();
    EXPECT_EQ(ReadTree(target), ReadTree(project));
    // The listing of the parent also shows that neither step left a temporary file or folder
    // beside its result.
    EXPECT_EQ(ListNames(scratch.path()), (std::vector<std::string>{"out.zip", "project", "restored"}));
    // That is mode 0644: no execute bit, and write access for the owner alone.
    EXPECT_EQ(fs::status(target / "noise.bin").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(ZipArchive, OtherUnzipReadsOurArchives) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directory(project);
    WriteText(project / "project.json", "{}");
    WriteBytes(project / "a.jpg", RandomBytes(50'000, 3));
    WriteBytes(project / "empty", {});
    const fs::path archive = scratch.path() / "out.zip";
    ASSERT_TRUE(CreateZipFromDirectory(project, archive).ok());
    // The -t option makes unzip read each entry and check its CRC without writing files, and the
    // exit status is 0 only if all is well. The command has to be installed where the tests run.
    const std::string command = "unzip -tqq " + Quoted(archive) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(ZipArchive, EmptyDirectoryGivesAnEmptyArchive) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directory(project);
    const fs::path archive = scratch.path() / "out.zip";
    ASSERT_TRUE(CreateZipFromDirectory(project, archive).ok());
    auto listed = ListZipEntries(archive);
    ASSERT_TRUE(listed.ok()) << listed.message();
    EXPECT_TRUE(listed.value().empty());
    // Extraction succeeds with no entries at all, and still creates the target folder.
    ASSERT_TRUE(ExtractZip(archive, scratch.path() / "restored").ok());
    EXPECT_TRUE(fs::is_empty(scratch.path() / "restored"));
}

TEST(ZipArchive, CompressionChoice) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directory(project);
    // Compressible on purpose, to see which entries are deflated at all.
    WriteText(project / "frame.jpg", std::string(100'000, 'x'));
    WriteText(project / "sound.wav", std::string(100'000, 'x'));
    WriteText(project / "project.json", std::string(100'000, 'x'));

    // Packs the folder and returns the method of each entry by name. Every call writes the same
    // out.zip, which works because creation replaces an earlier archive.
    auto methods = [&](ZipCompression compression) {
        const fs::path archive = scratch.path() / "out.zip";
        EXPECT_TRUE(CreateZipFromDirectory(project, archive, {compression}).ok());
        std::map<std::string, ZipMethod> byName;
        for (const auto& e : ListZipEntries(archive).value()) byName[e.name] = e.method;
        return byName;
    };
    // All three files have the same content, so only the name can lead Auto to store the JPEG and
    // deflate the rest.
    auto automatic = methods(ZipCompression::Auto);
    EXPECT_EQ(automatic["frame.jpg"], ZipMethod::Store);
    EXPECT_EQ(automatic["sound.wav"], ZipMethod::Deflate);
    EXPECT_EQ(automatic["project.json"], ZipMethod::Deflate);
    // DeflateAll overrides that choice, even for the JPEG.
    EXPECT_EQ(methods(ZipCompression::DeflateAll)["frame.jpg"], ZipMethod::Deflate);
}

TEST(ZipArchive, CreationTakesOnlyTheDirectorysOwnRegularFiles) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directories(project / "sub");
    WriteText(project / "sub" / "inner.txt", "inner");
    WriteText(scratch.path() / "secret.txt", "outside");
    // The link points at a file that exists outside the folder; following it would pack foreign
    // content under the name link.txt.
    fs::create_symlink(scratch.path() / "secret.txt", project / "link.txt");
    WriteText(project / "a.txt", "a");
    const fs::path archive = scratch.path() / "out.zip";
    ASSERT_TRUE(CreateZipFromDirectory(project, archive).ok());
    auto listed = ListZipEntries(archive);
    ASSERT_TRUE(listed.ok());
    // Of three things in the folder, only a.txt counts: the subfolder is not descended into and
    // the link is skipped.
    ASSERT_EQ(listed.value().size(), 1u);
    EXPECT_EQ(listed.value()[0].name, "a.txt");
}

TEST(ZipArchive, CreationReplacesAnEarlierArchiveAndLeavesNoTemporary) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directory(project);
    WriteText(project / "a.txt", "a");
    const fs::path archive = scratch.path() / "out.zip";
    // Not a zip at all, so a list that succeeds afterwards proves the file was replaced and not
    // appended to.
    WriteText(archive, "an older file");
    ASSERT_TRUE(CreateZipFromDirectory(project, archive).ok());
    EXPECT_TRUE(ListZipEntries(archive).ok());
    EXPECT_EQ(ListNames(scratch.path()), (std::vector<std::string>{"out.zip", "project"}));
}

TEST(ZipArchive, CreationFailuresLeaveNothing) {
    ScratchDir scratch;
    const fs::path project = scratch.path() / "project";
    fs::create_directory(project);
    // On Linux a backslash is an ordinary character in a file name, so the file can exist, but
    // creation refuses to put such a name in an archive.
    WriteText(project / "a\\b.txt", "unportable name");
    const fs::path archive = scratch.path() / "out.zip";
    auto status = CreateZipFromDirectory(project, archive);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("backslash"), std::string::npos) << status.message();
    EXPECT_EQ(ListNames(scratch.path()), (std::vector<std::string>{"project"}));

    // The source folder is missing this time, and the message has to name it.
    status = CreateZipFromDirectory(scratch.path() / "missing", archive);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("missing"), std::string::npos) << status.message();
    EXPECT_EQ(ListNames(scratch.path()), (std::vector<std::string>{"project"}));

    if (::geteuid() != 0) {  // root reads anything
        // The first bad file has to go, or creation would fail over its name and never show what
        // an unreadable file does.
        fs::remove(project / "a\\b.txt");
        WriteText(project / "locked.txt", "x");
        fs::permissions(project / "locked.txt", fs::perms::none);
        EXPECT_FALSE(CreateZipFromDirectory(project, archive).ok());
        EXPECT_EQ(ListNames(scratch.path()), (std::vector<std::string>{"project"}));
    }
}

TEST(ZipArchive, NestedPathsAndDirectoryEntriesAreCreatedInside) {
    ScratchDir scratch;
    const fs::path archive = scratch.path() / "in.zip";
    // The entry for "a/" comes after a file that already implied that folder, and must be accepted
    // all the same. Order in an archive is free.
    WriteZip(archive, {{"empty/", ""}, {"a/b/c.txt", "deep"}, {"a/", ""}, {"top.txt", "top"}});
    const fs::path target = scratch.path() / "out";
    auto status = ExtractZip(archive, target);
    ASSERT_TRUE(status.ok()) << status.message();
    // Needs its own check, because ReadTree leaves folders out.
    EXPECT_TRUE(fs::is_directory(target / "empty"));
    EXPECT_EQ(ReadTree(target), (std::map<std::string, std::vector<uint8_t>>{
                                    {"a/b/c.txt", {'d', 'e', 'e', 'p'}}, {"top.txt", {'t', 'o', 'p'}}}));
}

// Imports take archives from anywhere: Info-ZIP's, also streamed through a
// pipe (sizes in data descriptors after the data) and forced to Zip64.
TEST(ZipArchive, ArchivesOfInfoZipExtract) {
    ScratchDir scratch;
    const fs::path tree = scratch.path() / "tree";
    // A subfolder is made here because extraction handles nested paths, although our own creation
    // does not write them.
    fs::create_directories(tree / "sub");
    WriteText(tree / "project.json", "{}");
    WriteBytes(tree / "frame.jpg", RandomBytes(100'000, 4));
    WriteText(tree / "sub" / "deep.txt", std::string(5000, 'x'));
    const std::map<std::string, std::string> commands = {
        {"plain", "zip -q -r ARCHIVE ."},
        {"streamed", "zip -q -r - . | cat > ARCHIVE"},
        {"zip64", "zip -q -r -fz ARCHIVE ."},
    };
    for (const auto& [label, pattern] : commands) {
        SCOPED_TRACE(label);
        const fs::path archive = scratch.path() / (label + ".zip");
        std::string command = pattern;
        // The 7 is the length of the word ARCHIVE, which each pattern contains once.
        command.replace(command.find("ARCHIVE"), 7, Quoted(archive));
        // Changing into the tree makes the entry names relative to it. The archive itself lies
        // outside the tree, so zip does not pack its own output.
        command = "cd " + Quoted(tree) + " && " + command;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const fs::path target = scratch.path() / ("out-" + label);
        auto status = ExtractZip(archive, target);
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_EQ(ReadTree(target), ReadTree(tree));
    }
}

// Two kinds of unusable target: one that already exists, whose content must stay untouched, and
// one whose parent is missing, which must not be created on the way.
TEST(ZipArchive, ExtractionNeedsANewTarget) {
    ScratchDir scratch;
    const fs::path archive = scratch.path() / "in.zip";
    WriteZip(archive, {{"a.txt", "a"}});
    const fs::path target = scratch.path() / "out";
    fs::create_directory(target);
    WriteText(target / "keep.txt", "mine");
    auto status = ExtractZip(archive, target);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("exists"), std::string::npos) << status.message();
    EXPECT_EQ(ListNames(target), (std::vector<std::string>{"keep.txt"}));

    status = ExtractZip(archive, scratch.path() / "no" / "parent");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(ListNames(scratch.path()), (std::vector<std::string>{"in.zip", "out"}));
}

// ----------------------------------------------------------- hostile archives

struct HostileCase {
    // Also the suffix of the test's name, so it has to be unique and made of letters and digits.
    std::string label;
    // Writes the archive to the given path; called by the test and not while the table is built.
    std::function<void(const fs::path& archive)> build;
    std::string expected;  // a fragment of the message
    // Stays at the defaults unless a case names its own, and comes last so that most cases can
    // leave it out.
    ZipExtractLimits limits{};
};

// gtest finds this function by its name and argument type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.label; }

// Postpones the writing until the test runs. The entries are captured by value, since the argument
// is gone by then.
std::function<void(const fs::path&)> Entries(std::vector<FixtureEntry> entries) {
    return [entries](const fs::path& archive) { WriteZip(archive, entries); };
}

// A good entry first, so that a late failure has something to clean up.
std::function<void(const fs::path&)> AfterGoodEntry(FixtureEntry bad) {
    // The good entry takes index 0, so the bad one is at index 1.
    return Entries({{"good.txt", "fine"}, bad});
}

// Writes the entries, then lets `patch` change the bytes.
std::function<void(const fs::path&)> Patched(std::vector<FixtureEntry> entries,
                                             std::function<void(std::vector<uint8_t>&)> patch) {
    // The patch works on the whole file in memory and may change its length too, as the Truncated
    // case does by halving it.
    return [entries, patch](const fs::path& archive) {
        WriteZip(archive, entries);
        auto bytes = ReadBytes(archive);
        patch(bytes);
        WriteBytes(archive, bytes);
    };
}

// Changes only the cap on the total size, so that the other limits cannot be the reason for a
// refusal.
ZipExtractLimits WithMaxBytes(uint64_t bytes) {
    ZipExtractLimits limits;
    limits.maxTotalBytes = bytes;
    return limits;
}

// Each row gives a label, a way to build the archive, a fragment of the expected message and,
// where needed, tighter limits. The fragment matters as much as the refusal: it shows that the
// intended check stopped the archive and not some other one.
std::vector<HostileCase> HostileCases() {
    ZipExtractLimits fiveEntries;
    // Serves two cases. One has six plain entries; the other has a single file below five folders,
    // a/b/c/d/e/f.txt, which makes 1 + 5 = 6 as well.
    fiveEntries.maxEntries = 5;
    ZipExtractLimits noFreeSpace;
    // Asks for 2^62 bytes to remain free, more than any disk has, so the check fails on every
    // machine without filling one.
    noFreeSpace.freeSpaceMargin = uint64_t{1} << 62;
    std::string deep;
    // Gives 1990 folders in a name of 3980 characters, far past the depth limit of 32.
    for (int i = 0; i < 1990; ++i) deep += "d/";
    // Each central record after the first points at the first entry's
    // local data: 40 honest-looking entries inflating one block.
    auto shareTheFirstEntrysData = [](std::vector<uint8_t>& zip) {
        // Index 0 is good.txt and index 1 is part0.bin, whose data the others are made to share;
        // patching therefore starts at index 2.
        const auto records = FindZipRecords(zip);
        // In the zip format the offset of an entry's local header is a four-byte field, 42 bytes
        // into its central record. Copying it from record 1 redirects the other 39 parts.
        for (size_t i = 2; i < records.size(); ++i)
            for (int b = 0; b < 4; ++b) zip[records[i].central + 42 + b] = zip[records[1].central + 42 + b];
    };
    std::vector<FixtureEntry> sharing = {{"good.txt", "fine"}};
    // Each part is 65,536 bytes, so all forty together declare 2,621,440 bytes, well within the
    // default cap. Size alone would not get this archive refused.
    for (int i = 0; i < 40; ++i) sharing.push_back({"part" + std::to_string(i) + ".bin", std::string(1 << 16, 'z')});

    std::vector<HostileCase> cases = {
        {"EmptyName", AfterGoodEntry({"", "x"}), "name is empty"},
        {"Absolute", AfterGoodEntry({"/tmp/cvx-evil", "x"}), "absolute"},
        {"DriveLetter", AfterGoodEntry({"C:evil.txt", "x"}), "drive letter"},
        {"DriveLetterPath", AfterGoodEntry({"c:/evil.txt", "x"}), "drive letter"},
        {"Backslash", AfterGoodEntry({"a\\b.txt", "x"}), "backslash"},
        {"BackslashParent", AfterGoodEntry({"..\\evil.txt", "x"}), "backslash"},
        {"ControlCharacter", AfterGoodEntry({"bad\x01name", "x"}), "control character"},
        {"Newline", AfterGoodEntry({"bad\nname", "x"}), "control character"},
        {"Delete", AfterGoodEntry({"bad\x7fname", "x"}), "control character"},
        {"Dot", AfterGoodEntry({".", "x"}), "\".\" component"},
        {"DotInside", AfterGoodEntry({"a/./b", "x"}), "\".\" component"},
        {"DotDot", AfterGoodEntry({"..", "x"}), "\"..\" component"},
        {"Parent", AfterGoodEntry({"../evil.txt", "x"}), "\"..\" component"},
        {"ParentInside", AfterGoodEntry({"a/../b", "x"}), "\"..\" component"},
        {"ParentDirectory", AfterGoodEntry({"../", ""}), "\"..\" component"},
        {"EmptyComponent", AfterGoodEntry({"a//b", "x"}), "empty path component"},
        // Passes the checks, fails when written: the good entry is removed again.
        {"OverlongName", AfterGoodEntry({std::string(300, 'n'), "x"}), "File name too long"},
        {"Symlink", AfterGoodEntry({"link", "/etc/passwd", S_IFLNK | 0777}), "symbolic link"},
        {"CharacterDevice", AfterGoodEntry({"dev", "", S_IFCHR | 0644}), "not a regular file"},
        {"Fifo", AfterGoodEntry({"pipe", "", S_IFIFO | 0644}), "not a regular file"},
        {"DirectoryModeWithoutSlash", AfterGoodEntry({"dir", "", S_IFDIR | 0755}), "marked as a directory"},
        {"Encrypted", AfterGoodEntry({"secret.txt", "x", std::nullopt, false, "password"}), "encrypted"},
        {"Duplicate",
         Patched({{"good.txt", "fine"}, {"a.txt", "1"}, {"b.txt", "2"}},
                 [](auto& zip) { testing::PatchName(zip, FindZipRecords(zip)[2], "a.txt"); }),
         "entry \"a.txt\" appears more than once"},
        {"DuplicateDirectory",
         Patched({{"d1/", ""}, {"d2/", ""}}, [](auto& zip) { testing::PatchName(zip, FindZipRecords(zip)[1], "d1/"); }),
         "entry \"d1/\" appears more than once"},
        {"FileThenDirectoryOfSameName", Entries({{"a", "file"}, {"a/b", "below"}}), "lies under the file"},
        {"DirectoryThenFileOfSameName", Entries({{"a/b", "below"}, {"a", "file"}}), "other entries lie under it"},
        {"TooManyEntries",
         Entries({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}}), "more than the limit of 5",
         fiveEntries},
        {"DeclaredSizeOverTheCap", Entries({{"good.txt", "fine"}, {"big.bin", std::string(5000, 'z')}}),
         "declare more than the limit of 4096 bytes", WithMaxBytes(4096)},
        {"OverTheFreeSpace", Entries({{"a.txt", "x"}}), "free disk space", noFreeSpace},
        {"FoldersCountAsEntries", Entries({{"a/b/c/d/e/f.txt", "x"}}), "folders they imply are more than the limit of 5",
         fiveEntries},
        {"DeepFolders", Entries({{deep + "f.txt", "x"}, {deep + "g.txt", "x"}}), "nested deeper than the limit of 32"},
        {"JustTooDeep", Entries({{"1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/18/19/20/21/22/23/24/25/26/27/28/29/30/31/32/f", "x"}}),
         "nested deeper"},
        {"OverlappingEntries", Patched(sharing, shareTheFirstEntrysData), "overlap"},
        // Declares 100 bytes, inflates to 16 MiB: counted while inflating,
        // refused long before the cap of 1 MiB would be written.
        {"BombWithLyingSizes",
         Patched({{"good.txt", "fine"}, {"bomb.bin", std::string(16 << 20, '\0')}},
                 [](auto& zip) { testing::PatchDeclaredSize(zip, FindZipRecords(zip)[1], 100); }),
         "inflates past its declared size of 100 bytes", WithMaxBytes(1 << 20)},
        {"StoredEntryWithLyingSize",
         Patched({{"good.txt", "fine"}, {"stored.bin", std::string(5000, 's'), std::nullopt, true}},
                 [](auto& zip) { testing::PatchDeclaredSize(zip, FindZipRecords(zip)[1], 10); }),
         "stored.bin"},
        {"CorruptCrc",
         Patched({{"good.txt", "fine"}, {"data.txt", std::string(3000, 'c')}},
                 [](auto& zip) {
                     // Flipping one bit of the stored checksum makes sure that it differs from the
                     // right one, while the data stays intact.
                     auto record = FindZipRecords(zip)[1];
                     testing::PatchCrc(zip, record, testing::ReadCrc(zip, record) ^ 1u);
                 }),
         "CRC"},
        {"CorruptStoredData",
         Patched({{"good.txt", "fine"}, {"data.bin", std::string(3000, 'd'), std::nullopt, true}},
                 [](auto& zip) { zip[testing::DataOffset(zip, FindZipRecords(zip)[1]) + 1500] ^= 0xff; }),
         "CRC"},
        {"CorruptDeflateStream",
         Patched({{"good.txt", "fine"}, {"data.bin", std::string(1000, 'q') + "tail"}},
                 [](auto& zip) {
                     // Overwrites the start of the compressed data. The low bits of 0xff give a
                     // deflate block type that the format reserves, so inflating fails at the
                     // first block.
                     size_t at = testing::DataOffset(zip, FindZipRecords(zip)[1]);
                     for (size_t i = 0; i < 8; ++i) zip[at + i] = 0xff;
                 }),
         "data.bin"},
        {"Truncated",
         Patched({{"good.txt", "fine"}, {"noise.bin", std::string(20'000, 'n')}},
                 [](auto& zip) { zip.resize(zip.size() / 2); }),
         "cannot read archive"},
        {"NotAZip", [](const fs::path& archive) { WriteText(archive, "plain text, not an archive\n"); },
         "Not a zip archive"},
        {"EmptyFile", [](const fs::path& archive) { WriteText(archive, ""); }, "cannot read archive"},
    };
    return cases;
}

// Adds no set-up of its own; it only ties the parameter type to the tests.
class HostileArchive : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchive, IsRefusedAndLeavesNothing) {
    const HostileCase& c = GetParam();
    // Input and output are kept apart so that the output folder can be required to be completely
    // empty afterwards.
    ScratchDir inputs, outputs;
    const fs::path archive = inputs.path() / "hostile.zip";
    c.build(archive);
    // A fatal failure inside build returns only from the function it happened in, so it has to be
    // looked for here before the archive is used.
    if (::testing::Test::HasFatalFailure()) return;

    const fs::path target = outputs.path() / "target";
    auto status = ExtractZip(archive, target, c.limits);
    EXPECT_FALSE(status.ok());
    // On a mismatch the real message is printed, which shows which check refused the archive
    // instead.
    EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
    // Uses symlink_status so that a link counts as present even if it points nowhere; a plain
    // exists would follow it and report nothing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    // Catches a temporary folder with the good entry in it, left beside the target by a late
    // failure.
    EXPECT_TRUE(fs::is_empty(outputs.path())) << "scratch directory left behind";
    // The Absolute case names this path. Looking for it shows that nothing was written outside the
    // output folder.
    EXPECT_FALSE(fs::exists(fs::symlink_status("/tmp/cvx-evil")));
}

// Names each test after its label instead of a running number, so a failure or a filter can refer
// to the case directly.
INSTANTIATE_TEST_SUITE_P(ZipArchive, HostileArchive, ::testing::ValuesIn(HostileCases()),
                         [](const auto& p) { return p.param.label; });

TEST(ZipArchive, LimitsAllowWhatFitsExactly) {
    ScratchDir scratch;
    const fs::path archive = scratch.path() / "in.zip";
    WriteZip(archive, {{"1", "abc"}, {"2", "de"}, {"3", ""}});
    // Set to just what the archive holds: three entries, and 3 + 2 + 0 = 5 bytes. Reaching a limit
    // is allowed, only passing it is not.
    ZipExtractLimits limits;
    limits.maxEntries = 3;
    limits.maxTotalBytes = 5;
    auto status = ExtractZip(archive, scratch.path() / "out", limits);
    EXPECT_TRUE(status.ok()) << status.message();
    // One entry and the two folders it implies; exactly the depth limit.
    WriteZip(archive, {{"a/b/c", "x"}});
    // The depth counts the file name as well: a, b and c make 3. The limit of three entries is
    // still in force and is met exactly by the file and its two folders.
    limits.maxDepth = 3;
    // Needs a fresh folder, because extraction refuses a target that exists.
    status = ExtractZip(archive, scratch.path() / "out2", limits);
    EXPECT_TRUE(status.ok()) << status.message();
}

// Pins the defaults, so that changing one has to be a deliberate step. In bytes the sizes are
// 17,179,869,184 for the total (16 GiB) and 268,435,456 for the margin (256 MiB).
TEST(ZipArchive, DefaultLimits) {
    ZipExtractLimits limits;
    EXPECT_EQ(limits.maxEntries, 100'000u);
    // Shifting a 64-bit value is necessary, as 16 << 30 does not fit in an int.
    EXPECT_EQ(limits.maxTotalBytes, uint64_t{16} << 30);
    EXPECT_EQ(limits.freeSpaceMargin, uint64_t{256} << 20);
}

TEST(ZipArchive, MessagesEscapeHostileNames) {
    ScratchDir scratch;
    const fs::path archive = scratch.path() / "in.zip";
    // The line break makes the name invalid, so it ends up in an error message. Printed raw, it
    // could pass for a second line of output.
    WriteZip(archive, {{"line\nforged \"entry\"", "x"}});
    auto status = ExtractZip(archive, scratch.path() / "out");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message().find('\n'), std::string::npos) << status.message();
    // The line break has to appear as \x0a and each inner quote with a backslash, so the end of
    // the quoted name stays clear.
    EXPECT_NE(status.message().find(R"("line\x0aforged \"entry\"")"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace cvx
