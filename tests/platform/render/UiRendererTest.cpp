// A small scene drawn off-screen and checked at chosen pixels (not against a
// golden image, which font hinting would break).
#include "../ui/UiFixture.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"

namespace cvx {
namespace {

class UiRendering : public test::UiTest {
protected:
    UiRendering() {
        Screen::Set(320, 180, 96);
        surface = RenderSurface::CreateOffscreen(320, 180);
        RenderSurface::SetCurrent(surface.get());
        renderer = std::make_unique<UiRenderer>(*surface);
    }
    ~UiRendering() override { RenderSurface::SetCurrent(nullptr); }

    // The pixel at window coordinates (top-left origin).
    std::array<int, 3> At(const Picture& shot, int x, int y) const {
        const uint8_t* p = shot->pixels() + (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    Picture Render() {
        Frame();
        surface->Clear({0, 0, 0, 1});
        renderer->Draw();
        return surface->ReadPixels();
    }

    std::unique_ptr<RenderSurface> surface;
    std::unique_ptr<UiRenderer> renderer;
};

TEST_F(UiRendering, ImagesTexturesGroupsMasksAndNestedCanvases) {
    RectTransform* canvas = MakeCanvas();
    // A red box in the lower-left quarter (y up on screen: rows 90..179).
    MakeImage(canvas, "Red", {0, 0, 160, 90})->setColor({1, 0, 0, 1});
    // A half-transparent group of a white box over it.
    Image* white = MakeImage(canvas, "White", {40, 20, 40, 40});
    white->gameObject().AddComponent<CanvasGroup>()->setAlpha(0.5f);
    // A texture blue on its left half, green on its right.
    Picture tex = CreatePicture(8, 4, PixelFormat::RGB24, false);
    uint8_t* px = tex->pixels();
    for (int i = 0; i < 32; ++i) {
        px[i * 3] = 0;
        px[i * 3 + 1] = (i % 8) >= 4 ? 255 : 0;
        px[i * 3 + 2] = (i % 8) >= 4 ? 0 : 255;
    }
    RawImage* raw = MakeBox(canvas, "Raw", {200, 100, 100, 60})->gameObject().AddComponent<RawImage>();
    raw->setTexture(tex);
    // A mask that cuts a yellow box in half.
    RectTransform* clip = MakeBox(canvas, "Clip", {200, 0, 50, 50});
    clip->gameObject().AddComponent<RectMask2D>();
    MakeImage(clip, "Yellow", {0, 0, 100, 50})->setColor({1, 1, 0, 1});
    // A nested canvas with its own sorting draws above a later sibling.
    RectTransform* top = MakeBox(canvas, "Top", {120, 60, 20, 20});
    auto* nested = top->gameObject().AddComponent<Canvas>();
    nested->setOverrideSorting(true);
    nested->setSortingOrder(5);
    MakeImage(top, "Magenta", {0, 0, 20, 20})->setColor({1, 0, 1, 1});
    MakeImage(canvas, "Cyan", {110, 50, 40, 40})->setColor({0, 1, 1, 1});

    Picture shot = Render();
    ASSERT_TRUE(shot);
    EXPECT_EQ(At(shot, 10, 170), (std::array<int, 3>{255, 0, 0}));     // red
    auto blend = At(shot, 60, 140);                                      // white at half over red
    EXPECT_NEAR(blend[0], 255, 2);
    EXPECT_NEAR(blend[1], 128, 3);
    EXPECT_EQ(At(shot, 10, 10), (std::array<int, 3>{0, 0, 0}));         // nothing there
    EXPECT_EQ(At(shot, 205, 50)[2], 255);                                // texture: blue at the left
    EXPECT_EQ(At(shot, 295, 50)[1], 255);                                // green at the right
    EXPECT_EQ(At(shot, 220, 160), (std::array<int, 3>{255, 255, 0}));   // yellow inside the mask
    EXPECT_EQ(At(shot, 270, 160), (std::array<int, 3>{0, 0, 0}));       // cut off outside it
    EXPECT_EQ(At(shot, 130, 110), (std::array<int, 3>{255, 0, 255}));   // nested canvas on top
    EXPECT_EQ(At(shot, 112, 128), (std::array<int, 3>{0, 255, 255}));   // cyan elsewhere
}

TEST_F(UiRendering, LabelsDrawTheirTextInTheirColourAndAlignment) {
    RectTransform* canvas = MakeCanvas();
    auto* label = MakeBox(canvas, "Label", {0, 100, 320, 80})->gameObject().AddComponent<Text>();
    label->setText("HHHH");
    label->setFontSize(40);
    label->setColor({1, 1, 1, 1});
    label->setAlignment(TextAnchor::MiddleCenter);
    Picture shot = Render();
    ASSERT_TRUE(shot);
    // White ink in the middle of the label's rectangle, none near its edges.
    int ink = 0, inkAtEdge = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool lit = At(shot, x, y)[0] > 128;
            if (lit) ++ink;
            if (lit && (x < 60 || x > 260)) ++inkAtEdge;
        }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(inkAtEdge, 0);
    EXPECT_EQ(At(shot, 160, 150), (std::array<int, 3>{0, 0, 0}));  // below the label: nothing
}

}  // namespace
}  // namespace cvx

namespace cvx {
namespace {

TEST_F(UiRendering, WrappedLinesFollowTheAlignmentAndWordsNeverBreak) {
    // Each row of ink: its leftmost and rightmost lit pixel.
    struct Ink {
        int left = 1 << 30, right = -1, rows = 0, top = 1 << 30, bottom = -1;
    };
    auto inkOf = [&](const Picture& shot, int x0, int x1, int y0, int y1, std::vector<std::pair<int, int>>* lines) {
        Ink ink;
        int lineStart = -1;
        std::pair<int, int> span{1 << 30, -1};
        for (int y = y0; y < y1; ++y) {
            int l = 1 << 30, r = -1;
            for (int x = x0; x < x1; ++x)
                if (At(shot, x, y)[0] > 128) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
            if (r >= 0) {
                ++ink.rows;
                ink.left = std::min(ink.left, l);
                ink.right = std::max(ink.right, r);
                ink.top = std::min(ink.top, y);
                ink.bottom = y;
                if (lineStart < 0) lineStart = y;
                span = {std::min(span.first, l), std::max(span.second, r)};
            } else if (lineStart >= 0) {
                if (lines) lines->push_back(span);
                lineStart = -1;
                span = {1 << 30, -1};
            }
        }
        if (lineStart >= 0 && lines) lines->push_back(span);
        return ink;
    };
    RectTransform* canvas = MakeCanvas();
    struct Case {
        const char* name;
        TextAnchor alignment;
    };
    for (const Case c : {Case{"centred", TextAnchor::UpperCenter}, Case{"right", TextAnchor::UpperRight}}) {
        SCOPED_TRACE(c.name);
        RectTransform* box = MakeBox(canvas, "Wrapped", {20, 40, 200, 120});
        auto* label = box->gameObject().AddComponent<Text>();
        label->setText("one two three four five six");  // lines of different lengths
        label->setFontSize(20);
        label->setColor({1, 1, 1, 1});
        label->setAlignment(c.alignment);
        std::vector<std::pair<int, int>> lines;
        inkOf(Render(), 20, 220, 20, 140, &lines);
        ASSERT_GE(lines.size(), 2u);
        // Glyph bearings and a kept trailing space move a line's ink by a
        // few pixels; a left-aligned short line would be off by far more.
        for (const auto& [l, r] : lines) {
            if (c.alignment == TextAnchor::UpperCenter)
                EXPECT_NEAR((l + r) * 0.5, 120, 5) << l << ".." << r;
            else
                EXPECT_NEAR(r, 219, 8) << l << ".." << r;
        }
        EXPECT_GT(lines.back().first - lines.front().first, 20);  // the lines differ in length
        engine().DestroyImmediate(&box->gameObject());
    }
    // One word wider than its box shrinks to fit on one line.
    RectTransform* box = MakeBox(canvas, "Word", {20, 40, 150, 120});
    auto* label = box->gameObject().AddComponent<Text>();
    label->setText("Datenschutzerkl\xc3\xa4rung");
    label->setFontSize(30);
    label->setColor({1, 1, 1, 1});
    std::vector<std::pair<int, int>> lines;
    const Ink ink = inkOf(Render(), 0, 320, 20, 140, &lines);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 170);
}

TEST_F(UiRendering, AButtonShowsItsPressedAndDisabledTints) {
    RectTransform* canvas = MakeCanvas();
    EventSystem* events = MakeEventSystem();
    Image* face = MakeImage(canvas, "Button", {20, 20, 100, 60});
    face->setColor({0.2f, 0.4f, 1.0f, 1});
    auto* button = face->gameObject().AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {1, 1, 1, 0.5f};
    colors.fadeDuration = 0;
    button->setColors(colors);
    Text* label = MakeBox(face->rectTransform(), "Label", {0, 0, 100, 60})->gameObject().AddComponent<Text>();
    label->setText("OK");
    label->setFontSize(40);
    label->setColor({1, 1, 1, 1});
    label->setAlignment(TextAnchor::MiddleCenter);

    // Window row 130 is screen y 50, inside the button; x 25 is left of the label.
    Picture normal = Render();
    EXPECT_EQ(At(normal, 25, 130), (std::array<int, 3>{51, 102, 255}));
    int labelPixels = 0;  // the label's white strokes inside its box
    for (int x = 40; x < 100; ++x)
        for (int y = 100; y < 160; ++y) labelPixels += At(normal, x, y)[0] > 200 ? 1 : 0;
    EXPECT_GT(labelPixels, 20);

    events->InjectPointerDown({50, 50});
    Picture pressed = Render();
    EXPECT_EQ(At(pressed, 25, 130), (std::array<int, 3>{26, 51, 128}));
    events->InjectPointerUp({50, 50});
    Render();

    button->setInteractable(false);
    Picture disabled = Render();
    auto half = At(disabled, 25, 130);  // half over the black ground
    EXPECT_NEAR(half[2], 128, 2);
    EXPECT_NEAR(half[0], 26, 2);
}

}  // namespace
}  // namespace cvx
