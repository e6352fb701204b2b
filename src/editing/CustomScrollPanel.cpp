/*
 * Lays out a row of cells and moves their common parent, the content, to scroll them. Dragging,
 * the wheel, edge scrolling, the fling and the spring all go through ScrollByOffset, which sets no
 * limit; Update then pulls the content back once no finger drags it. Each change of the cell list
 * ends in RefreshLayout, which places the cells and rechecks which are in view. Update also
 * records how far the content moved in each of the last ten frames, and OnEndDrag turns that
 * record into the fling speed.
 */
#include "editing/CustomScrollPanel.h"

#include <algorithm>
#include <cmath>

#include "model/AppSettings.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

namespace {

// Converting a float outside the range of int is undefined in C++, so NaN and infinity become 0
// and large values stop short of the limit.
int TruncateToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

}  // namespace

void CustomScrollPanel::Awake() { _thisRect = RectTransform::Of(gameObject()); }

float CustomScrollPanel::viewWidth() const { return _thisRect ? _thisRect->rect().width : 0; }

float CustomScrollPanel::scrollPosition() const {
    return _contentPanel ? _contentPanel->anchoredPosition().x : 0;
}

float CustomScrollPanel::contentHeight() const {
    if (!_contentPanel) return 0;
    return _contentPanel->rect().height - static_cast<float>(_margins.bottom) - static_cast<float>(_margins.top);
}

float CustomScrollPanel::currentScrollPercentage() const {
    if (!_contentPanel) return 0;
    // The distance the content can scroll. Content of 1000 in a view of 400 gives 600, so position
    // -150 is 0.25. Content that fits gives 0, which also avoids a division by zero.
    const float d = std::max(_contentPanel->rect().width - viewWidth(), 0.0f);
    if (d <= 0) return 0;
    return std::clamp(-scrollPosition() / d, 0.0f, 1.0f);
}

void CustomScrollPanel::setMargins(const RectOffset& m) {
    if (m == _margins) return;
    _margins = m;
    RefreshLayout(false);
}

RectTransform* CustomScrollPanel::GetCellTransform(int index) const {
    if (index < 0 || index >= cellCount() || !_cells[static_cast<size_t>(index)]) return nullptr;
    return _cells[static_cast<size_t>(index)]->rectTransform();
}

void CustomScrollPanel::AdoptCell(CustomScrollCell& cell) {
    if (RectTransform* rt = cell.rectTransform(); rt && _contentPanel) rt->SetParent(_contentPanel.get(), true);
}

void CustomScrollPanel::AddCell(CustomScrollCell* c) {
    if (!c) return;
    _cells.emplace_back(c);
    AdoptCell(*c);
    RefreshLayout(false);
}

// Null cells are dropped first and the index is clamped, so too large an index appends. Adopting
// keeps the cells where they are on screen, and the animated layout glides them from there into
// the row.
void CustomScrollPanel::InsertCellsAnimated(const std::vector<Ref<CustomScrollCell>>& cells, int insertStart) {
    const int at = std::clamp(insertStart, 0, cellCount());
    std::vector<Ref<CustomScrollCell>> live;
    for (const auto& c : cells)
        if (c) live.push_back(c);
    _cells.insert(_cells.begin() + at, live.begin(), live.end());
    for (const auto& c : live) AdoptCell(*c);
    RefreshLayout(true);
}

void CustomScrollPanel::RemoveRange(IntRange range, bool animated) {
    if (!range.isValid() || range.end >= cellCount()) return;
    // The end of the range is inclusive: 2 to 4 erases three cells.
    _cells.erase(_cells.begin() + range.start, _cells.begin() + range.end + 1);
    RefreshLayout(animated);
}

// Destroys the old cells before taking the new ones, so `cells` must not contain any that are
// already in the strip. The panel's own rectangle is looked up again, so this does not depend on
// Awake having run.
void CustomScrollPanel::ReloadCompletely(const std::vector<Ref<CustomScrollCell>>& cells) {
    _thisRect = RectTransform::Of(gameObject());
    // A snapshot: destroying may run callbacks that touch the list.
    std::vector<Ref<CustomScrollCell>> old;
    old.swap(_cells);
    for (const auto& c : old)
        if (c) Engine::Instance().Destroy(&c->gameObject());
    for (const auto& c : cells) {
        if (!c) continue;
        _cells.push_back(c);
        AdoptCell(*c);
    }
    RefreshLayout(false);
}

void CustomScrollPanel::RefreshLayout(bool animated) {
    float x = static_cast<float>(_margins.left);
    const float h = contentHeight();
    const float y = static_cast<float>(_margins.bottom);
    int laidOut = 0;
    for (const auto& cell : _cells) {
        if (!cell) continue;
        RectTransform* rt = cell->rectTransform();
        if (!rt) continue;
        rt->setLocalScale({1, 1});
        // A glide left from an earlier layout would go on overwriting the values set below.
        UiTweening::Kill(*rt);
        const float w = cell->preferredWidth();
        if (animated) {
            UiTweening::SizeDelta(*rt, {w, h}, LAYOUT_ANIMATION_SECONDS);
            UiTweening::AnchorPos(*rt, {x, y}, LAYOUT_ANIMATION_SECONDS);
        } else {
            rt->setSizeDelta({w, h});
            rt->setAnchoredPosition({x, y});
        }
        x += w + _spacing;
        ++laidOut;
    }
    x += static_cast<float>(_margins.right);
    // Takes back the gap after the last cell. With margins of 20, a spacing of 10 and two cells of
    // 100, the cells start at 20 and 130 and the content is 250 wide. An empty strip keeps just
    // its margins.
    if (laidOut > 0) x -= _spacing;
    if (_contentPanel) {
        if (animated) {
            UiTweening::SizeDelta(*_contentPanel, {x, _contentPanel->sizeDelta().y}, LAYOUT_ANIMATION_SECONDS);
        } else {
            _contentPanel->SetSizeWithCurrentAnchors(Axis::Horizontal, x);
        }
    }
    // Forced, because cells can change places while scroll position and content width stay the
    // same.
    UpdateCellVisibility(true);
}

void CustomScrollPanel::UpdateCellVisibility(bool force) {
    if (!_contentPanel) return;
    const float p = scrollPosition();
    const int scrollX = TruncateToInt(p);
    const int contentWidth = TruncateToInt(_contentPanel->rect().width);
    // Compares whole units, so movement within one unit skips the walk over the cells.
    if (!force && scrollX == _lastAnchoredScrollX && contentWidth == _lastContentWidth) return;
    const float view = viewWidth();
    // Cells may be destroyed by the calls: walk a count, re-reading the list.
    for (size_t i = 0; i < _cells.size(); ++i) {
        CustomScrollCell* cell = _cells[i].get();
        if (!cell) continue;
        RectTransform* rt = cell->rectTransform();
        if (!rt) continue;
        const float left = rt->anchoredPosition().x;
        const float w = rt->rect().width;
        // The view covers content x from -p to view - p. At p = -150 and a view of 400 that is 150
        // to 550: a cell from 100 to 200 is in view, one from 50 to 150 only touches the edge and
        // is not.
        const bool inView = left < view - p && left + w > -p;
        if (inView && !cell->isVisible)
            cell->OnCellBecameVisible();
        else if (!inView && cell->isVisible)
            cell->OnCellBecameHidden();
    }
    _lastAnchoredScrollX = scrollX;
    _lastContentWidth = contentWidth;
}

void CustomScrollPanel::Update() {
    const float dt = Time::deltaTime();
    // Edge scrolling while something is dragged near an edge.
    if (_scrollSpeedCurve) {
        // Evaluated even when nothing is dragged, with the point at rest on 0.5, so the curve must
        // give 0 there for the strip to stand still. The left half moves towards earlier cells,
        // the right half towards later ones.
        const float s = _scrollSpeedCurve->Evaluate(_relativeHorizontalDragPoint) * dt;
        ScrollByOffset(_relativeHorizontalDragPoint <= 0.5f ? s : -s);
    }
    // The fling, per frame, not per second.
    if (std::fabs(_dragSpeedWhenStopped) > 0.001f) {
        ScrollByOffset(_dragSpeedWhenStopped);
        // With the default factor of 0.9, a fling of 20 units a frame travels about 200 in all.
        _dragSpeedWhenStopped *= _dragSpeedDecelerationCoef;
    }
    // The spring back into the valid interval.
    if (!_isDragging && _contentPanel) {
        const float p = scrollPosition();
        // Valid positions run from -d to 0. With d = 600 and p = -650 the overshoot is -50; at the
        // default factor of 10 and a dt of 0.016 the content moves back by 8. During a drag this
        // rests, so a finger can pull past the ends.
        const float d = std::max(_contentPanel->rect().width - viewWidth(), 0.0f);
        float overshoot = 0;
        if (p > 0)
            overshoot = p;
        else if (p < -d)
            overshoot = p + d;
        if (overshoot != 0) ScrollByOffset(-overshoot * _snapSpeedMultiplierCoef * dt);
    }
    UpdateCellVisibility(false);
    const float p = scrollPosition();
    // A ring of ten entries indexed by the frame number. It has to follow all the scrolling above,
    // so that it holds the frame's whole movement.
    _lastTenFramesMove[Time::frameCount() % _lastTenFramesMove.size()] = p - _previousFrameAnchoredPos;
    _previousFrameAnchoredPos = p;
}

void CustomScrollPanel::OnRectTransformDimensionsChange() {
    if (!_thisRect) return;
    // Layout units per screen pixel, so that the content follows the finger
    // one to one; a panel of no width on screen keeps the previous value.
    Vec2 c[4];
    _thisRect->GetWorldCorners(c);
    const float onScreen = c[2].x - c[0].x;
    const float units = _thisRect->rect().width;
    if (onScreen > 0 && units > 0 && std::isfinite(units / onScreen)) _screenToViewRatio = units / onScreen;
}

void CustomScrollPanel::ScrollByOffset(float offset) {
    // A NaN added to the position would stay in it for good.
    if (!_contentPanel || !std::isfinite(offset)) return;
    _contentPanel->setAnchoredPositionX(_contentPanel->anchoredPosition().x + offset);
}

void CustomScrollPanel::ScrollToPercentage(float percentage) {
    if (!_contentPanel) return;
    // A running glide would pull the content away from the new position.
    UiTweening::Kill(*_contentPanel);
    const float d = std::max(_contentPanel->rect().width - viewWidth(), 0.0f);
    _contentPanel->setAnchoredPositionX(-(std::clamp(percentage, 0.0f, 1.0f) * d));
}

void CustomScrollPanel::ScrollToFrame(float start, float end, bool animated) {
    if (!_contentPanel) return;
    UiTweening::Kill(*_contentPanel);
    const float d = std::max(_contentPanel->rect().width - viewWidth(), 0.0f);
    // The negated middle of the range, kept within the valid positions so that the spring has
    // nothing to correct: 290 to 400 gives -345 if d is at least that large.
    const float target = std::clamp(-(start + end) / 2, -d, 0.0f);
    if (animated)
        UiTweening::AnchorPosX(*_contentPanel, target, AppSettings::animationsDuration);
    else
        _contentPanel->setAnchoredPositionX(target);
}

void CustomScrollPanel::ScrollToCell(int cellIndex, bool animated) {
    // An empty strip has no cell to scroll to.
    RectTransform* rt = GetCellTransform(cellIndex);
    if (!rt) return;
    const float left = rt->anchoredPosition().x;
    ScrollToFrame(left - _spacing, left + _cells[static_cast<size_t>(cellIndex)]->preferredWidth(), animated);
}

void CustomScrollPanel::UpdateRelativeHorizontalDragPoint(Vec2 cursorPos) {
    if (!_thisRect) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*_thisRect, cursorPos, local)) return;
    const Rect r = _thisRect->rect();
    // Measured from the lower-left corner, wherever the pivot is.
    const float x = local.x - r.x;
    const float y = local.y - r.y;
    if (y > 0 && y < r.height) {
        // Across 800 units, a cursor at 720 gives 0.9. The value is not clamped, so a cursor
        // beside the panel reaches the curve as less than 0 or more than 1. Above or below the
        // panel it returns to the neutral 0.5.
        if (r.width > 0) _relativeHorizontalDragPoint = x / r.width;
    } else {
        _relativeHorizontalDragPoint = 0.5f;
    }
}

void CustomScrollPanel::OnPointerDown(PointerEventData& e) {
    _pointerDown = true;
    _isDragging = false;
    _lastDragX = e.position.x;
}

void CustomScrollPanel::OnBeginDrag(PointerEventData& /*e*/) {
    OnRectTransformDimensionsChange();
    _isDragging = true;
    // Movement from before the drag must not count towards its fling.
    _lastTenFramesMove.fill(0);
}

void CustomScrollPanel::OnDrag(PointerEventData& e) {
    if (!_pointerDown || !_isDragging) return;
    // Each event adds only the step since the last one, converted from pixels: at a ratio of 0.5,
    // 10 pixels move the content 5 units.
    ScrollByOffset((e.position.x - _lastDragX) * _screenToViewRatio);
    _lastDragX = e.position.x;
}

void CustomScrollPanel::OnEndDrag(PointerEventData& /*e*/) {
    _pointerDown = false;
    float sum = 0;
    for (float m : _lastTenFramesMove) sum += m;
    // Always divides by ten, so frames without movement slow the fling: three frames of 20 give 6
    // units a frame, and holding still for ten frames before lifting gives none.
    _dragSpeedWhenStopped = sum / static_cast<float>(_lastTenFramesMove.size());
    _isDragging = false;
}

void CustomScrollPanel::OnPointerUp(PointerEventData& e) {
    // The end of a drag belongs to OnEndDrag and is not a tap.
    if (_isDragging) return;
    _pointerDown = false;
    int cellIndex = -1;
    for (size_t i = 0; i < _cells.size(); ++i) {
        CustomScrollCell* cell = _cells[i].get();
        if (!cell || !cell->rectTransform()) continue;
        if (RectTransformUtility::RectangleContainsScreenPoint(*cell->rectTransform(), e.position)) {
            cellIndex = static_cast<int>(i);
            break;
        }
    }
    // Called with -1 too, so a subclass also hears of taps beside the cells.
    AfterPointerUp(e, cellIndex);
}

void CustomScrollPanel::OnPointerExit(PointerEventData& /*e*/) {}
void CustomScrollPanel::OnPointerMove(PointerEventData& /*e*/) {}

void CustomScrollPanel::OnScroll(PointerEventData& e) {
    // A wheel notch down or a touchpad swipe to the left shows later cells.
    const float offset = (e.scrollDelta.y - e.scrollDelta.x) * WHEEL_STEP;
    if (offset != 0) ScrollByOffset(offset);
}

}  // namespace cvx
