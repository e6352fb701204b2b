#pragma once
// A short note that shows for a moment and fades by itself ("Deleted 3
// frames undone"); a new note replaces the one showing. It never takes a
// click.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace cvx {

class Toast : public Component {
public:
    static constexpr float kShownSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.3f;

    // Configured in the layout.
    Ref<Text> m_text;
    Ref<CanvasGroup> m_group;

    void Show(const std::string& text);
    bool isShowing() const { return gameObject().activeSelf(); }
    const std::string& text() const;

protected:
    void Update() override;

private:
    float m_left = 0;  // seconds until it has faded
};

}  // namespace cvx
