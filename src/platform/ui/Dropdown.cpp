/*
 * Runs a drop-down: keeps the option list and the chosen index, mirrors the choice in the caption,
 * and builds and tears down the pop-up list. Changes of value go through Set, which clamps,
 * redraws the caption and then notifies. Show records how the template is laid out, copies its
 * item once per option and switches the list on; Hide destroys the copies and the blocker and puts
 * the recorded layout back, so the two must stay mirror images. Callbacks given to the items and
 * the blocker hold weak references, because a listener may destroy the drop-down.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/os/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTreeCopy.h"

namespace cvx {

namespace {

// Covers the screen under the open list and closes it when clicked.
class DropdownBlocker : public UIBehaviour, public IPointerClickHandler {
public:
    explicit DropdownBlocker(std::function<void()> onClick) : m_onClick(std::move(onClick)) {}
    void OnPointerClick(PointerEventData&) override {
        if (m_onClick) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Takes the lowest of the four corners, so the result does not depend on corner order or on the
// rectangle being turned.
float WorldMinY(const RectTransform& rt) {
    Vec2 c[4];
    rt.GetWorldCorners(c);
    return std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y));
}

}  // namespace

Dropdown::Placement Dropdown::Placement::Of(const RectTransform& rt) {
    return {rt.anchorMin(), rt.anchorMax(), rt.pivot(), rt.anchoredPosition(), rt.sizeDelta()};
}

// The position goes last, so the recorded value stands whatever the earlier setters do to it.
void Dropdown::Placement::ApplyTo(RectTransform& rt) const {
    rt.setAnchors(anchorMin, anchorMax);
    rt.setPivot(pivot);
    rt.setSizeDelta(sizeDelta);
    rt.setAnchoredPosition(anchoredPosition);
}

void Dropdown::setCaptionText(Text* label) {
    m_captionText = label;
    RefreshShownValue();
}

void Dropdown::setCaptionImage(Image* image) {
    m_captionImage = image;
    RefreshShownValue();
}

// ---- options and value ----

void Dropdown::setOptions(std::vector<DropdownOption> options) {
    m_options = std::move(options);
    // A shorter list can leave the old index past its end: value 5 with three new options becomes
    // 2. onValueChanged is not invoked for this.
    m_value = Clamped(m_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) m_options.push_back({t, {}});
    // The value stays, but the caption may not: when the list was empty, value 0 now names the
    // first added option.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    m_value = 0;
    RefreshShownValue();
}

// The empty case must return early, since std::clamp with an upper bound of -1 below the lower
// bound 0 is undefined. With three options, 7 gives 2 and -1 gives 0.
int Dropdown::Clamped(int index) const {
    if (m_options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
    const int v = Clamped(index);
    // Compared after clamping: with three options and value 2, asking for 9 changes nothing and
    // notifies nobody, but the caption is still redrawn.
    if (v == m_value) {
        RefreshShownValue();
        return;
    }
    m_value = v;
    RefreshShownValue();
    // Notifies last, so listeners see the new value and caption, and no member is touched after a
    // listener that may have destroyed the drop-down.
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    const DropdownOption* option = m_options.empty() ? nullptr : &m_options[static_cast<size_t>(Clamped(m_value))];
    if (Text* caption = m_captionText.get()) caption->setText(option ? option->text : std::string());
    if (Image* image = m_captionImage.get()) {
        image->setSprite(option ? option->image : Sprite{});
        image->setEnabled(option && option->image);
    }
}

// ---- the list ----

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left) Show();
}

// Ignores auto-repeat, so a held key cannot close and reopen the list. Escape is marked used while
// the list is open; otherwise EventSystem would pass it on to BackKey as well.
void Dropdown::OnKey(KeyEventData& e) {
    if (e.repeat) return;
    if (m_shown && e.key == KeyNames::Escape) {
        e.Use();
        Hide();
    } else if (KeyNames::IsSubmit(e.key) && MayReact()) {
        e.Use();
        Show();
    }
}

void Dropdown::Show() {
    if (m_shown || !MayReact()) return;
    RectTransform* list = m_template.get();
    if (!list) {
        Log::Error("Dropdown '" + gameObject().name() + "' has no template");
        return;
    }
    Toggle* itemToggle = list->gameObject().GetComponentInChildren<Toggle>(true);
    GameObject* prototype = itemToggle ? &itemToggle->gameObject() : nullptr;
    RectTransform* itemRt = prototype ? RectTransform::Of(*prototype) : nullptr;
    RectTransform* content = itemRt ? itemRt->parentRect() : nullptr;
    // The item must lie below the template: its parent is the content that gets resized and
    // filled, and for the template itself that would be an object outside the list.
    if (!itemRt || prototype == &list->gameObject() || !content) {
        Log::Error("Dropdown '" + gameObject().name() + "': the template holds no item with a Toggle");
        return;
    }
    // Set after the checks, so a faulty template leaves the drop-down closed and Hide with nothing
    // to undo.
    m_shown = true;
    m_prototype = prototype;
    m_content = content;
    // Both placements and the item's active state are recorded before anything is altered; Hide
    // restores from them.
    m_listPlacement = Placement::Of(*list);
    m_contentPlacement = Placement::Of(*content);
    m_prototypeWasActive = prototype->activeSelf();

    Canvas* canvas = list->GetComponent<Canvas>();
    // The added canvas stays on the template, and the next Show finds and reuses it.
    if (!canvas) canvas = list->gameObject().AddComponent<Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kListSortingOrder);
    m_blocker = CreateBlocker();

    // The item's place in its parent, which the copies are stacked by.
    const Rect contentRect = content->rect();
    const Rect itemRect = itemRt->rect();
    // Both terms are measured from the parent's pivot, as contentRect is. An item at y -14 whose
    // rectangle starts at -10 has its bottom at -24.
    const float itemBottom = itemRt->localPosition().y + itemRect.yMin();
    // The margins below and above the item are kept around the whole stack. With a content
    // rectangle from -28 to 0 and an item 20 high with its bottom at -24, both are 4.
    const float padBottom = itemBottom - contentRect.yMin();
    const float padTop = contentRect.yMax() - (itemBottom + itemRect.height);
    const float itemHeight = itemRect.height;
    const size_t n = m_options.size();

    prototype->SetActive(false);
    const Ref<Dropdown> self(this);
    for (size_t i = 0; i < n; ++i) {
        UiTreeCopy copy = CopyUiTree(*prototype, content->gameObject());
        GameObject* item = copy.root;
        item->setName("Item " + std::to_string(i) + ": " + m_options[i].text);
        Text* label = m_itemText ? copy.CopyOf(m_itemText.get()) : item->GetComponentInChildren<Text>(true);
        if (label) {
            label->setTerm({});
            label->setText(m_options[i].text);
        }
        if (Image* image = copy.CopyOf(m_itemImage.get())) {
            image->setSprite(m_options[i].image);
            image->setEnabled(static_cast<bool>(m_options[i].image));
        }
        auto* toggle = copy.CopyOf(itemToggle);
        // Ticked silently and before the listener is added, so opening the list does not count as
        // a choice.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == m_value);
        const int index = static_cast<int>(i);
        // The new toggle state is ignored: clicking the already chosen item turns it off, yet it
        // selects the same index, which Set treats as no change, and the list closes.
        toggle->onValueChanged.Add([self, index](bool) {
            if (Dropdown* d = self.get()) d->OnSelectItem(index);
        });
        RectTransform* rt = RectTransform::Of(*item);
        // Anchoring to the parent's bottom edge makes sizeDelta.y the plain height and lets y be
        // counted from that edge; the horizontal anchors are kept.
        rt->setAnchors({rt->anchorMin().x, 0}, {rt->anchorMax().x, 0});
        rt->setSizeDelta({rt->sizeDelta().x, itemHeight});
        // Counts rows from the bottom, so option 0 ends on top. With three items 20 high, a bottom
        // margin of 4 and pivot 0.5, the pivots lie at 54, 34 and 14.
        rt->setAnchoredPosition({rt->anchoredPosition().x,
                                 padBottom + itemHeight * static_cast<float>(n - 1 - i) + itemHeight * rt->pivot().y});
        item->SetActive(true);
        m_items.emplace_back(item);
    }
    // For that example 3 * 20 + 4 + 4 = 68; without options just the two margins remain.
    content->SetSizeWithCurrentAnchors(Axis::Vertical, itemHeight * static_cast<float>(n) + padBottom + padTop);
    // The list only shrinks here: one 100 high over content of 68 loses 32, while longer content
    // leaves its height alone.
    if (const float spare = list->rect().height - content->rect().height; spare > 0)
        list->setSizeDelta(list->sizeDelta() - Vec2{0, spare});
    // Must follow the resizing, because the bottom edge being tested depends on the final height.
    FlipIfOffScreen(*list);
    list->gameObject().SetActive(true);
}

// Returns null when no root canvas is found; the list then opens without a blocker.
GameObject* Dropdown::CreateBlocker() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root) return nullptr;
    GameObject* blocker = root->gameObject().CreateChild("Blocker");
    auto* rt = blocker->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch it over the whole root canvas.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    auto* c = blocker->AddComponent<Canvas>();
    c->setOverrideSorting(true);
    c->setSortingOrder(kListSortingOrder - 1);
    blocker->AddComponent<Image>()->setColor({0, 0, 0, 0});
    const Ref<Dropdown> self(this);
    // The blocker hangs under the root canvas, not the drop-down, so it may outlive it; hence the
    // weak reference.
    blocker->AddComponent<DropdownBlocker>([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    return blocker;
}

// Mirrors anchors, pivot and offset together. A list hanging from the bottom edge (anchors 0,
// pivot 1, y 2) becomes one standing on the top edge (anchors 1, pivot 0, y -2).
void Dropdown::FlipIfOffScreen(RectTransform& list) {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const RectTransform* rootRt = root ? root->GetComponent<RectTransform>() : nullptr;
    if (!rootRt || WorldMinY(list) >= WorldMinY(*rootRt)) return;
    // Mirror the list's vertical placement about the drop-down's middle.
    const Vec2 lo = list.anchorMin(), hi = list.anchorMax();
    // The two ends trade places to keep min below max: 0.2 to 0.5 becomes 0.5 to 0.8.
    list.setAnchors({lo.x, 1 - hi.y}, {hi.x, 1 - lo.y});
    list.setPivot({list.pivot().x, 1 - list.pivot().y});
    list.setAnchoredPosition({list.anchoredPosition().x, -list.anchoredPosition().y});
}

// Listeners run inside setValue and may destroy the drop-down, so it is checked before Hide.
void Dropdown::OnSelectItem(int index) {
    const Ref<Dropdown> self(this);
    setValue(index);
    if (self) Hide();
}

void Dropdown::Hide() {
    if (!m_shown) return;
    // Cleared first, so a call to Hide from a handler set off below returns at once.
    m_shown = false;
    Engine& engine = Engine::Instance();
    for (auto& item : m_items)
        if (GameObject* o = item.get()) {
            // Switched off before being destroyed, so it is out of play whenever the destruction
            // takes effect.
            o->SetActive(false);
            engine.Destroy(o);
        }
    m_items.clear();
    if (GameObject* b = m_blocker.get()) {
        b->SetActive(false);
        engine.Destroy(b);
    }
    m_blocker = nullptr;
    if (RectTransform* list = m_template.get()) {
        // Goes off before its placement is restored, so the jump back is not seen.
        list->gameObject().SetActive(false);
        m_listPlacement.ApplyTo(*list);
    }
    if (RectTransform* content = m_content.get()) m_contentPlacement.ApplyTo(*content);
    if (GameObject* p = m_prototype.get()) p->SetActive(m_prototypeWasActive);
}

// The blocker is not a child of the drop-down and would stay over the screen if the list were not
// closed here.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace cvx
