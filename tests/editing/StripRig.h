#pragma once
// A frame strip on a plain canvas for tests: a panel 1000 × 200 at the
// screen's lower-left corner, its content, handles, drop indicator and
// selection dragger laid out as the edit scene lays them, and cells 100
// wide that record what they hear.
#include <memory>
#include <string>
#include <vector>

#include "StripRigBase.h"
#include "editing/PhotosScrollPanel.h"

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

class StripTest : public StripRigBase<PhotosScrollPanel> {
protected:
    StripTest() {
        const auto [panelRt, content] = MakeStripPanel();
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
        dragger = AddDragger(draggerRt, grip, defaultParent);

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
    RectTransform* defaultParent;
    MultiselectDragger* dragger;
    int next = 0;
};

}  // namespace cvx::test
