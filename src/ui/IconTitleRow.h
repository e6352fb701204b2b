#pragma once
// An icon and a one-line title beside it, centred together as one group in
// the rectangle of this object: the title takes the width its text needs
// (up to what is left beside the icon), so short titles ("OK", "Open") sit
// in the middle with their icon instead of being pushed to the left.
// Worked out whenever layouts are rebuilt (a resize, a language change).
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class IconTitleRow : public UIBehaviour, public ILayoutGroup {
public:
    // `padding` is kept free at both sides, `gap` between icon and title.
    void Configure(RectTransform& icon, Text& title, float gap, float padding);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

protected:
    void OnEnable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void SetDirty();

    Ref<RectTransform> m_icon;
    Ref<Text> m_title;
    float m_gap = 16;
    float m_padding = 24;
};

}  // namespace cvx
