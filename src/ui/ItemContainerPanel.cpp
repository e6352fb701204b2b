/*
 * Keeps a map from item index to live cell in step with the scroll position. Reload asks the data
 * source for the count, sizes the content, sets the scroll position and calls UpdateVisibleRange,
 * which recycles cells outside the range and fills its gaps; scroll events run that last step
 * again. ItemAdded and ItemRemoved shift the map's keys and start moves, whose marks in
 * m_animatingCells hold off ordinary recycling. Cells pass between m_usedCells and m_freeCells,
 * and their weak reference is checked again after calls into cell code. Nothing is shown until
 * Configure has set a data source.
 */
#include "ui/ItemContainerPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/QLog.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

namespace {
// trunc(value) as an index, kept within [lo, hi]; NaN gives lo.
int TruncClamped(double value, int lo, int hi) {
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (std::isnan(value)) return lo;
    // Clamped while still a double, so a huge value never reaches the cast: 7.9 within [0, 5]
    // gives 5.
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(lo), static_cast<double>(hi)));
}
}  // namespace

// ---- lifecycle ----

void ItemContainerPanel::Awake() { ListenToScroll(); }

void ItemContainerPanel::OnEnable() {
    ListenToScroll();  // the scroll view may have been set after creation
    // A provisional length; Reload replaces it when there is a data source.
    if (RectTransform* content = m_contentPanel.get())
        content->SetSizeWithCurrentAnchors(m_axis, INITIAL_CONTENT_EXTENT);
    Reload();
    UpdateVisibleRange();
}

// With a count of 0, UpdateVisibleRange returns early, so scrolling while switched off changes no
// cells. The used cells stay in the map until a later Reload recycles them, which also clears
// their selected look.
void ItemContainerPanel::OnDisable() {
    m_itemCount = 0;
    m_selectedCellIndex = -1;
}

void ItemContainerPanel::OnDestroy() {
    if (ScrollRect* scroll = m_listenedScroll.get()) scroll->onValueChanged.Remove(m_scrollListener);
    m_listenedScroll.reset();
    Engine::Instance().tweens().Kill(m_scrollTween);
}

void ItemContainerPanel::ListenToScroll() {
    ScrollRect* scroll = m_scroll.get();
    // Both Awake and OnEnable come here; this check keeps one scroll view from getting two
    // listeners.
    if (!scroll || scroll == m_listenedScroll.get()) return;
    if (ScrollRect* old = m_listenedScroll.get()) old->onValueChanged.Remove(m_scrollListener);
    // The callback holds a weak reference, so a call after the panel is gone does nothing.
    const Ref<ItemContainerPanel> self(this);
    m_scrollListener = scroll->onValueChanged.Add([self](Vec2) {
        if (self) self->OnScrollValueChanged();
    });
    m_listenedScroll = scroll;
}

void ItemContainerPanel::OnScrollValueChanged() { UpdateVisibleRange(); }

// ---- data source ----

void ItemContainerPanel::Configure(IItemContainerDataSource* source, float newCellSize) {
    m_dataSource = source;
    // Null when the source is not a component; dataSource() then relies on the raw pointer alone.
    m_dataSourceComponent = dynamic_cast<Component*>(source);
    m_cellConfigurator = dynamic_cast<IItemContainerCellConfigurator*>(source);
    if (newCellSize > 0) m_cellSize = newCellSize;
    Reload();
}

IItemContainerDataSource* ItemContainerPanel::dataSource() const {
    // A non-zero generation means a component was stored. If it no longer resolves, the component
    // is destroyed and m_dataSource dangles, so null is returned.
    if (m_dataSourceComponent.handle().generation != 0 && !m_dataSourceComponent) return nullptr;
    return m_dataSource;
}

IItemContainerCellConfigurator* ItemContainerPanel::cellConfigurator() const {
    // The configurator is the same object as the source, so its pointer is valid only while the
    // source lives.
    return dataSource() ? m_cellConfigurator : nullptr;
}

// ---- geometry ----

float ItemContainerPanel::leadingMargin() const {
    return static_cast<float>(m_axis == Axis::Vertical ? m_margins.top : m_margins.left);
}

float ItemContainerPanel::trailingMargin() const {
    return static_cast<float>(m_axis == Axis::Vertical ? m_margins.bottom : m_margins.right);
}

float ItemContainerPanel::GetCellStartPosition(int index) const {
    // With a leading margin of 10, spacing 5 and cell size 100, item 3 starts at 10 + 105 × 3 =
    // 325.
    return leadingMargin() + step() * static_cast<float>(index);
}

int ItemContainerPanel::GetCellIndexFromOffset(float offset) const {
    if (!(step() > 0)) return 0;
    // With margin 10 and step 105, offset 325 gives 3 and 324 gives 2. The gap after a cell counts
    // as that cell's, and an offset past the last step gives the count itself, which is no item.
    return TruncClamped((static_cast<double>(offset) - static_cast<double>(leadingMargin())) / static_cast<double>(step()), 0,
                        std::max(m_itemCount, 0));
}

float ItemContainerPanel::viewportExtent() const {
    const ScrollRect* scroll = m_scroll.get();
    const RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    return viewport ? viewport->rect().size()[along()] : 0.0f;
}

float ItemContainerPanel::contentExtent() const {
    const RectTransform* content = m_contentPanel.get();
    return content ? content->rect().size()[along()] : 0.0f;
}

void ItemContainerPanel::ResizeContent() {
    RectTransform* content = m_contentPanel.get();
    if (!content) return;
    const float extent = leadingMargin() + step() * static_cast<float>(m_itemCount) + trailingMargin();
    content->SetSizeWithCurrentAnchors(m_axis, std::isfinite(extent) ? std::max(extent, 0.0f) : 0.0f);
}

// ---- the visible range ----

void ItemContainerPanel::UpdateVisibleRange() {
    // Goes first, so that the filling loop below sees the index of a destroyed cell as empty and
    // gives it a new one.
    ForgetDeadCells();
    if (m_itemCount <= 0) return;
    ScrollRect* scroll = m_scroll.get();
    if (!scroll || !m_contentPanel) return;
    if (!(step() > 0)) {
        // Cells of no extent: nothing to show, and nothing to divide by.
        for (auto it = m_usedCells.begin(); it != m_usedCells.end();) RecycleCell((it++)->first);
        m_firstVisible = m_lastVisible = -1;
        return;
    }
    const double v = static_cast<double>(viewportExtent());
    const double c = static_cast<double>(contentExtent());
    // The vertical position is 1 at the top, so it is turned round: t is 0 at the start of the
    // list on both axes.
    double t = m_axis == Axis::Vertical ? 1.0 - static_cast<double>(scroll->verticalNormalizedPosition())
                                        : static_cast<double>(scroll->horizontalNormalizedPosition());
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
    // Distance scrolled: content 1000, view 300 and t 0.5 give 350.
    const double scrolled = std::max(c - v, 0.0) * t;
    const double lead = static_cast<double>(leadingMargin());
    const double cellStep = static_cast<double>(step());
    // With 350 scrolled, view 300, margin 10, spacing 5 and step 105, first is trunc(335 / 105) =
    // 3 and last is trunc(640 / 105) = 6. A cell stays first until the view starts one spacing
    // beyond the next cell's start. The bounds let first exceed last, which makes an empty range.
    const int first = TruncClamped((scrolled - lead - static_cast<double>(m_spacing)) / cellStep, 0, m_itemCount);
    const int last = TruncClamped((v + scrolled - lead) / cellStep, -1, m_itemCount - 1);

    for (auto it = m_usedCells.begin(); it != m_usedCells.end();) {
        const int index = (it++)->first;  // recycling erases the entry
        // Unforced, so a cell whose move is running stays in the map even outside the range.
        if (index < first || index > last) RecycleCell(index);
    }
    for (int i = first; i <= last; ++i)
        if (!m_usedCells.count(i)) UseCell(i, false);
    m_firstVisible = first;
    m_lastVisible = last;
}

void ItemContainerPanel::ForgetDeadCells() {
    for (auto it = m_usedCells.begin(); it != m_usedCells.end();) {
        if (it->second.get()) {
            ++it;
            continue;
        }
        // Without this, a new cell at the same index would count as moving and could not be
        // recycled normally.
        m_animatingCells.erase(it->first);
        it = m_usedCells.erase(it);
    }
    std::erase_if(m_freeCells, [](const CellSlot& s) { return !s.get(); });
}

// ---- cells ----

IItemContainerCell* ItemContainerPanel::CellAt(int index) const {
    const auto it = m_usedCells.find(index);
    return it == m_usedCells.end() ? nullptr : it->second.get();
}

int ItemContainerPanel::FindIndex(const IItemContainerCell* cell) const {
    if (!cell) return -1;
    for (const auto& [index, slot] : m_usedCells)
        if (slot.get() == cell) return index;
    return -1;
}

void ItemContainerPanel::RecycleCell(int index, bool force) {
    const auto it = m_usedCells.find(index);
    if (it == m_usedCells.end()) return;
    if (m_animatingCells.count(index)) {
        if (!force) return;
        m_animatingCells.erase(index);
    }
    // The slot is copied and its entry erased before any cell code runs, so the map no longer
    // lists the cell during those calls.
    const CellSlot slot = it->second;
    m_usedCells.erase(it);
    IItemContainerCell* cell = slot.get();
    if (!cell) return;
    if (RectTransform* rt = cell->rectTransform()) UiTweening::Kill(*rt, false);
    if (CanvasGroup* group = cell->canvasGroup()) UiTweening::Kill(*group, false);
    slot.component->gameObject().SetActive(false);
    cell->PrepareForReuse();
    // PrepareForReuse may destroy the cell, so it is checked before each further use.
    if (!slot.get()) return;
    // Otherwise the next item to use this cell would look selected.
    cell->SetSelected(false);
    if (slot.get()) m_freeCells.push_back(slot);
}

// Force is essential: an unforced call leaves a moving cell in the map, and the loop would never
// end.
void ItemContainerPanel::RecycleAll() {
    while (!m_usedCells.empty()) RecycleCell(m_usedCells.begin()->first, true);
}

// Hands out the cell that has been free longest, making one if there is none. Returns null without
// content, without a template, or when the template gives no component with a rectangle.
IItemContainerCell* ItemContainerPanel::TakeFreeCell(CellSlot& out) {
    ForgetDeadCells();
    if (m_freeCells.empty()) {
        RectTransform* content = m_contentPanel.get();
        if (!content || !m_cellTemplate) return nullptr;
        GameObject* object = Engine::Instance().Instantiate(m_cellTemplate, "Cell", &content->gameObject());
        auto* cell = object ? object->GetComponent<IItemContainerCell>() : nullptr;
        auto* component = dynamic_cast<Component*>(cell);
        RectTransform* rt = cell ? cell->rectTransform() : nullptr;
        if (!component || !rt) {
            Q::W("The cell template makes no cell with a rectangle");
            if (object) Engine::Instance().Destroy(object);
            return nullptr;
        }
        // Anchors and pivot at the top-left corner make the anchored position an offset from the
        // content's corner, as PlaceCell expects.
        rt->setAnchors({0, 1}, {0, 1});
        rt->setPivot({0, 1});
        rt->SetSizeWithCurrentAnchors(m_axis, m_cellSize);
        // A new cell passes through the free list too, so both cases are taken out the same way
        // below.
        m_freeCells.push_back({Ref<Component>(component), cell});
    }
    out = m_freeCells.front();
    m_freeCells.erase(m_freeCells.begin());
    return out.get();
}

void ItemContainerPanel::UseCell(int index, bool animated) {
    CellSlot slot;
    IItemContainerCell* cell = TakeFreeCell(slot);
    if (!cell) return;
    // Entered before the cell is configured, so CellAt and FindIndex already find it from the data
    // source's calls.
    m_usedCells[index] = slot;
    ReloadCell(index, *cell);
    if (!slot.get()) return;
    // A reused cell is still switched off here: it gets its item and place before it is seen.
    PlaceCell(index, *cell, false);
    slot.component->gameObject().SetActive(true);
    if (!slot.get()) return;
    if (CanvasGroup* group = cell->canvasGroup()) {
        // A cell may have been recycled in the middle of a fade, so its opacity is set afresh in
        // both cases.
        UiTweening::Kill(*group, false);
        if (animated) {
            group->setAlpha(0);
            UiTweening::Fade(*group, 1, FADE_IN_DURATION);
        } else {
            group->setAlpha(1);
        }
    }
}

void ItemContainerPanel::ReloadCell(int index, IItemContainerCell& cell) {
    IItemContainerDataSource* source = dataSource();
    if (!source) return;
    const std::any item = source->GetItem(*this, index);
    cell.Configure(item);
    if (IItemContainerCellConfigurator* configurator = cellConfigurator()) configurator->ConfigureCell(*this, cell, item);
    // Sets the selected look only; removing it is left to DeselectCell and RecycleCell.
    if (index == m_selectedCellIndex) cell.SetSelected(true);
}

void ItemContainerPanel::ReloadVisibleCells() {
    ForgetDeadCells();
    for (auto& [index, slot] : m_usedCells)
        if (IItemContainerCell* cell = slot.get()) ReloadCell(index, *cell);
}

void ItemContainerPanel::PlaceCell(int index, IItemContainerCell& cell, bool animated) {
    RectTransform* rt = cell.rectTransform();
    const RectTransform* content = m_contentPanel.get();
    if (!rt || !content) return;
    UiTweening::Kill(*rt, true);  // the end of an earlier move clears its own mark only
    const float acrossMargins = static_cast<float>(m_axis == Axis::Vertical ? m_margins.horizontal() : m_margins.vertical());
    // Fits the cell between the margins across the axis, with 0 when the margins are wider than
    // the content.
    rt->SetSizeWithCurrentAnchors(m_axis == Axis::Vertical ? Axis::Horizontal : Axis::Vertical,
                                  std::max(content->rect().size()[across()] - acrossMargins, 0.0f));
    const float a = GetCellStartPosition(index);
    const float e = static_cast<float>(m_axis == Axis::Vertical ? m_margins.left : m_margins.top);
    // Y is negated because the content runs down from its top edge: a start of 325 becomes -325.
    const Vec2 target = m_axis == Axis::Vertical ? Vec2{e, -a} : Vec2{a, -e};
    if (!animated) {
        rt->setAnchoredPosition(target);
        return;
    }
    // If a move to index 4 with serial 7 ends when 4 is already marked with serial 8, the mark
    // stays.
    const uint64_t serial = ++m_moveSerial;
    m_animatingCells[index] = serial;
    const Ref<ItemContainerPanel> self(this);
    TweenOptions options;
    options.onComplete = [self, index, serial] {
        if (!self) return;
        const auto it = self->m_animatingCells.find(index);
        if (it != self->m_animatingCells.end() && it->second == serial) self->m_animatingCells.erase(it);
    };
    UiTweening::AnchorPos(*rt, target, ANIM_DURATION, std::move(options));
}

void ItemContainerPanel::MoveCell(int from, int to) {
    const auto it = m_usedCells.find(from);
    if (it == m_usedCells.end()) return;
    const CellSlot slot = it->second;
    m_usedCells.erase(it);
    if (const auto mark = m_animatingCells.find(from); mark != m_animatingCells.end()) {
        // The running move is completed by the new placement; its mark goes with it.
        m_animatingCells.erase(mark);
    }
    IItemContainerCell* cell = slot.get();
    if (!cell) return;
    // The index `to` must be free: an entry there would be overwritten and its cell would be in
    // neither list.
    m_usedCells[to] = slot;
    PlaceCell(to, *cell, true);
}

// ---- operations ----

void ItemContainerPanel::Reload() {
    IItemContainerDataSource* source = dataSource();
    if (!source) return;
    // Cells still moving go too: their items may no longer exist.
    RecycleAll();
    m_firstVisible = m_lastVisible = -1;
    m_itemCount = std::max(source->GetItemCount(*this), 0);
    // Must come before the scrolling below, which works from the content's extent.
    ResizeContent();
    if (m_selectedCellIndex >= 0 && m_selectedCellIndex < m_itemCount) {
        ScrollToIndex(m_selectedCellIndex, false);
    } else if (ScrollRect* scroll = m_scroll.get()) {
        // A slide still running would overwrite the position set next.
        Engine::Instance().tweens().Kill(m_scrollTween);
        scroll->setNormalizedPosition(m_axis == Axis::Vertical ? Vec2{0, 1} : Vec2{0, 0});
    }
    UpdateVisibleRange();
}

void ItemContainerPanel::ScrollToIndex(int index, bool animated) {
    ScrollRect* scroll = m_scroll.get();
    if (!scroll) return;
    const double v = static_cast<double>(viewportExtent());
    const double range = static_cast<double>(contentExtent()) - v;
    double t = 0;  // no scroll range: stay at the start
    // Item middle minus half the view, as a share of the scroll range. Cell size 100, start 325,
    // view 300 and content 1080 give (50 + 325 - 150) / 780 = 0.29, so a vertical position of
    // 0.71. Items near the ends are clamped.
    if (range > 0)
        t = (static_cast<double>(m_cellSize) * 0.5 + static_cast<double>(GetCellStartPosition(index)) - v * 0.5) / range;
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
    const Vec2 current = scroll->normalizedPosition();
    const Vec2 target = m_axis == Axis::Horizontal ? Vec2{static_cast<float>(t), current.y}
                                                   : Vec2{current.x, static_cast<float>(1 - t)};
    TweenSystem& tweens = Engine::Instance().tweens();
    // Stopped in both cases, so that an earlier slide can't pull the view away from the new
    // target.
    tweens.Kill(m_scrollTween);
    if (!animated) {
        scroll->setNormalizedPosition(target);
        return;
    }
    const Ref<ScrollRect> s(scroll);
    m_scrollTween = tweens.To(UiTweening::TargetOf(*scroll),
                              Vec2Property{[s] { return s ? s->normalizedPosition() : Vec2{}; },
                                           [s](Vec2 p) {
                                               if (s) s->setNormalizedPosition(p);
                                           }},
                              target, ANIM_DURATION);
}

// The data source must already hold the new item, because UseCell asks it for `index` at once. An
// index equal to the count appends.
void ItemContainerPanel::ItemAdded(int index, bool /*animated*/) {
    if (index < 0 || index > m_itemCount) {
        Q::WF("An item can't be added at {0}: the list has {1}", index, m_itemCount);
        return;
    }
    ++m_itemCount;
    ResizeContent();
    // The keys are collected first because MoveCell changes the map. Inserting at 2 with cells 2,
    // 3 and 4 moves 4 to 5, 3 to 4, then 2 to 3.
    std::vector<int> moved;
    for (auto it = m_usedCells.rbegin(); it != m_usedCells.rend() && it->first >= index; ++it) moved.push_back(it->first);
    for (const int i : moved) MoveCell(i, i + 1);  // highest first: no cell lands on one not yet moved
    // Tested against the range from before the insertion. This cell fades in; those
    // UpdateVisibleRange adds below appear at once.
    if (IsVisible(index)) UseCell(index, true);
    if (index == m_selectedCellIndex) SelectCell(index);
    UpdateVisibleRange();
}

void ItemContainerPanel::ItemRemoved(int index, bool /*animated*/) {
    if (index < 0 || index >= m_itemCount) {
        Q::WF("The item at {0} can't be removed: the list has {1}", index, m_itemCount);
        return;
    }
    // Its cell goes even when it is moving, or the next cell would land on it.
    RecycleCell(index, true);
    --m_itemCount;
    ResizeContent();
    std::vector<int> moved;
    for (auto it = m_usedCells.lower_bound(index); it != m_usedCells.end(); ++it) moved.push_back(it->first);
    for (const int i : moved) MoveCell(i, i - 1);  // lowest first, for the same reason
    // Selection 5 becomes 4 when item 2 goes. If the selected item itself goes, the one before it
    // is selected, or the new first item when it was at 0.
    if (m_selectedCellIndex >= index) SelectCell(m_selectedCellIndex - 1);
    UpdateVisibleRange();
}

// ---- selection ----

void ItemContainerPanel::SelectCell(int index) {
    DeselectCell();
    // The upper bound is applied last, so an empty list gives -1 whatever was asked for.
    index = std::min(std::max(index, 0), m_itemCount - 1);
    m_selectedCellIndex = index;  // -1 with no items
    // An item out of view gets its selected look from ReloadCell when a cell is next used for it.
    if (index < 0 || !IsVisible(index)) return;
    if (IItemContainerCell* cell = CellAt(index)) cell->SetSelected(true);
}

void ItemContainerPanel::DeselectCell() {
    if (m_selectedCellIndex >= 0 && IsVisible(m_selectedCellIndex))
        if (IItemContainerCell* cell = CellAt(m_selectedCellIndex)) cell->SetSelected(false);
    m_selectedCellIndex = -1;
}

}  // namespace cvx
