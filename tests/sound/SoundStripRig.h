/*
 * Assembles a SoundsScrollPanel by hand, without the edit scene, and leaves it wired but without
 * cells when the constructor ends. Load then makes the frames and one cell for each, and passes
 * the cells to the strip; the small accessors look into the result. Frames and cells match by
 * index, so Load has to run before a cell or bar is asked for.
 */
#pragma once
// A sounds strip on a plain canvas for tests: a panel 1000 × 200 at the
// screen's lower-left corner whose cells (100 wide) stand 60 units above
// its bottom, the handle under the selected cell, a drop indicator, a
// spare drag cell, and frames that carry sounds of the lengths a test asks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../editing/StripRigBase.h"
#include "model/Project.h"
#include "sound/SoundsScrollPanel.h"

namespace cvx::test {

class SoundStripTest : public StripRigBase<SoundsScrollPanel> {
protected:
    static constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

    SoundStripTest() {
        const auto [panelRt, content] = MakeStripPanel();
        // Lies on the canvas, outside the strip's content, and holds the spare drag cell, which
        // starts switched off.
        parked = MakeBox(canvas, "Parked", {0, 0, 10, 10});
        RectTransform* indicator = MakeBox(content, "DropIndicator", {0, 0, 6, 140});
        indicator->gameObject().AddComponent<Image>();
        RectTransform* draggerRt = MakeBox(content, "Handle", {0, 0, 100, 50});
        RectTransform* grip = MakeBox(draggerRt, "Grip", {0, 0, 100, 50});
        dragger = AddDragger(draggerRt, grip, parked);
        dragCell = MakeCell(parked, "DragCell");
        dragCell->gameObject().SetActive(false);

        // The strip's references are all filled in before the build is closed on the panel's
        // object.
        engine().BeginBuild();
        strip = panelRt->gameObject().AddComponent<SoundsScrollPanel>();
        strip->_contentPanel = content;
        strip->_margins = RectOffset{0, 0, 0, 60};
        // With cells 100 wide, neighbours start 102 apart.
        strip->_spacing = 2;
        strip->_selectionDragger = dragger;
        strip->_dropIndicator = indicator;
        strip->_dragCell = dragCell;
        strip->_soundIndicatorColors = {kRed, kGreen, kBlue};
        engine().EndBuild(&panelRt->gameObject());
        // At 5 fps a frame lasts 0.2 s, so a sound of 1 s spans six cells, a bar of 6 × 100 + 5 ×
        // 2 = 610.
        project->setFps(5);
        strip->project = project;
        Frame();
    }

    // The cell has no frame yet: Load configures the ones it makes, while the drag cell is left as
    // it is.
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
            // The type needs its namespace here because the fixture's own Frame() hides the name.
            auto frame = std::make_shared<cvx::Frame>(project->id(), "f" + std::to_string(i) + ".jpg");
            // Only a file name and a length are set; no sound file is written. Lengths {1, 0, 0.5}
            // give three cells with sounds on frames 0 and 2.
            if (sounds[i] > 0) frame->SetSound("s" + std::to_string(i) + ".wav", sounds[i]);
            frames.push_back(frame);
            SoundCell* cell = MakeCell(canvas, "c" + std::to_string(i));
            cell->Configure(frame, 100);
            cells.emplace_back(cell);
        }
        strip->ReloadCompletely(cells);
        Frame();
    }
    // The index isn't checked, so it must be below the number of lengths last loaded. The cast
    // holds because Load passes in only SoundCells.
    SoundCell* Cell(int i) const { return static_cast<SoundCell*>(strip->cells()[static_cast<size_t>(i)].get()); }
    RectTransform* Bar(int i) const { return Cell(i)->soundLengthIndicator.get(); }

    Vec2 HandleCenter() const {
        const Rect r = WorldRect(*dragger->rectTransform());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    RectTransform* parked;
    MultiselectDragger* dragger;
    SoundCell* dragCell;
    std::shared_ptr<Project> project = std::make_shared<Project>();
    std::vector<std::shared_ptr<cvx::Frame>> frames;
};

}  // namespace cvx::test
