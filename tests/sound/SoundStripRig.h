#pragma once
// A sounds strip on a plain canvas for tests: a panel 1000 × 200 at the
// screen's lower-left corner whose cells (100 wide) stand 60 units above
// its bottom, the handle under the selected cell, a drop indicator, a
// spare drag cell, and frames that carry sounds of the lengths a test asks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Project.h"
#include "platform/ui/UiFixture.h"
#include "sound/SoundsScrollPanel.h"

namespace cvx::test {

class SoundStripTest : public UiTest {
protected:
    static constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

    SoundStripTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {
        RectTransform* panelRt = MakeBox(canvas, "Strip", {0, 0, 1000, 200});
        panelRt->gameObject().AddComponent<Image>();
        auto* content = panelRt->gameObject().CreateChild("Content")->AddComponent<RectTransform>();
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0});
        content->setSizeDelta({0, 0});
        parked = MakeBox(canvas, "Parked", {0, 0, 10, 10});
        RectTransform* indicator = MakeBox(content, "DropIndicator", {0, 0, 6, 140});
        indicator->gameObject().AddComponent<Image>();
        RectTransform* draggerRt = MakeBox(content, "Handle", {0, 0, 100, 50});
        RectTransform* grip = MakeBox(draggerRt, "Grip", {0, 0, 100, 50});
        auto* container = draggerRt->gameObject().CreateChild("Cells")->AddComponent<RectTransform>();
        container->setAnchors({0, 0}, {1, 1});
        container->setSizeDelta({0, 0});
        dragger = draggerRt->gameObject().AddComponent<MultiselectDragger>();
        dragger->_cellsContainer = container;
        dragger->_defaultCellsParent = parked;
        dragger->_dragButton = &grip->gameObject();
        dragger->_dragGraphics = {grip->gameObject().AddComponent<Image>()};
        dragCell = MakeCell(parked, "DragCell");
        dragCell->gameObject().SetActive(false);

        engine().BeginBuild();
        strip = panelRt->gameObject().AddComponent<SoundsScrollPanel>();
        strip->_contentPanel = content;
        strip->_margins = RectOffset{0, 0, 0, 60};
        strip->_spacing = 2;
        strip->_selectionDragger = dragger;
        strip->_dropIndicator = indicator;
        strip->_dragCell = dragCell;
        strip->_soundIndicatorColors = {kRed, kGreen, kBlue};
        engine().EndBuild(&panelRt->gameObject());
        project->setFps(5);
        strip->project = project;
        Frame();
    }

    SoundCell* MakeCell(RectTransform* parent, const std::string& name) {
        RectTransform* rt = MakeBox(parent, name, {0, 0, 100, 140});
        rt->gameObject().AddComponent<Image>();
        auto* cell = rt->gameObject().AddComponent<SoundCell>();
        RectTransform* marker = MakeBox(rt, "Marker", {80, 120, 16, 16});
        cell->soundIndicator = marker->gameObject().AddComponent<Image>();
        RectTransform* bar = MakeBox(rt, "Bar", {0, 0, 100, 4});
        cell->lengthIndicatorImage = bar->gameObject().AddComponent<Image>();
        cell->soundLengthIndicator = bar;
        return cell;
    }

    // One cell a frame; `sounds[i]` seconds of sound on frame i (none: 0).
    void Load(const std::vector<float>& sounds) {
        std::vector<Ref<CustomScrollCell>> cells;
        frames.clear();
        for (size_t i = 0; i < sounds.size(); ++i) {
            auto frame = std::make_shared<cvx::Frame>(project->id(), "f" + std::to_string(i) + ".jpg");
            if (sounds[i] > 0) frame->SetSound("s" + std::to_string(i) + ".wav", sounds[i]);
            frames.push_back(frame);
            SoundCell* cell = MakeCell(canvas, "c" + std::to_string(i));
            cell->Configure(frame, 100);
            cells.emplace_back(cell);
        }
        strip->ReloadCompletely(cells);
        Frame();
    }
    SoundCell* Cell(int i) const { return static_cast<SoundCell*>(strip->cells()[static_cast<size_t>(i)].get()); }
    RectTransform* Bar(int i) const { return Cell(i)->soundLengthIndicator.get(); }

    Vec2 CellCenter(int i) const {
        const Rect r = WorldRect(*strip->GetCellTransform(i));
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    Vec2 HandleCenter() const {
        const Rect r = WorldRect(*dragger->rectTransform());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap(Vec2 at) {
        events->InjectPointerDown(at);
        Frame();
        events->InjectPointerUp(at);
        Frame();
    }
    void DragPointer(Vec2 from, Vec2 to, int steps = 10) {
        events->InjectPointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events->InjectPointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frame();
        }
        events->InjectPointerUp(to);
        Frame();
    }

    RectTransform* canvas;
    EventSystem* events;
    RectTransform* parked;
    MultiselectDragger* dragger;
    SoundCell* dragCell;
    SoundsScrollPanel* strip;
    std::shared_ptr<Project> project = std::make_shared<Project>();
    std::vector<std::shared_ptr<cvx::Frame>> frames;
};

}  // namespace cvx::test
