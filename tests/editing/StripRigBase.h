#pragma once
// What the strip rigs share: a canvas with an event system, the strip's
// panel 1000 × 200 at the screen's lower-left corner with its content, the
// dragger wiring, and the pointer gestures the tests drive the strip with.
#include "editing/MultiselectDragger.h"
#include "platform/ui/UiFixture.h"

namespace cvx::test {

template <class Panel>
class StripRigBase : public UiTest {
protected:
    StripRigBase() : canvas(MakeCanvas()), events(MakeEventSystem()) {}

    struct StripPanel {
        RectTransform* panel;
        RectTransform* content;
    };
    // The strip's panel, which catches the pointer between cells, and its
    // content.
    StripPanel MakeStripPanel() {
        RectTransform* panelRt = MakeBox(canvas, "Strip", {0, 0, 1000, 200});
        panelRt->gameObject().AddComponent<Image>();
        auto* content = panelRt->gameObject().CreateChild("Content")->AddComponent<RectTransform>();
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0});
        content->setSizeDelta({0, 0});
        return {panelRt, content};
    }
    // Makes `draggerRt` a dragger grabbed by `grip` whose cells go back to
    // `parked`.
    static MultiselectDragger* AddDragger(RectTransform* draggerRt, RectTransform* grip, RectTransform* parked) {
        auto* container = draggerRt->gameObject().CreateChild("Cells")->AddComponent<RectTransform>();
        container->setAnchors({0, 0}, {1, 1});
        container->setSizeDelta({0, 0});
        auto* dragger = draggerRt->gameObject().AddComponent<MultiselectDragger>();
        dragger->_cellsContainer = container;
        dragger->_defaultCellsParent = parked;
        dragger->_dragButton = &grip->gameObject();
        dragger->_dragGraphics = {grip->gameObject().AddComponent<Image>()};
        return dragger;
    }

    // The screen point over the middle of cell `i`.
    Vec2 CellCenter(int i) const {
        const Rect r = WorldRect(*strip->GetCellTransform(i));
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, hold there for
    // `hold` frames and release.
    void DragPointer(Vec2 from, Vec2 to, int steps = 10, int hold = 0) {
        events->InjectPointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events->InjectPointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frame();
        }
        Frames(hold);
        events->InjectPointerUp(to);
        Frame();
    }
    void Tap(Vec2 at) {
        events->InjectPointerDown(at);
        Frame();
        events->InjectPointerUp(at);
        Frame();
    }

    RectTransform* canvas;
    EventSystem* events;
    Panel* strip = nullptr;
};

}  // namespace cvx::test
