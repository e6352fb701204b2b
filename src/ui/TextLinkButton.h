#pragma once
// A button that opens one of the app's links (a web page, or mail to the
// support address), optionally showing the link on a label.
#include "model/AppSettings.h"
#include "platform/ui/Text.h"
#include "ui/BaseButton.h"

namespace cvx {

class TextLinkButton : public BaseButton {
public:
    ELinkURL _linkURLType = ELinkURL::None;
    Ref<Text> _linkURLText;  // may be none

protected:
    void Start() override;
};

}  // namespace cvx
