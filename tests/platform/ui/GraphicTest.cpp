/*
 * Checks what images and labels hand to the renderer, namely rectangles, texture coordinates,
 * colours and text, and the sizes they ask of layout. Most tests set properties and call
 * PopulateDrawData() directly, without running a frame; frames are needed only where a size fitter
 * has to act. The last test walks the whole tree instead and looks at the state each visited
 * graphic is given. Text translation and measuring go through static hooks that some tests replace
 * and the fixture puts back.
 */
#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTraversal.h"

namespace cvx {
namespace {

using test::ExpectNear;
using test::ExpectRectNear;

class GraphicTest : public test::UiTest {
protected:
    GraphicTest() : canvas(MakeCanvas()) {}
    // The hooks are static and outlive the test, and the replaced ones may capture its local
    // variables by reference. Restoring them here keeps later tests from calling into a finished
    // one.
    ~GraphicTest() override {
        Text::s_translate = [](const std::string& term) { return term; };
        Text::s_measure = &Text::EstimateSize;
    }

    // The area is given in texture pixels and may be just a part of the texture, as in an atlas.
    static Sprite MakeSprite(int w, int h, Rect area, float pixelsPerUnit = 100) {
        Sprite s = Sprite::Make();
        s->texture = CreatePicture(w, h, PixelFormat::RGBA32, false);
        s->rectX = area.x;
        s->rectY = area.y;
        s->rectWidth = area.width;
        s->rectHeight = area.height;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
    Image* CentredImage(Vec2 size) {
        Image* image = MakeImage(canvas, "image", {0, 0, size.x, size.y});
        // With the pivot in the middle the local rectangle runs from minus half to plus half the
        // size, so 100 x 100 becomes {-50, -50, 100, 100}.
        image->rectTransform()->setPivot({0.5f, 0.5f});
        return image;
    }

    RectTransform* canvas;
};

TEST_F(GraphicTest, ImageDrawDataFitsAndFillsTheSprite) {
    Image* image = CentredImage({100, 100});
    image->setColor({1, 0, 0, 0.5f});
    // The same object is filled again and again, so each call must also overwrite what the
    // previous one left in it.
    GraphicDrawData d;
    image->PopulateDrawData(d, image->rectTransform()->rect());
    EXPECT_FALSE(d.texture);  // a plain colour quad
    ExpectRectNear(d.rect, {-50, -50, 100, 100});
    EXPECT_EQ(d.color, (Color{1, 0, 0, 0.5f}));

    image->setSprite(MakeSprite(200, 100, {0, 0, 200, 100}));
    image->setPreserveAspect(true);
    image->PopulateDrawData(d, image->rectTransform()->rect());
    EXPECT_TRUE(d.texture);
    // The sprite is twice as wide as high: at the full width of 100 it is 50 high, centred from
    // -25 to 25.
    ExpectRectNear(d.rect, {-50, -25, 100, 50});
    ExpectRectNear(d.uvRect, {0, 0, 1, 1});

    image->setSprite(MakeSprite(200, 100, {50, 0, 100, 100}));
    image->setPreserveAspect(false);
    image->setType(Image::Type::Filled);
    image->setFillOrigin(1);
    image->setFillAmount(0.25f);
    image->PopulateDrawData(d, image->rectTransform()->rect());
    // Origin 1 fills from the right, so a quarter of the 100 width covers x 25 to 50.
    ExpectRectNear(d.rect, {25, -50, 25, 100});
    // The sprite takes u 0.25 to 0.75 of its texture. Its right quarter starts at 0.25 + 0.75 *
    // 0.5 = 0.625 and is 0.25 * 0.5 = 0.125 wide.
    ExpectRectNear(d.uvRect, {0.25f + 0.375f, 0, 0.125f, 1});
    image->setFillMethod(Image::FillMethod::Vertical);
    image->setFillOrigin(0);
    image->setFillAmount(5);  // clamped to 1: whole
    image->PopulateDrawData(d, image->rectTransform()->rect());
    ExpectRectNear(d.rect, {-50, -50, 100, 100});
}

TEST_F(GraphicTest, SlicedImagesKeepTheirBordersAndShrinkThemWhenCramped) {
    Image* image = CentredImage({200, 100});
    Sprite sprite = MakeSprite(40, 40, {0, 0, 40, 40});
    sprite->borderLeft = sprite->borderRight = 10;
    sprite->borderBottom = 5;
    sprite->borderTop = 15;
    image->setSprite(sprite);
    image->setType(Image::Type::Sliced);
    image->setPixelsPerUnitMultiplier(0.5f);  // borders twice their pixels
    GraphicDrawData d;
    image->PopulateDrawData(d, image->rectTransform()->rect());
    ASSERT_TRUE(d.sliced);
    ExpectRectNear(d.rect, {-100, -50, 200, 100});
    // The doubled borders are 20 left and right, 10 below and 30 above, which leaves 200 - 40 =
    // 160 by 100 - 40 = 60.
    ExpectRectNear(d.innerRect, {-80, -40, 160, 60});
    // Texture coordinates come from the unscaled borders: 10 / 40 = 0.25 and 5 / 40 = 0.125. The
    // multiplier changes only the size on screen.
    ExpectRectNear(d.innerUv, {0.25f, 0.125f, 0.5f, 0.5f});

    // 40 units of border across a 20-unit rectangle: both halves shrink alike.
    image->rectTransform()->setSizeDelta({20, 100});
    image->PopulateDrawData(d, image->rectTransform()->rect());
    // Each side border shrinks from 20 to 10, so they meet at x 0 and the middle has no width. The
    // vertical borders still fit in 100 and keep their size.
    ExpectRectNear(d.innerRect, {0, -40, 0, 60});
    // Without borders, or not sliced, it is one quad.
    image->setType(Image::Type::Simple);
    image->PopulateDrawData(d, image->rectTransform()->rect());
    EXPECT_FALSE(d.sliced);
}

TEST_F(GraphicTest, ImagesSizeThemselvesFromTheirSprite) {
    Image* image = CentredImage({10, 10});
    image->setSprite(MakeSprite(64, 32, {0, 0, 64, 32}, 50));  // 50 pixels per unit: twice as large
    // 64 pixels at 50 per unit, measured against the usual 100, give 64 * 100 / 50 = 128.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 128);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 64);
    image->SetNativeSize();
    ExpectNear(image->rectTransform()->size(), {128, 64});

    auto* raw = MakeBox(canvas, "raw", {0, 0, 1, 1})->gameObject().AddComponent<RawImage>();
    raw->setTexture(CreatePicture(40, 30, PixelFormat::RGB24, false));
    raw->setUvRect({0, 0, 0.5f, 1});
    raw->SetNativeSize();
    // The native size counts only the part of the texture in use: half of 40 is 20, while the
    // height stays 30.
    ExpectNear(raw->rectTransform()->size(), {20, 30});
    GraphicDrawData d;
    raw->PopulateDrawData(d, raw->rectTransform()->rect());
    EXPECT_TRUE(d.texture == raw->texture());
    ExpectRectNear(d.uvRect, {0, 0, 0.5f, 1});
}

TEST_F(GraphicTest, LabelsTranslateTheirTermOncePerLanguage) {
    int calls = 0;
    std::string language = "fr";
    // Captures the counter and the language by reference, so the test can switch language later
    // and see how often a translation was really asked for.
    Text::s_translate = [&](const std::string& term) {
        ++calls;
        return language == "fr" ? "Bonjour <" + term + ">" : "Hallo <" + term + ">";
    };
    RectTransform* rt = MakeBox(canvas, "label", {0, 0, 1, 1});
    auto* label = rt->gameObject().AddComponent<Text>();
    label->setText("fallback");
    EXPECT_EQ(label->displayedText(), "fallback");
    label->setTerm("HELLO");
    // A term takes precedence over the plain text. The second read comes from the stored
    // translation, which is why the counter stays at 1.
    EXPECT_EQ(label->displayedText(), "Bonjour <HELLO>");
    EXPECT_EQ(label->displayedText(), "Bonjour <HELLO>");
    EXPECT_EQ(calls, 1);

    // The fitter follows the translation's length after a language change.
    auto* fitter = rt->gameObject().AddComponent<ContentSizeFitter>();
    fitter->setHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Text::s_measure = [](const std::string& s, float fontSize) { return Vec2{static_cast<float>(s.size()) * fontSize, fontSize}; };
    Frame();
    // "Bonjour <HELLO>" has 15 characters, and the measuring hook makes each as wide as the font
    // size of 14.
    EXPECT_FLOAT_EQ(rt->size().x, 15 * 14);
    language = "de";
    // Changing the variable alone would leave the stored translation in place; this call makes
    // labels translate again and the fitter measure again in the next frame.
    Text::NotifyLanguageChanged();
    EXPECT_EQ(label->displayedText(), "Hallo <HELLO>");
    EXPECT_EQ(calls, 2);
    Frame();
    EXPECT_FLOAT_EQ(rt->size().x, 13 * 14);

    GraphicDrawData d;
    label->PopulateDrawData(d, rt->rect());
    EXPECT_EQ(d.kind, GraphicDrawData::Kind::Text);
    ASSERT_TRUE(d.text);
    EXPECT_EQ(*d.text, "Hallo <HELLO>");
    EXPECT_FLOAT_EQ(d.fontSize, 14);
}

TEST_F(GraphicTest, TheEstimateCountsCharactersAndLines) {
    // Empty text still takes up one line, 1.2 times the font size high.
    ExpectNear(Text::EstimateSize("", 10), {0, 12});
    ExpectNear(Text::EstimateSize("abc", 10), {16.5f, 12});
    ExpectNear(Text::EstimateSize("\xc3\xa9t\xc3\xa9", 10), {16.5f, 12});  // three letters in five bytes
    // The widest line counts: 4 characters * 5.5 = 22. The newline at the end opens a third, empty
    // line, giving 3 * 12 = 36.
    ExpectNear(Text::EstimateSize("ab\nabcd\n", 10), {22, 36});
}

TEST_F(GraphicTest, TheWalkGivesTheRendererPlacementClipAndAlpha) {
    RectTransform* view = MakeBox(canvas, "view", {100, 100, 50, 50});
    view->gameObject().AddComponent<RectMask2D>();
    // A quarter turn about the corner (100, 100) swings the box to the left, so it covers x 50 to
    // 100 and y 100 to 150.
    view->setLocalRotation(90);  // the clip is the screen-aligned bounds
    Image* inside = MakeImage(view, "inside", {0, 0, 10, 10});
    inside->setColor({1, 1, 1, 0.5f});
    int visits = 0;
    UiTraversal::ForEachGraphicInDrawOrder([&](const UiGraphicVisit& v) {
        ++visits;
        EXPECT_EQ(&v.graphic, inside);
        EXPECT_TRUE(v.state.clipped);
        ExpectRectNear(v.state.clip, {50, 100, 50, 50});
        ExpectRectNear(v.state.rect, inside->rectTransform()->rect());
        ExpectNear(v.state.world.Apply({0, 0}), {100, 100});
        // The state's alpha leaves out the graphic's own colour, whose alpha is 0.5 here.
        EXPECT_FLOAT_EQ(v.state.alpha, 1);
    });
    // The view has a mask but no graphic, so only the image inside it is visited.
    EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace cvx
