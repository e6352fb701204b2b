/*
 * Runs one label through short, three-line and short text again in the same box, checking after
 * each layout rebuild that the box grows downward and the tile below moves by the same amount.
 */
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiFixture.h"
#include "ui/RoomForText.h"

namespace cvx {
namespace {

using test::WorldRect;

class RoomForTextTest : public test::UiTest {};

TEST_F(RoomForTextTest, AWrappedLabelReportsItsLinesAndPushesWhatFollowsDown) {
    // Estimated metrics: 11 units a character at size 20, 24 a line.
    RectTransform* canvas = MakeCanvas();
    RectTransform* box = MakeBox(canvas, "Content", {100, 500, 220, 50});
    Text* label = box->gameObject().AddComponent<Text>();
    label->setFontSize(20);
    RectTransform* tile = MakeBox(canvas, "Tile", {100, 420, 220, 60});
    float heard = -1;
    auto* room = box->gameObject().AddComponent<RoomForText>();
    room->Configure(*label, {tile}, 10);
    room->onExtra = [&](float extra) { heard = extra; };
    struct Case {
        const char* text;
        int lines;
    };
    for (const Case c : {Case{"Short", 1}, Case{"Some words that need three lines in this box", 3}, Case{"Short again", 1}}) {
        SCOPED_TRACE(c.text);
        label->setText(c.text);
        LayoutRebuilder::RebuildDirtyLayouts();
        EXPECT_FLOAT_EQ(label->preferredHeight(), 24.0f * static_cast<float>(c.lines));
        // Three lines need 72 + 10 = 82 units against the built 50, so extra is 32 and the tile
        // drops from 420 to 388; one line needs only 34, which clamps to 0.
        const float extra = std::max(0.0f, 24.0f * static_cast<float>(c.lines) + 10 - 50);
        const Rect b = WorldRect(*box), t = WorldRect(*tile);
        EXPECT_NEAR(b.yMax(), 550, 0.01f);  // the top edge stays
        EXPECT_NEAR(b.height, 50 + extra, 0.01f);
        EXPECT_NEAR(t.y, 420 - extra, 0.01f);
        EXPECT_GE(b.y - t.yMax(), extra > 0 ? 10 - 0.01f : -1);
        // The first short text needs no extra, so heard may still be -1 there; the check after the
        // loop requires a reported 0 once the text shrinks.
        if (extra > 0) {
            EXPECT_NEAR(heard, extra, 0.01f);
        }
    }
    EXPECT_NEAR(heard, 0, 0.01f);  // back to the built size
}

}  // namespace
}  // namespace cvx
