/*
 * Checks the provider that finds backgrounds by id, from a built-in list and from the project last
 * passed to a refresh. Full pictures pass through a cache of two that destroys what it evicts,
 * while thumbnails bypass it and belong to the caller. Make builds the asset files and a
 * configured provider, and ReadProject builds a project from stored text, so ids that a project
 * file could contain can be tried directly. Picture widths differ by source, so they reveal which
 * file was loaded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../platform/engine/EngineFixture.h"
#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "common/TempDir.h"
#include "model/FrameOperations.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "model/Project.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/serialization/StoredReader.h"

namespace cvx {
namespace {

// A provider over built-in backgrounds b1..bN in a temporary asset
// directory. Background i is 10 + i pixels wide, its thumbnail 4 + i, so a
// picture tells where it came from.
class BackgroundCatalog : public test::EngineTest {
protected:
    // The members are constructed before this body runs, so the temporary directory exists
    // although it is declared at the end of the class.
    BackgroundCatalog() { Paths::SetAssetsDirOverride(assets.path()); }

    static int ImageWidth(int i) { return 10 + i; }
    static int ThumbWidth(int i) { return 4 + i; }

    // `missing` ids are listed without files.
    GreenscreenBackgroundProvider& Make(int count, const std::vector<std::string>& missing = {}) {
        std::filesystem::create_directories(assets / "bg");
        BackgroundsList list;
        list._rootFolder = "bg";
        for (int i = 1; i <= count; ++i) {
            const std::string id = "b" + std::to_string(i);
            // The entry is listed before the check for missing ids, so such an id is known to the
            // provider and fails only when its file is opened.
            list._backgrounds.push_back({id, id + "-t.jpg", id + ".jpg", false, {}});
            if (std::find(missing.begin(), missing.end(), id) != missing.end()) continue;
            EXPECT_TRUE(FrameOperations::SaveTextureToFile(test::GradientPicture(ImageWidth(i), 8, i), assets / "bg" / (id + ".jpg")));
            EXPECT_TRUE(FrameOperations::SaveTextureToFile(test::GradientPicture(ThumbWidth(i), 4, i), assets / "bg" / (id + "-t.jpg")));
        }
        // Configured before it wakes, as the start-up template does.
        engine().BeginBuild();
        GameObject* object = engine().activeScene().CreateGameObject("GreenscreenBackgroundProvider");
        auto* provider = object->AddComponent<GreenscreenBackgroundProvider>();
        // Must come before EndBuild, which wakes the provider: a list assigned later would be too
        // late for what it does on waking.
        provider->_backgroundsList = list;
        engine().EndBuild(object);
        // Waking must also have made this provider the shared instance, replacing one from an
        // earlier test.
        EXPECT_EQ(&GreenscreenBackgroundProvider::instance(), provider);
        return *provider;
    }

    // Writes the stored form by hand instead of using AddCustomBackground, so the test chooses the
    // ids. They are inserted without escaping and must not contain quotes or backslashes. {"b1",
    // "own.jpg"} becomes a list with $rlength 2 and the content "b1","own.jpg".
    static std::shared_ptr<Project> ReadProject(const std::string& id, const std::vector<std::string>& customIds) {
        std::string list;
        for (const auto& c : customIds) list += (list.empty() ? "\"" : ",\"") + c + "\"";
        auto doc = StoredDocument::Parse(R"({"$id":0,"$type":"0|Project","m_id":")" + id +
                                         R"(","m_customBackgroundIds":{"$id":1,"$type":"1|S","$rlength":)" +
                                         std::to_string(customIds.size()) + R"(,"$rcontent":[)" + list + "]}}");
        EXPECT_TRUE(doc);
        return Project::Read(doc->root());
    }

    test::TempDataDir data;
    test::TempDir assets;
};

TEST_F(BackgroundCatalog, BuiltInsComeFromTheAssetDirectoryInListOrder) {
    auto& provider = Make(3);
    ASSERT_EQ(provider.backgrounds().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& def = provider.backgrounds()[static_cast<size_t>(i)];
        EXPECT_EQ(def.uniqueId, "b" + std::to_string(i + 1));
        // The list held only the relative name "bg"; the provider must have joined it to the
        // assets directory.
        EXPECT_EQ(def.rootFolder, (assets / "bg").string());
        EXPECT_FALSE(def.isProjectSpecific);
    }
    ASSERT_TRUE(provider.GetBackgroundDef("b2"));
    EXPECT_EQ(provider.GetBackgroundDef("b2")->imagePath(), (assets / "bg" / "b2.jpg").string());

    Picture thumb = provider.LoadBackgroundThumb("b2");  // the caller's own
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), ThumbWidth(2));
    // Loading a thumbnail must not fill a cache slot, since that could evict a full picture still
    // on show.
    EXPECT_FALSE(provider.backgroundsCache().Contains("b2"));
    thumb.Destroy();

    LogCapture log;
    EXPECT_FALSE(provider.GetBackgroundDef("nope"));
    EXPECT_FALSE(provider.LoadBackgroundThumb("nope"));
    // The thumbnail lookup reports an unknown id as the definition lookup does, so two calls give
    // two lines.
    EXPECT_EQ(log.Count("Missing background definition for id nope"), 2u);
}

TEST_F(BackgroundCatalog, RefreshKnowsExactlyTheBuiltInsAndTheLastProjectsOwn) {
    auto& provider = Make(2);
    Project a, b;
    // The widths 40, 42 and 44 tell the custom pictures apart from each other and from the
    // built-in ones.
    const auto a1 = a.AddCustomBackground(test::GradientPicture(40, 20, 1));
    const auto a2 = a.AddCustomBackground(test::GradientPicture(42, 20, 2));
    const auto b1 = b.AddCustomBackground(test::GradientPicture(44, 20, 3));
    ASSERT_TRUE(a1 && a2 && b1);

    provider.RefreshProjectSpecificBackgrounds(a);
    for (const auto& def : {*a1, *a2}) {
        auto found = provider.GetBackgroundDef(def.uniqueId);
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->isProjectSpecific);
        EXPECT_EQ(found->rootFolder, a.runtimeProjectPath().string());
    }
    // Puts a2 in the cache while its project is current, so that the end of the test can see
    // whether the next refresh disturbs it.
    Picture a2Picture = provider.GetOrLoadBackgroundTexture(a2->uniqueId);
    ASSERT_TRUE(a2Picture);
    EXPECT_EQ(a2Picture->width(), 42);

    provider.RefreshProjectSpecificBackgrounds(b);
    {
        LogCapture log;
        EXPECT_FALSE(provider.GetBackgroundDef(a1->uniqueId));
        EXPECT_FALSE(provider.GetBackgroundDef(a2->uniqueId));
        EXPECT_FALSE(provider.GetOrLoadBackgroundTexture(a1->uniqueId));
        // Three lookups but two lines: GetOrLoadBackgroundTexture gives none for an unknown id
        // without logging.
        EXPECT_EQ(log.Count("Missing background definition"), 2u);
    }
    EXPECT_TRUE(provider.GetBackgroundDef(b1->uniqueId));
    EXPECT_TRUE(provider.GetBackgroundDef("b1"));
    EXPECT_TRUE(provider.GetBackgroundDef("b2"));
    EXPECT_EQ(provider.backgrounds().size(), 2u);  // custom ones are never listed here
    // The cache is left as it was: a2's picture stays until evicted.
    EXPECT_TRUE(provider.backgroundsCache().Contains(a2->uniqueId));
    EXPECT_TRUE(a2Picture);
}

TEST_F(BackgroundCatalog, TheCacheKeepsTheTwoLastUsedAndEvictedPicturesReadAsGone) {
    auto& provider = Make(4);
    // What a camera would hold while showing b1.
    Picture shownB1 = provider.GetOrLoadBackgroundTexture("b1");
    Picture b2 = provider.GetOrLoadBackgroundTexture("b2");
    Picture b3 = provider.GetOrLoadBackgroundTexture("b3");
    // With room for two, loading b1, b2 and b3 in turn pushes out b1, the one unused for longest.
    ASSERT_TRUE(b2 && b3);
    const auto& cache = provider.backgroundsCache();
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_TRUE(cache.Contains("b2") && cache.Contains("b3"));
    EXPECT_FALSE(cache.Contains("b1"));
    // Destroyed for every holder: the handle is empty, not dangling.
    EXPECT_FALSE(shownB1);
    EXPECT_EQ(shownB1.get(), nullptr);

    // This hit also makes b2 the most recently used. Loading b4 must therefore evict b3; if hits
    // did not count as use, b2 would go instead.
    EXPECT_TRUE(provider.GetOrLoadBackgroundTexture("b2") == b2);  // a hit, no new picture
    Picture b4 = provider.GetOrLoadBackgroundTexture("b4");
    EXPECT_EQ(b4->width(), ImageWidth(4));
    EXPECT_TRUE(cache.Contains("b2") && cache.Contains("b4"));
    EXPECT_FALSE(cache.Contains("b3"));
    EXPECT_FALSE(b3);
    EXPECT_TRUE(b2);

    // Asked for again, b1 is loaded anew.
    Picture again = provider.GetOrLoadBackgroundTexture("b1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width(), ImageWidth(1));
    // The old handle stays empty after the reload. A holder has to ask the provider again to get
    // the new picture.
    EXPECT_FALSE(again == shownB1);
}

TEST_F(BackgroundCatalog, NullEmptyOrUnknownIdsGiveNoneWithoutTouchingTheCache) {
    auto& provider = Make(2);
    Picture b1 = provider.GetOrLoadBackgroundTexture("b1");
    LogCapture log;
    // No id, an empty id, an unknown one and two that look like paths are all treated as simply
    // not found. The count stays at 1, for b1, so failed lookups take no slot.
    const std::optional<std::string> ids[] = {std::nullopt, std::string(), std::string("unknown"),
                                              std::string("../../appdata"), std::string("bg/b1.jpg")};
    for (const auto& id : ids) {
        EXPECT_FALSE(provider.GetOrLoadBackgroundTexture(id)) << id.value_or("(null)");
        EXPECT_EQ(provider.backgroundsCache().count(), 1u);
    }
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(b1);
}

TEST_F(BackgroundCatalog, AMissingFileIsLoggedAndRememberedAsNone) {
    auto& provider = Make(2, {"b2"});
    const std::string image = (assets / "bg" / "b2.jpg").string();
    const std::string thumb = (assets / "bg" / "b2-t.jpg").string();
    LogCapture log;
    EXPECT_FALSE(provider.GetOrLoadBackgroundTexture("b2"));
    EXPECT_TRUE(log.Contains("File not found: " + image));
    EXPECT_TRUE(log.Contains("Failed to load background texture at: " + image));
    // A repeated request finds the remembered failure, so the file is not tried again and the log
    // line is not repeated.
    EXPECT_FALSE(provider.GetOrLoadBackgroundTexture("b2"));  // the failure is cached
    EXPECT_EQ(log.Count("Failed to load background texture at: "), 1u);
    // The thumbnail is a separate file with its own path, so the cached failure of the full
    // picture does not stand in for it.
    EXPECT_FALSE(provider.LoadBackgroundThumb("b2"));
    EXPECT_TRUE(log.Contains("File not found: " + thumb));
}

TEST_F(BackgroundCatalog, ACustomIdEqualToABuiltInOneNeverShadowsIt) {
    auto& provider = Make(2);
    auto project = ReadProject("p-shadow", {"b1", "own.jpg"});
    std::filesystem::create_directories(project->runtimeProjectPath());
    // Files exist for the clashing id too. A wrong choice would then load without error and show
    // itself by a width of 30 instead of the built-in 11.
    for (const char* name : {"b1", "b1-t.jpg", "own.jpg", "own.jpg-t.jpg"})
        ASSERT_TRUE(FrameOperations::SaveTextureToFile(test::GradientPicture(30, 8), project->runtimeProjectPath() / name));

    LogCapture log;
    provider.RefreshProjectSpecificBackgrounds(*project);
    EXPECT_TRUE(log.Contains("Ignoring custom background b1"));
    for (int round = 0; round < 2; ++round) {  // and again after a second refresh
        auto b1 = provider.GetBackgroundDef("b1");
        ASSERT_TRUE(b1);
        EXPECT_FALSE(b1->isProjectSpecific);
        EXPECT_EQ(b1->rootFolder, (assets / "bg").string());
        ASSERT_TRUE(provider.GetBackgroundDef("own.jpg"));
        EXPECT_TRUE(provider.GetBackgroundDef("own.jpg")->isProjectSpecific);
        // Refreshing at the end of the round lets the second round check that repeating it neither
        // lets the custom b1 in nor loses own.jpg.
        provider.RefreshProjectSpecificBackgrounds(*project);
    }
    Picture picture = provider.GetOrLoadBackgroundTexture("b1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), ImageWidth(1));
    Picture thumb = provider.LoadBackgroundThumb("b1");
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), ThumbWidth(1));
    thumb.Destroy();
}

TEST_F(BackgroundCatalog, UnsafeIdsFromAProjectFileNeverBecomeFileNames) {
    auto& provider = Make(1);
    // The usable id comes last, so it also shows that the bad ones before it do not stop the
    // reading of the list.
    auto project = ReadProject("p-hostile", {"..", "../../appdata", "a/b.jpg", "fine.jpg"});
    provider.RefreshProjectSpecificBackgrounds(*project);
    // Capturing starts after the refresh, so the check below concerns only the lookups.
    LogCapture log;
    for (const char* id : {"..", "../../appdata", "a/b.jpg"}) {
        EXPECT_FALSE(provider.GetOrLoadBackgroundTexture(std::string(id))) << id;
        EXPECT_FALSE(provider.LoadBackgroundThumb(id)) << id;
    }
    EXPECT_FALSE(log.Contains("File not found"));  // no path was ever built from them
    EXPECT_EQ(provider.backgroundsCache().count(), 0u);
    ASSERT_TRUE(provider.GetBackgroundDef("fine.jpg"));
    // The definition needs no file: fine.jpg was never written, yet its path is known.
    EXPECT_EQ(provider.GetBackgroundDef("fine.jpg")->imagePath(), (project->runtimeProjectPath() / "fine.jpg").string());
}

}  // namespace
}  // namespace cvx
