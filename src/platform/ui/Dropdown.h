#pragma once
// A button that opens a list of options and shows the chosen one.
//
// The list is the template: a child of the drop-down, switched off in the
// layout, holding somewhere below it one item (the first object with a
// Toggle) with its label (`itemText`, else the item's first label) and,
// optionally, an image (`itemImage`). Showing the list switches the
// template on as a canvas of its own drawn above everything else, copies
// the item once per option (the item itself is hidden meanwhile), stacks
// the copies from the top of the item's parent, which grows to hold them,
// shrinks the list when it is taller than that, and flips it above the
// drop-down when it would leave the screen at the bottom. Behind the list,
// a full-screen blocker closes it when clicked. Choosing an item sets the
// value, notifies, and hides the list; hiding puts the template back as it
// was laid out.
//
// `value` is an index into `options`, clamped to the list (0 when it is
// empty); `onValueChanged` fires whenever it changes, unless set through
// SetValueWithoutNotify. The caption label and image show the chosen
// option (the image is drawn only when the option has a sprite).
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/image/Picture.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cvx {

class Image;
class Text;

struct DropdownOption {
    std::string text;
    Sprite image;
};

class Dropdown : public Selectable, public IPointerClickHandler, public IKeyHandler {
public:
    // The sorting order of the shown list's canvas; the blocker lies just below.
    static constexpr int kListSortingOrder = 30000;

    RectTransform* templateRect() const { return m_template.get(); }
    void setTemplate(RectTransform* list) { m_template = list; }
    Text* captionText() const { return m_captionText.get(); }
    void setCaptionText(Text* label);
    Image* captionImage() const { return m_captionImage.get(); }
    void setCaptionImage(Image* image);
    Text* itemText() const { return m_itemText.get(); }
    void setItemText(Text* label) { m_itemText = label; }
    Image* itemImage() const { return m_itemImage.get(); }
    void setItemImage(Image* image) { m_itemImage = image; }

    const std::vector<DropdownOption>& options() const { return m_options; }
    void setOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);
    void ClearOptions();

    int value() const { return m_value; }
    void setValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    CallbackList<int> onValueChanged;

    void Show();
    void Hide();
    bool IsExpanded() const { return m_shown; }
    // The shown items (empty while hidden), in option order.
    size_t shownItemCount() const { return m_items.size(); }
    GameObject* shownItem(size_t index) const { return m_items[index].get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnKey(KeyEventData& e) override;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        static Placement Of(const RectTransform& rt);
        void ApplyTo(RectTransform& rt) const;
    };

    void Set(int index, bool notify);
    int Clamped(int index) const;
    void OnSelectItem(int index);
    GameObject* CreateBlocker();
    void FlipIfOffScreen(RectTransform& list);

    Ref<RectTransform> m_template;
    Ref<Text> m_captionText;
    Ref<Image> m_captionImage;
    Ref<Text> m_itemText;
    Ref<Image> m_itemImage;
    std::vector<DropdownOption> m_options;
    int m_value = 0;

    bool m_shown = false;
    std::vector<Ref<GameObject>> m_items;
    Ref<GameObject> m_blocker;
    Ref<GameObject> m_prototype;
    Ref<RectTransform> m_content;
    Placement m_listPlacement{}, m_contentPlacement{};
    bool m_prototypeWasActive = false;
};

}  // namespace cvx
