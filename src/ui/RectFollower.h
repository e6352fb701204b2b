#pragma once
// Keeps one element (`_follower`) on another (`_toFollow`) at `_offset`,
// and switched on exactly when the followed element is active.
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class RectFollower : public Component {
public:
    // Configured in the layout.
    Ref<RectTransform> _toFollow;
    Ref<RectTransform> _follower;
    Vec2 _offset;

    // Matches visibility and position now (also done every frame).
    void Follow();

protected:
    void Awake() override { Follow(); }
    void Update() override { Follow(); }
};

}  // namespace cvx
