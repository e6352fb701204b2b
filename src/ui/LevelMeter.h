#pragma once
// A vertical level meter: `m_fill` grows from the bottom of its parent to
// the level given (0..1). A louder level shows at once; a quieter one lets
// the fill fall at `m_fallPerSecond`, so short peaks stay readable. Above
// `m_hotLevel` the fill takes `m_hotColor`.
#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

namespace cvx {

class LevelMeter : public Component {
public:
    // Configured by the layout.
    Ref<Image> m_fill;
    Color m_color{0.47f, 0.62f, 0.49f, 1.0f};
    Color m_hotColor{0.89f, 0.42f, 0.23f, 1.0f};
    float m_hotLevel = 0.8f;
    float m_fallPerSecond = 1.5f;

    // The level heard this frame.
    void SetLevel(float level);
    // Back to empty at once.
    void Clear();
    float shownLevel() const { return m_shown; }

protected:
    void Start() override { Show(m_shown); }

private:
    void Show(float level);
    float m_shown = 0;
};

}  // namespace cvx
