/*
 * Passes title and picture changes on to the configured label and to the Image on the button's own
 * object.
 */
#include "ui/ImageButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace cvx {

std::optional<std::string> ImageButton::title() const {
    if (!m_text) return std::nullopt;
    return m_text->displayedText();
}

void ImageButton::setTitle(const std::string& text) {
    if (!m_text) return;
    // The term goes first, so the label is left with plain text only.
    m_text->setTerm({});
    m_text->setText(text);
}

void ImageButton::setTitleLocalizationId(const std::string& term) {
    if (m_text) m_text->setTerm(term);
}

void ImageButton::setImage(Sprite sprite) {
    if (auto* image = gameObject().GetComponent<Image>()) image->setSprite(std::move(sprite));
}

}  // namespace cvx
