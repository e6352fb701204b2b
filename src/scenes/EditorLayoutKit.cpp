/*
 * Builds the pieces the edit scene's editors have in common: anchored rectangles, sliding panels,
 * round toggles, draggers, the strip band and the trash. Each builder adds objects or components
 * to what it is given, wires them together and returns pointers into the scene tree, keeping no
 * state of its own. The band and the trash both get their sliding from the same hiding helper, so
 * a change there reaches both.
 */
#include "scenes/EditorLayoutKit.h"

#include "platform/ui/Canvas.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"

namespace cvx::layouts {

using namespace layout;

RectTransform* Anchored(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
    RectTransform* rt = layout::Rect(parent, name, size);
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setAnchoredPosition(at);
    return rt;
}

HideablePanel* Hideable(RectTransform& rt, Vec2 hideOffset) {
    auto* panel = rt.gameObject().AddComponent<HideablePanel>();
    panel->m_hideOffset = hideOffset;
    return panel;
}

ToggleImageButton* RoundToggle(GameObject& parent, const std::string& name, float diameter, const std::string& icon) {
    RectTransform* rt = layout::Rect(parent, name, {diameter, diameter});
    Image* face = Card(*rt, kCard, diameter * 0.5f, 6);
    auto* button = rt->gameObject().AddComponent<Button>();
    StyleButton(*button, *face);
    // Both looks cover the same face, and the toggle below gets the two objects so that it can
    // swap one for the other.
    RectTransform* onLook = Fill(face->gameObject(), "On");
    Rounded(*onLook, kAccent, diameter * 0.5f, false);
    Icon(onLook->gameObject(), "Icon", icon, diameter * 0.5f, kCard);
    RectTransform* offLook = Fill(face->gameObject(), "Off");
    Icon(offLook->gameObject(), "Icon", icon, diameter * 0.5f, kInk);
    auto* toggle = rt->gameObject().AddComponent<ToggleImageButton>();
    toggle->m_button = button;
    toggle->m_onLook = &onLook->gameObject();
    toggle->m_offLook = &offLook->gameObject();
    return toggle;
}

MultiselectDragger* AddDragger(RectTransform& rt, RectTransform* cells, RectTransform& grip, Image* gripFace,
                               RectTransform* parked) {
    auto* canvas = rt.gameObject().AddComponent<Canvas>();
    canvas->setSortingOrder(50);
    auto* dragger = rt.gameObject().AddComponent<MultiselectDragger>();
    dragger->_cellsContainer = cells;
    dragger->_canvas = canvas;
    dragger->_defaultCellsParent = parked;
    dragger->_dragButton = &grip.gameObject();
    dragger->_dragGraphics = {gripFace};
    return dragger;
}

StripBand BuildStripBand(GameObject& editor, float stripHeight, float stripBottom) {
    StripBand band{};
    band.panel = Fill(editor, "StripPanel");
    band.panel->setAnchors({0, 0}, {1, 0});
    band.panel->setPivot({0.5f, 0});
    // With a strip of 210 and a bottom margin of 36 the panel is 286 high. The strip is inset by
    // 36 below and 40 above, which leaves it exactly 210, so the two 40s must change together.
    band.panel->setSizeDelta({0, stripHeight + stripBottom + 40});
    band.panel->setAnchoredPosition({0, 0});
    // Slides 80 units further than the panel is high, 366 for a panel of 286, so that its upper
    // edge leaves the screen too.
    band.hideable = Hideable(*band.panel, {0, -(stripHeight + stripBottom + 120)});
    RectTransform* tray = Fill(band.panel->gameObject(), "Tray");
    // The tray reaches past the sides by as much as its corner radius, so the round corners fall
    // outside the panel and the top edge runs straight.
    tray->setOffsetMin({-40, -40});
    tray->setOffsetMax({40, 0});
    Rounded(*tray, {1, 0.985f, 0.965f, 0.9f}, 40, false);

    band.strip = Fill(band.panel->gameObject(), "Strip");
    band.strip->setOffsetMin({0, stripBottom});
    band.strip->setOffsetMax({0, -40});
    band.strip->setPivot({0, 0});
    ColorImage(*band.strip, {0, 0, 0, 0});
    band.content = band.strip->gameObject().CreateChild("Content")->AddComponent<RectTransform>();
    // Pinned to the strip's left edge and stretched over its height, the content starts with no
    // width and grows to the right when widened.
    band.content->setAnchors({0, 0}, {0, 1});
    band.content->setPivot({0, 0});
    band.content->setSizeDelta({0, 0});
    band.parked = Fill(editor, "Parked");
    band.parked->gameObject().SetActive(false);
    return band;
}

TrashPanel BuildTrashPanel(GameObject& editor, Vec2 anchor, Vec2 at, float diameter, float iconSize,
                           Vec2 hideOffset) {
    RectTransform* trash = Anchored(editor, "TrashPanel", anchor, {0.5f, 0.5f}, at, {diameter, diameter});
    TrashPanel result{};
    result.hideable = Hideable(*trash, hideOffset);
    ColorImage(*trash, {0, 0, 0, 0});
    Image* trashFace = Card(*trash, kMarker, diameter * 0.5f, 10);
    trashFace->setRaycastTarget(false);
    Icon(trashFace->gameObject(), "Icon", "trash", iconSize, kCard);
    RectTransform* trashGlow = Fill(trash->gameObject(), "DropIndicator");
    trashGlow->setOffsetMin({-16, -16});
    trashGlow->setOffsetMax({16, 16});
    // The radius grows by the same 16 units as the rectangle, so a trash of 120 gets a glow of
    // radius 76 that is even all round.
    Rounded(*trashGlow, {0.86f, 0.2f, 0.24f, 0.3f}, diameter * 0.5f + 16, false);
    // Siblings are drawn in order, so the glow lies behind the face and shows only as a rim.
    trashGlow->SetAsFirstSibling();
    trashGlow->gameObject().SetActive(false);
    result.droppable = trash->gameObject().AddComponent<DroppableUI>();
    result.droppable->_dropIndicator = &trashGlow->gameObject();
    return result;
}

}  // namespace cvx::layouts
