/*
 * Exercises ProjectTrash in a temporary directory, with small text files whose contents tell one
 * copy from another. Files go into the trash by name and come back through Restore or Settle, or
 * vanish through Empty. The tests look at the disk as well as the return values, since a true
 * result alone would not show which bytes survived.
 */
#include "model/ProjectTrash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/TempDir.h"

namespace cvx {
namespace {

// The stream is a temporary, so the file is written and closed before Touch returns; an existing
// file is overwritten.
void Touch(const std::filesystem::path& p, const std::string& text = "x") { std::ofstream(p) << text; }
std::string Contents(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProjectTrash, PutRestoreAndEmpty) {
    test::TempDir dir;
    ProjectTrash trash(dir.path());
    Touch(dir.path() / "a.jpg", "a");
    Touch(dir.path() / "b.wav", "b");
    EXPECT_TRUE(trash.IsEmpty());
    EXPECT_TRUE(trash.Put("a.jpg"));
    EXPECT_TRUE(trash.Put("b.wav"));
    EXPECT_FALSE(trash.Put("missing.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.jpg"));
    // Sorted so that the comparison does not depend on the order in which Names lists the files.
    auto names = trash.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.wav"}));

    EXPECT_TRUE(trash.Restore("a.jpg"));
    EXPECT_EQ(Contents(dir.path() / "a.jpg"), "a");
    // A file of the same name came back meanwhile: it is not replaced.
    Touch(dir.path() / "b.wav", "new");
    EXPECT_FALSE(trash.Restore("b.wav"));
    EXPECT_EQ(Contents(dir.path() / "b.wav"), "new");

    EXPECT_TRUE(trash.Empty());
    EXPECT_FALSE(std::filesystem::exists(trash.folder()));
    EXPECT_TRUE(trash.Empty());  // nothing to do
}

TEST(ProjectTrash, SettleKeepsWhatTheDescriptionStillNames) {
    test::TempDir dir;
    ProjectTrash trash(dir.path());
    for (const char* n : {"named.jpg", "named.wav", "gone.jpg"}) Touch(dir.path() / n, n);
    for (const char* n : {"named.jpg", "named.wav", "gone.jpg"}) ASSERT_TRUE(trash.Put(n));
    // The predicate tells whether a name is still in use: true brings the file back, false lets it
    // go for good.
    trash.Settle([](const std::string& n) { return n.starts_with("named"); });
    EXPECT_EQ(Contents(dir.path() / "named.jpg"), "named.jpg");
    EXPECT_EQ(Contents(dir.path() / "named.wav"), "named.wav");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.jpg"));
    EXPECT_FALSE(std::filesystem::exists(trash.folder()));
}

TEST(ProjectTrash, AnOlderTrashedFileOfTheSameNameGivesWay) {
    test::TempDir dir;
    ProjectTrash trash(dir.path());
    Touch(dir.path() / "a.jpg", "old");
    ASSERT_TRUE(trash.Put("a.jpg"));
    Touch(dir.path() / "a.jpg", "new");
    ASSERT_TRUE(trash.Put("a.jpg"));
    EXPECT_TRUE(trash.Restore("a.jpg"));
    EXPECT_EQ(Contents(dir.path() / "a.jpg"), "new");
}

}  // namespace
}  // namespace cvx
