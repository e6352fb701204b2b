#pragma once
// Builders the edit scene's editors share, so that their bars, strips and
// toggles stand and behave alike.
#include <string>

#include "platform/core/Vec2.h"
#include "platform/engine/GameObject.h"
#include "editing/MultiselectDragger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/DroppableUI.h"
#include "ui/HideablePanel.h"
#include "ui/ToggleImageButton.h"

namespace cvx::layouts {

// The editors' bands: the strip along the bottom and the camera picture
// above it, the same in every editor so that the picture stays put.
inline constexpr float kStripHeight = 210;
inline constexpr float kStripBottom = 36;
inline constexpr float kCameraTop = 150;
inline constexpr float kCameraBottom = kStripBottom + kStripHeight + 50;

// A child rectangle of `size`, anchored at one point of its parent and
// placed from there.
RectTransform* Anchored(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size);

// Lets `rt` slide away by `hideOffset` when its editor hides its panels.
HideablePanel* Hideable(RectTransform& rt, Vec2 hideOffset);

// A round button that shows its state: the accent face when on.
ToggleImageButton* RoundToggle(GameObject& parent, const std::string& name, float diameter, const std::string& icon);

// Makes `rt` a dragger drawn over the strip, grabbed by `grip` (whose
// `gripFace` shows the drag), carrying its cells in `cells` and returning
// them to `parked`.
MultiselectDragger* AddDragger(RectTransform& rt, RectTransform* cells, RectTransform& grip, Image* gripFace,
                               RectTransform* parked);

// Places a button of a bar's row: at `x` from `anchor`, on the bar's middle line.
template <class B>
B* PlaceInRow(B* button, float x, Vec2 anchor) {
    RectTransform* r = RectTransform::Of(button->gameObject());
    r->setAnchors(anchor, anchor);
    r->setAnchoredPosition({x, 0});
    return button;
}

// The band along an editor's bottom that holds its strip: the hideable
// panel with its tray, the scrolling strip and its content, and the parked
// holder (switched off) where dragged cells wait.
struct StripBand {
    RectTransform* panel;
    HideablePanel* hideable;
    RectTransform* strip;
    RectTransform* content;
    RectTransform* parked;
};
StripBand BuildStripBand(GameObject& editor, float stripHeight, float stripBottom);

// The trash a dragged run is dropped on: a red round face of `diameter`
// that glows while something hovers over it.
struct TrashPanel {
    HideablePanel* hideable;
    DroppableUI* droppable;
};
TrashPanel BuildTrashPanel(GameObject& editor, Vec2 anchor, Vec2 at, float diameter, float iconSize,
                           Vec2 hideOffset);

}  // namespace cvx::layouts
