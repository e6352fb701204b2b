#pragma once
// The four small interfaces of the virtualised item list: where its items
// come from, what a cell does, an optional second configuration step, and
// per-item sizes (declared for lists of unequal cells; the panel does not
// ask for them: all its cells have one size).
#include <any>

namespace cvx {

class CanvasGroup;
class ItemContainerPanel;
class RectTransform;

class IItemContainerDataSource {
public:
    virtual ~IItemContainerDataSource() = default;
    virtual int GetItemCount(ItemContainerPanel& panel) = 0;
    virtual std::any GetItem(ItemContainerPanel& panel, int index) = 0;
};

// Implemented by the component on the root of the cell template.
class IItemContainerCell {
public:
    virtual ~IItemContainerCell() = default;
    virtual void Configure(const std::any& item) = 0;
    virtual void PrepareForReuse() = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual RectTransform* rectTransform() = 0;
    // A group whose opacity can be animated, or null.
    virtual CanvasGroup* canvasGroup() = 0;
};

// Used when the data source implements it too.
class IItemContainerCellConfigurator {
public:
    virtual ~IItemContainerCellConfigurator() = default;
    virtual void ConfigureCell(ItemContainerPanel& panel, IItemContainerCell& cell, const std::any& item) = 0;
};

class IItemContainerPresenter {
public:
    virtual ~IItemContainerPresenter() = default;
    virtual float GetSizeForCell(ItemContainerPanel& panel, int index) = 0;
};

}  // namespace cvx
