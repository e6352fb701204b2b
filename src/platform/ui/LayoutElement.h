#pragma once
// Sizes for the layout that places this object, overriding what its other
// elements (images, labels) say; -1 leaves a size to them. With
// `ignoreLayout` the parent's layout leaves the object alone.
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return m_ignoreLayout; }
    void setIgnoreLayout(bool value);
    float minWidth() const override { return m_minWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredWidth() const override { return m_preferredWidth; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }
    void setMinWidth(float v) { Set(m_minWidth, v); }
    void setMinHeight(float v) { Set(m_minHeight, v); }
    void setPreferredWidth(float v) { Set(m_preferredWidth, v); }
    void setPreferredHeight(float v) { Set(m_preferredHeight, v); }
    void setFlexibleWidth(float v) { Set(m_flexibleWidth, v); }
    void setFlexibleHeight(float v) { Set(m_flexibleHeight, v); }
    void setLayoutPriority(int priority);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float value);
    void SetDirty();

    bool m_ignoreLayout = false;
    float m_minWidth = -1, m_minHeight = -1;
    float m_preferredWidth = -1, m_preferredHeight = -1;
    float m_flexibleWidth = -1, m_flexibleHeight = -1;
    int m_layoutPriority = 1;
};

}  // namespace cvx
