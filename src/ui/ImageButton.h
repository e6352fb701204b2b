#pragma once
// A button with an optional title label and a picture on its own object.
#include <optional>
#include <string>

#include "platform/ui/Text.h"
#include "ui/BaseButton.h"

namespace cvx {

class ImageButton : public BaseButton {
public:
    Ref<Text> m_text;  // configured; may be none

    // None without a label; writing without one does nothing.
    std::optional<std::string> title() const;
    void setTitle(const std::string& text);
    // The label then shows that key's text in the current language.
    void setTitleLocalizationId(const std::string& term);
    // The picture of the image on the button's own object.
    void setImage(Sprite sprite);
};

}  // namespace cvx
