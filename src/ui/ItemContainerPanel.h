#pragma once
// A list for a scroll view that shows any number of equally sized items
// while only the visible ones have live cells: cells that scroll out of view
// are switched off and kept on a free list, and reused for the items that
// scroll in; a cell is made from the template only when the free list is
// empty. It keeps one selected item, scrolls an item to the middle of the
// view, and animates the insertion and removal of single items.
//
// Geometry along the scroll axis: item i starts at
// leading margin + (spacing + cell size) × i, and the content is
// leading + (spacing + cell size) × count + trailing long. Cells hang from
// the content's top-left corner and fill its width (height) between the
// margins across the axis.
//
// A cell that is still moving after an insertion or removal keeps its place
// until its move has ended and the visible range is worked out again. Cells
// are held weakly: one destroyed behind the panel's back is forgotten and
// its item gets a fresh cell. A non-positive step (spacing + cell size) or
// content no longer than the view never divides by zero: the first shows no
// cells, the second has nothing to scroll.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIBehaviour.h"
#include "ui/ItemContainerInterfaces.h"

namespace cvx {

class ItemContainerPanel : public UIBehaviour {
public:
    static constexpr float ANIM_DURATION = 0.33f;
    // The fade of a cell that appears for an inserted item.
    static constexpr float FADE_IN_DURATION = ANIM_DURATION * 2;
    // The content's extent along the axis when the panel is switched on.
    static constexpr float INITIAL_CONTENT_EXTENT = 2000;

    // Configured in the layout.
    Ref<ScrollRect> m_scroll;
    Ref<RectTransform> m_contentPanel;
    // Builds one cell; the root's component implements IItemContainerCell.
    TemplateBuilder m_cellTemplate;
    RectOffset m_margins;
    float m_spacing = 0;
    float m_cellSize = 100;
    Axis m_axis = Axis::Vertical;

    // Stores the data source (and uses it as the configurator when it is
    // one); a positive `cellSize` replaces the configured one; reloads. A
    // data source that is a component is held weakly; any other must
    // outlive the panel or be replaced.
    void Configure(IItemContainerDataSource* dataSource, float cellSize);
    void Reload();
    void ReloadVisibleCells();

    // A negative index selects the first item, one past the end the last;
    // with no items nothing is selected.
    void SelectCell(int index);
    void DeselectCell();
    int selectedIndex() const { return m_selectedCellIndex; }
    // The item shown by `cell`, or -1.
    int FindIndex(const IItemContainerCell* cell) const;

    // An item was inserted at `index` (0..count) or removed from `index`
    // (0..count-1); other indices are refused with a warning. Cells move
    // and fade animated either way.
    void ItemAdded(int index, bool animated);
    void ItemRemoved(int index, bool animated);

    // Puts the item's middle at the middle of the view where the content allows.
    void ScrollToIndex(int index, bool animated);

    float GetCellStartPosition(int index) const;
    // The item at an offset along the axis, clamped to 0..count.
    int GetCellIndexFromOffset(float offset) const;
    float cellSpacing() const { return m_spacing; }
    float cellSize() const { return m_cellSize; }

    int itemCount() const { return m_itemCount; }
    int firstVisible() const { return m_firstVisible; }
    int lastVisible() const { return m_lastVisible; }
    // The live cell of an item, or null.
    IItemContainerCell* CellAt(int index) const;
    size_t usedCellCount() const { return m_usedCells.size(); }
    size_t freeCellCount() const { return m_freeCells.size(); }
    bool IsAnimating(int index) const { return m_animatingCells.count(index) > 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct CellSlot {
        Ref<Component> component;
        IItemContainerCell* cell = nullptr;
        IItemContainerCell* get() const { return component ? cell : nullptr; }
    };

    IItemContainerDataSource* dataSource() const;
    IItemContainerCellConfigurator* cellConfigurator() const;
    int along() const { return static_cast<int>(m_axis); }
    int across() const { return 1 - along(); }
    float leadingMargin() const;
    float trailingMargin() const;
    float step() const { return m_spacing + m_cellSize; }
    float viewportExtent() const;
    float contentExtent() const;

    void ListenToScroll();
    void OnScrollValueChanged();
    void UpdateVisibleRange();
    void ResizeContent();
    // `force` also takes a cell whose move is running (stopping it).
    void RecycleCell(int index, bool force = false);
    void RecycleAll();
    void UseCell(int index, bool animated);
    IItemContainerCell* TakeFreeCell(CellSlot& out);
    void ReloadCell(int index, IItemContainerCell& cell);
    void PlaceCell(int index, IItemContainerCell& cell, bool animated);
    void MoveCell(int from, int to);
    void ForgetDeadCells();
    bool IsVisible(int index) const { return index >= m_firstVisible && index <= m_lastVisible; }

    std::map<int, CellSlot> m_usedCells;
    std::vector<CellSlot> m_freeCells;
    // The indices whose move runs, each with the serial of its move, so the
    // end of an earlier move does not clear the mark of a later one.
    std::map<int, uint64_t> m_animatingCells;
    uint64_t m_moveSerial = 0;

    IItemContainerDataSource* m_dataSource = nullptr;
    Ref<Component> m_dataSourceComponent;  // when the data source is one
    IItemContainerCellConfigurator* m_cellConfigurator = nullptr;

    int m_firstVisible = -1;
    int m_lastVisible = -1;
    int m_itemCount = 0;
    int m_selectedCellIndex = -1;

    Ref<ScrollRect> m_listenedScroll;
    CallbackList<Vec2>::Id m_scrollListener = 0;
    TweenHandle m_scrollTween;
};

}  // namespace cvx
