#pragma once
// The countdown before a recording: "3", "2", "1" on a label, one count a
// second of game time, each count popping in. Driven by the triggers
// "Start" (from the first count again) and "Stop" (ends it at once: no
// done callback follows). At every count it calls `onCountdownTick`, after
// the last count's second `onCountdownDone`.
//
// The routine runs on this component, so its object stays active; only
// the count's view (or the label) is shown and hidden.
#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace cvx {

class CountdownAnimator : public Component {
public:
    // Configured by the layout.
    int m_counts = 3;
    float m_countSeconds = 1.0f;
    Ref<Text> m_countLabel;
    // Shown while counting; the label's own object when none.
    Ref<GameObject> m_countView;
    std::function<void()> onCountdownTick;
    std::function<void()> onCountdownDone;

    // "Start" or "Stop"; any other trigger is ignored.
    void SetTrigger(std::string_view trigger);
    bool isCounting() const { return m_routine.running(); }
    // The number shown, 0 when not counting.
    int currentCount() const { return m_current; }

protected:
    void Start() override {
        if (!isCounting()) ShowCount(0);
    }
    void OnDisable() override { ShowCount(0); }

private:
    Routine CountdownCR();
    void ShowCount(int count);

    RoutineHandle m_routine;
    int m_current = 0;
};

}  // namespace cvx
