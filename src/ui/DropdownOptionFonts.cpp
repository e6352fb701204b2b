/*
 * Reapplies the chosen font to the caption and to each list item shown, every frame, so items
 * created when the list opens are covered without an event.
 */
#include "ui/DropdownOptionFonts.h"

#include "platform/ui/Text.h"

namespace cvx {

namespace {

void Apply(Text* label, const std::function<std::string(const std::string&)>& fontFor) {
    if (!label) return;
    std::string font = fontFor(label->displayedText());
    // Compared first so that setFont is called only on a real change, not every frame.
    if (font != label->font()) label->setFont(std::move(font));
}

}  // namespace

void DropdownOptionFonts::LateUpdate() {
    if (!_dropdown || !fontFor) return;
    Apply(_dropdown->captionText(), fontFor);
    for (size_t i = 0; i < _dropdown->shownItemCount(); ++i)
        if (GameObject* item = _dropdown->shownItem(i)) Apply(item->GetComponentInChildren<Text>(true), fontFor);
}

}  // namespace cvx
