#pragma once
// Draws each option of a drop-down list, and the caption, in a font chosen
// per option text: a list of languages shows every name in its own script.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"

namespace cvx {

class DropdownOptionFonts : public Component {
public:
    // Configured in the layout.
    Ref<Dropdown> _dropdown;
    // The font file for an option's text; empty: the default font.
    std::function<std::string(const std::string& optionText)> fontFor;

protected:
    // After the events and before drawing, so a list that has just opened
    // never shows a frame in the wrong font.
    void LateUpdate() override;
};

}  // namespace cvx
