/*
 * Checks a JSON-like text format from both sides: what the writer produces is compared with fixed
 * text and then parsed again, and the reader is given hand-written input. Writing goes through
 * nested Begin and End calls, which have to balance. Reading starts at the root record of a parsed
 * document and asks for members by name and expected kind. The text departs from plain JSON in its
 * bare NaN and Infinity words, its values without names, and its numbered objects, which "$iref:"
 * strings can point back to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"
#include "platform/serialization/StoredWriter.h"

namespace cvx {

TEST(StoredWriter, WritesTheLayoutEntryByEntry) {
    StoredWriter w;
    w.BeginRoot("Thing");
    w.String("name", std::string("a \"q\"\n"));
    w.String("none", std::nullopt);
    // The last argument is the length written as "$rlength", ahead of the entries, so it must be
    // known before they are written. Two element records follow to match it.
    w.BeginList("items", "List<Part>", 2);
    w.BeginElementRecord("Part");
    w.Int("n", 1);
    w.End();
    // The second record of a type writes only the type's number. The first Part has "2|Part", this
    // one has 2, while its "$id" still moves on to 3.
    w.BeginElementRecord("Part");
    w.Int("n", -2);
    w.End();
    w.End();
    // A value gets a type entry but no "$id" and uses up no number: the next list has id 4,
    // directly after the second Part's 3. The floats inside it have no names.
    w.BeginValue("color", "Color");
    w.NamelessFloat(0.389f);
    w.NamelessFloat(1.0f);
    w.End();
    w.BeginList("empty", "List<string>", 0);
    w.End();
    w.Float("ratio", std::nanf(""));
    w.Bool("flag", true);
    w.End();
    const std::string expected =
        "{\n"
        "    \"$id\": 0,\n"
        "    \"$type\": \"0|Thing\",\n"
        "    \"name\": \"a \\\"q\\\"\\n\",\n"
        "    \"none\": null,\n"
        "    \"items\": {\n"
        "        \"$id\": 1,\n"
        "        \"$type\": \"1|List<Part>\",\n"
        "        \"$rlength\": 2,\n"
        "        \"$rcontent\": [\n"
        "            {\n"
        "                \"$id\": 2,\n"
        "                \"$type\": \"2|Part\",\n"
        "                \"n\": 1\n"
        "            },\n"
        "            {\n"
        "                \"$id\": 3,\n"
        "                \"$type\": 2,\n"
        "                \"n\": -2\n"
        "            }\n"
        "        ]\n"
        "    },\n"
        "    \"color\": {\n"
        "        \"$type\": \"3|Color\",\n"
        "        0.389,\n"
        "        1\n"
        "    },\n"
        "    \"empty\": {\n"
        "        \"$id\": 4,\n"
        "        \"$type\": \"4|List<string>\",\n"
        "        \"$rlength\": 0,\n"
        "        \"$rcontent\": [\n"
        "        ]\n"
        "    },\n"
        "    \"ratio\": NaN,\n"
        "    \"flag\": true\n"
        "}";
    // The whole text is compared, so indentation, the order of entries and the bare NaN are all
    // fixed by this test.
    EXPECT_EQ(w.text(), expected);

    // And it reads back.
    auto doc = StoredDocument::Parse(w.text());
    ASSERT_TRUE(doc);
    auto root = doc->root();
    EXPECT_EQ(root.String("name"), "a \"q\"\n");
    EXPECT_FALSE(root.String("none"));
    auto items = root.List("items");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    // Reading the second Part also shows that a type given as a bare number is accepted.
    EXPECT_EQ(root.AsRecord((*items)[1])->Int("n"), -2);
    EXPECT_EQ(root.Record("color")->NamelessFloats(), (std::vector<float>{0.389f, 1.0f}));
    EXPECT_TRUE(root.List("empty")->empty());
    EXPECT_TRUE(std::isnan(root.Float("ratio")));
    EXPECT_TRUE(root.Bool("flag"));
}

TEST(StoredWriter, FloatsUseTheShortestTextThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.389f, "0.389"}, {0.15f, "0.15"}, {1.0f, "1"}, {0.784f, "0.784"},
                          {-0.5f, "-0.5"}, {1e-7f, "1e-07"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StoredWriter::FormatFloat(c.value), c.text);
        // The infinities are compared as text only; reading them back is covered by the reader's
        // number test.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(StoredDocument::ToFloat(c.text), c.value) << c.text;
        }
    }
}

TEST(StoredReader, ReadsNumbersExactlyAndToleratesTheirForms) {
    auto doc = StoredDocument::Parse(
        R"({"$id":0,"$type":"0|T","big":5249003452013427712,"inf":Infinity,"ninf":-Infinity,"nan":NaN,)"
        R"("asFloat":7.9,"huge":1e300,"beyond":1e400,"tiny":1e-300,"unknown":{"deep":[1,2,{"x":[]}]},"s":"\u00e9\ud83d\ude00"})");
    ASSERT_TRUE(doc);
    auto r = doc->root();
    // Doubles of this size lie 1024 apart, so a detour through one could change the last digits.
    EXPECT_EQ(r.Int64("big"), 5249003452013427712LL);  // not through a double
    EXPECT_EQ(r.Float("inf"), INFINITY);
    EXPECT_EQ(r.Float("ninf"), -INFINITY);
    EXPECT_TRUE(std::isnan(r.Float("nan")));
    // The fraction is cut off, not rounded: 7.9 gives 7.
    EXPECT_EQ(r.Int("asFloat"), 7);
    // Integers stop at the end of their range. The same member read as a float becomes infinite,
    // since 1e300 is far above the largest float.
    EXPECT_EQ(r.Int("huge"), INT32_MAX);
    EXPECT_EQ(r.Float("huge"), INFINITY);
    EXPECT_EQ(r.Float("beyond"), INFINITY);
    EXPECT_EQ(r.Int64("beyond"), INT64_MAX);
    // Too small for a float, so it becomes zero and not an error.
    EXPECT_EQ(r.Float("tiny"), 0.0f);
    // A missing number reads as 0, while a missing string or record gives an empty result, so only
    // the latter two can be told from a stored value.
    EXPECT_EQ(r.Int("missing"), 0);
    EXPECT_FALSE(r.String("missing"));
    EXPECT_FALSE(r.Record("missing"));
    EXPECT_EQ(r.String("s"), "\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(StoredReader, ResolvesReferencesOnlyToFinishedObjectsOfTheRightShape) {
    auto doc = StoredDocument::Parse(R"({
        "$id": 0, "$type": "0|Root",
        "first": {"$id": 1, "$type": "1|Rec", "v": 5},
        "again": "$iref:1",
        "list": {"$id": 2, "$type": "2|L", "$rlength": 1, "$rcontent": ["x"]},
        "listAsRecord": "$iref:2",
        "recordAsList": "$iref:1",
        "self": {"$id": 3, "$type": 1, "inner": "$iref:3"},
        "forward": "$iref:9",
        "root": "$iref:0",
        "text": "$iref:1"
    })");
    ASSERT_TRUE(doc);
    auto r = doc->root();
    ASSERT_TRUE(r.Record("again"));
    EXPECT_EQ(r.Record("again")->Int("v"), 5);
    // Object 2 exists but is a list, so asking for a record gives nothing; asking for a list
    // through the same member works two lines below.
    EXPECT_FALSE(r.Record("listAsRecord"));
    EXPECT_FALSE(r.List("recordAsList"));
    EXPECT_TRUE(r.List("listAsRecord"));
    EXPECT_FALSE(r.Record("self")->Record("inner"));  // its own, unfinished object
    EXPECT_FALSE(r.Record("forward"));
    // The root is still being read when its own members are, so like object 3 above it cannot be
    // referred to from inside.
    EXPECT_FALSE(r.Record("root"));
    EXPECT_EQ(r.String("text"), "$iref:1");  // a string member stays a string
}

TEST(StoredReader, MalformedInputGivesNoRecordAndALogLine) {
    // The brackets balance, so depth alone is the reason for the failure.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const char* cases[] = {
        "",
        "{",
        "{\"a\": }",
        "{\"a\": 1,, }",
        "[1, 2]",
        "{\"a\": \"unterminated}",
        "{\"a\": tru}",
        "{\"a\": 1} trailing",
        "{\"l\": {\"$id\": 1, \"$rlength\": 3, \"$rcontent\": [1]}}",
        "{\"l\": {\"$id\": 1, \"$rcontent\": [1]}}",
        "{\"a\": \"\\x\"}",
        "{\"a\": \"\\u12\"}",
        "{\"a\": \"tab\there\"}",
    };
    // Each case has its own capture, so a line logged for an earlier case cannot satisfy the
    // check.
    for (const char* text : cases) {
        LogCapture log;
        EXPECT_FALSE(StoredDocument::Parse(text, "case")) << text;
        EXPECT_TRUE(log.Contains("Could not read case")) << text;
    }
    LogCapture log;
    EXPECT_FALSE(StoredDocument::Parse("{\"a\": " + deep + "}"));
    EXPECT_TRUE(log.Contains("nesting too deep"));
}

}  // namespace cvx
