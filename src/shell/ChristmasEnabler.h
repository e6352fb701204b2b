#pragma once
// The seasonal decoration: its object is on only in December, and never in
// the Education edition. Decided once, when the component is created.
#include "platform/engine/Component.h"

namespace cvx {

class ChristmasEnabler : public Component {
public:
    // Whether the decoration shows now (local time, this build's edition).
    static bool IsSeasonNow();
    // The month 1..12 of the local calendar date now.
    static int LocalMonthNow();

protected:
    void Awake() override;
};

}  // namespace cvx
