/*
 * Looks the link up once in Start; without one, the label is emptied and a click opens nothing.
 */
#include "ui/TextLinkButton.h"

#include "platform/desktop/UrlOpener.h"

namespace cvx {

void TextLinkButton::Start() {
    const std::optional<std::string> url = AppSettings::GetLinkURL(_linkURLType);
    if (_linkURLText) _linkURLText->setText(url.value_or(""));
    onClick().Add([url] {
        if (url) UrlOpener::OpenURL(*url);
    });
}

}  // namespace cvx
