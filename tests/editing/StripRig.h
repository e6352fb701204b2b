#pragma once
// A frame strip on a plain canvas for tests: a panel 1000 × 200 at the
// screen's lower-left corner, its content, handles, drop indicator and
// selection dragger laid out as the edit scene lays them, and cells 100
// wide that record what they hear.
#include <memory>
#include <string>
#include <vector>

#include "editing/PhotosScrollPanel.h"
#include "platform/ui/UiFixture.h"

namespace cvx::test {

// A cell that writes its visibility changes into the journal.
class RecordingCell : public CustomScrollCell {
public:
    std::string tag;
    void OnCellBecameVisible() override {
        CustomScrollCell::OnCellBecameVisible();
        Log(tag, "Visible");
    }
    void OnCellBecameHidden() override {
        CustomScrollCell::OnCellBecameHidden();
        Log(tag, "Hidden");
    }
};

class StripTest : public UiTest {
protected:
    StripTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {
        RectTransform* panelRt = MakeBox(canvas, "Strip", {0, 0, 1000, 200});
        panelRt->gameObject().AddComponent<Image>();  // catches the pointer between cells
        auto* content = panelRt->gameObject().CreateChild("Content")->AddComponent<RectTransform>();
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0});
        content->setSizeDelta({0, 0});
        defaultParent = MakeBox(canvas, "Parked", {0, 0, 10, 10});
        auto box = [&](const char* name, Rect r) {
            RectTransform* rt = MakeBox(content, name, r);
            rt->gameObject().AddComponent<Image>();
            return rt;
        };
        RectTransform* left = box("ClampLeft", {0, 0, 30, 200});
        RectTransform* right = box("ClampRight", {0, 0, 30, 200});
        left->setPivot({0.5f, 0});
        right->setPivot({0.5f, 0});
        RectTransform* indicator = box("DropIndicator", {0, 0, 6, 200});
        // The body lets taps through to the cells; its grip takes the drag.
        RectTransform* draggerRt = MakeBox(content, "Dragger", {0, 0, 100, 200});
        RectTransform* grip = MakeBox(draggerRt, "Grip", {0, 150, 100, 50});
        grip->setAnchors({0, 0}, {1, 0});
        grip->setSizeDelta({0, 50});
        auto* container = draggerRt->gameObject().CreateChild("Cells")->AddComponent<RectTransform>();
        container->setAnchors({0, 0}, {1, 1});
        container->setSizeDelta({0, 0});
        dragger = draggerRt->gameObject().AddComponent<MultiselectDragger>();
        dragger->_cellsContainer = container;
        dragger->_defaultCellsParent = defaultParent;
        dragger->_dragButton = &grip->gameObject();
        dragger->_dragGraphics = {grip->gameObject().AddComponent<Image>()};

        engine().BeginBuild();
        strip = panelRt->gameObject().AddComponent<PhotosScrollPanel>();
        strip->_contentPanel = content;
        strip->_selectionClampLeft = left;
        strip->_selectionClampRight = right;
        strip->_selectionDragger = dragger;
        strip->_dropIndicator = indicator;
        for (RectTransform* clamp : {left, right}) {
            auto* c = clamp->gameObject().AddComponent<MultiselectClamp>();
            c->_panel = strip;
        }
        engine().EndBuild(&panelRt->gameObject());
        Frame();
        Take();
    }

    // `n` cells tagged c0, c1, ... given to the strip at once.
    std::vector<Ref<CustomScrollCell>> MakeCells(int n, float width = 100) {
        std::vector<Ref<CustomScrollCell>> cells;
        for (int i = 0; i < n; ++i) {
            RectTransform* rt = MakeBox(canvas, "c" + std::to_string(next), {0, 0, width, 10});
            rt->gameObject().AddComponent<Image>();
            auto* cell = rt->gameObject().AddComponent<RecordingCell>();
            cell->tag = "c" + std::to_string(next++);
            cell->setPreferredWidth(width);
            cells.emplace_back(cell);
        }
        return cells;
    }
    void Load(int n) {
        strip->ReloadCompletely(MakeCells(n));
        Take();
    }
    // The tags of the strip's cells in order.
    std::vector<std::string> Order() const {
        std::vector<std::string> tags;
        for (const auto& c : strip->cells())
            tags.push_back(c ? static_cast<RecordingCell*>(c.get())->tag : "(gone)");
        return tags;
    }
    // The screen point over the middle of cell `i` (scroll 0, no margins).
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
    RectTransform* defaultParent;
    MultiselectDragger* dragger;
    PhotosScrollPanel* strip;
    int next = 0;
};

}  // namespace cvx::test
