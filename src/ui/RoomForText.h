#pragma once
// Makes room for a wrapping label whose text needs more lines than its box
// has (a long translation): the label grows downwards to its preferred
// height, what lies below it moves down by as much, and `onExtra` hears how
// much taller than built the label is (a window grows its card by that),
// so nothing overlaps. It never shrinks below the box it was built with.
// Worked out whenever the label's layout is rebuilt (a language change, a
// resize).
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class RoomForText : public UIBehaviour, public ILayoutSelfController {
public:
    // On the label's own object; `gap` is kept between the text's last line
    // and what lies below once the label has to grow.
    void Configure(Text& label, const std::vector<RectTransform*>& below, float gap = 0);
    std::function<void(float extra)> onExtra;
    // How much taller than built the label is now.
    float extra() const { return m_applied; }

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;

private:
    struct Moved {
        Ref<RectTransform> rect;
        float baseY = 0;
    };
    Ref<Text> m_label;
    float m_baseHeight = 0;
    float m_baseY = 0;
    float m_gap = 0;
    std::vector<Moved> m_below;
    float m_applied = 0;
};

}  // namespace cvx
