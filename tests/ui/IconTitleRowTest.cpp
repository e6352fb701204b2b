#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiFixture.h"
#include "ui/IconTitleRow.h"

namespace cvx {
namespace {

using test::WorldRect;

class IconTitleRowTest : public test::UiTest {};

TEST_F(IconTitleRowTest, IconAndTitleAreCentredAsOneGroup) {
    // The estimated metrics give 0.55 × 36 ≈ 19.8 units a character.
    struct Case {
        const char* title;
        float faceWidth;
        float titleWidth;  // 0: its one line's width; else as wrapped
    };
    // The long one wraps in the 188 units beside the icon; its longest line
    // is "this face", 9 characters.
    const Case cases[] = {{"OK", 400, 0}, {"Open", 400, 0}, {"A title far too long for this face", 300, 9 * 19.8f + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        RectTransform* face = MakeBox(MakeCanvas(), "Face", {100, 100, c.faceWidth, 100});
        RectTransform* icon = MakeBox(face, "Icon", {0, 0, 48, 48});
        RectTransform* titleRect = MakeBox(face, "Title", {0, 0, 10, 10});
        Text* title = titleRect->gameObject().AddComponent<Text>();
        title->setText(c.title);
        title->setFontSize(36);
        face->gameObject().AddComponent<IconTitleRow>()->Configure(*icon, *title, 16, 24);
        LayoutRebuilder::RebuildDirtyLayouts();

        const Rect f = WorldRect(*face), i = WorldRect(*icon), t = WorldRect(*titleRect);
        EXPECT_NEAR(t.x - (i.x + i.width), 16, 0.01f);  // the gap
        EXPECT_NEAR(i.x - f.x, f.x + f.width - (t.x + t.width), 0.01f);  // as much room left as right
        EXPECT_NEAR(i.y + i.height * 0.5f, f.y + f.height * 0.5f, 0.01f);
        EXPECT_NEAR(t.width, c.titleWidth > 0 ? c.titleWidth : title->preferredWidth() + 2, 0.01f);
        EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    }
}

}  // namespace
}  // namespace cvx
