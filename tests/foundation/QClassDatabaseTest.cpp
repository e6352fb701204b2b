/*
 * Checks how a log settings database is built from parsed JSON and how it grows through direct
 * calls. The first test sends one document with good, partial and wrong entries through FromJson
 * and reads the outcome back through lookups and the entry list. The second fills an empty
 * database with AppendNamespace and AddClassEntry and checks that a known namespace is reused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/QClassDatabase.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

TEST(QClassDatabase, ReadsTheAssetLayoutWithDefaultsForWhatIsMissingOrWrong) {
    LogCapture log;
    const auto json = nlohmann::json::parse(R"({
        "minimumSeverity": "Warning",
        "printTime": true,
        "namespaces": [
            {"name": "cvx", "minimumSeverity": 3, "color": [0.1, 0.2, 0.3, 0.4]},
            {"name": "cvx.ui"},
            {"name": "cvx", "minimumSeverity": "Nothing"},
            {"name": "bad", "minimumSeverity": "Loud", "color": "red"},
            7
        ],
        "classes": [
            {"name": "Foo", "id": "cvx.Foo", "namespaceName": "cvx", "minimumSeverity": "Verbose"},
            {"name": "Bar", "id": "cvx.ui.Bar", "namespaceName": "cvx.ui", "minimumSeverity": 9}
        ]})");
    const auto db = QClassDatabase::FromJson(json);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->minimumSeverity, QLogSeverity::Warning);
    EXPECT_TRUE(db->printTime);
    // Five array elements give four entries: the bare 7 is dropped, while "bad" keeps its place
    // with a default for its unusable severity.
    EXPECT_EQ(db->namespaces().size(), 4u);
    // The later "cvx" entry wins lookups.
    EXPECT_EQ(db->GetNamespaceEntry("cvx")->minimumSeverity, QLogSeverity::Nothing);
    // The overridden first "cvx" entry stays in the list, and its number 3 reads as Error.
    EXPECT_EQ(db->namespaces()[0].minimumSeverity, QLogSeverity::Error);
    EXPECT_FLOAT_EQ(db->namespaces()[0].color.a, 0.4f);
    const auto* ui = db->GetNamespaceEntry("cvx.ui");
    EXPECT_EQ(ui->minimumSeverity, QLogSeverity::Info);
    EXPECT_EQ(ui->color.b, 0.0f);
    EXPECT_EQ(ui->color.a, 1.0f);
    EXPECT_EQ(db->GetNamespaceEntry("bad")->minimumSeverity, QLogSeverity::Info);
    EXPECT_EQ(db->GetClassEntry("cvx.Foo")->minimumSeverity, QLogSeverity::Verbose);
    EXPECT_EQ(db->GetClassEntry("cvx.ui.Bar")->minimumSeverity, QLogSeverity::Info);
    EXPECT_EQ(db->GetClassEntry("cvx.ui.Bar")->name, "Bar");
    EXPECT_EQ(db->GetClassEntry("cvx.Baz"), nullptr);
    // One line for each wrong value; keys that are merely missing, as in "cvx.ui", add none.
    EXPECT_EQ(log.Count("QClassDatabase: "), 4u);  // Loud, red, 7, 9

    EXPECT_FALSE(QClassDatabase::FromJson(nlohmann::json::array()));
}

TEST(QClassDatabase, AddingAClassAddsItsNamespaceOnce) {
    QClassDatabase db;
    db.AppendNamespace({"cvx", QLogSeverity::Error, {1, 1, 1, 1}});
    db.AddClassEntry("cvx.A", "A", "cvx");
    const auto& b = db.AddClassEntry("cvx.ui.B", "B", "cvx.ui");
    EXPECT_EQ(b.minimumSeverity, QLogSeverity::Info);
    // B has already brought in "cvx.ui", so C raises the class count to three but leaves two
    // namespaces.
    db.AddClassEntry("cvx.ui.C", "C", "cvx.ui");
    ASSERT_EQ(db.namespaces().size(), 2u);
    EXPECT_EQ(db.GetNamespaceEntry("cvx")->minimumSeverity, QLogSeverity::Error);  // kept as it was
    EXPECT_EQ(db.namespaces()[1].name, "cvx.ui");
    EXPECT_EQ(db.classes().size(), 3u);
    EXPECT_EQ(db.GetClassEntry("cvx.ui.C")->namespaceName, "cvx.ui");
}

}  // namespace
}  // namespace cvx
