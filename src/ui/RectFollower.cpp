/*
 * Copies active state and position from one element to another, going through world space because
 * the two may have different parents.
 */
#include "ui/RectFollower.h"

namespace cvx {

void RectFollower::Follow() {
    const RectTransform* followed = _toFollow.get();
    RectTransform* follower = _follower.get();
    if (!followed || !follower) return;
    const bool followedActive = followed->gameObject().activeInHierarchy();
    if (follower->gameObject().activeInHierarchy() != followedActive) follower->gameObject().SetActive(followedActive);
    // Still inactive after being switched on means that a parent of the follower is off.
    if (!follower->gameObject().activeInHierarchy()) return;

    // The followed element's anchored position as a point of its own space.
    const Vec2 world = followed->TransformPoint(followed->anchoredPosition());
    Vec2 p = world;
    // Local position is relative to the parent; if the conversion fails, the old position stays.
    if (const RectTransform* parent = follower->parentRect(); parent && !parent->InverseTransformPoint(world, p)) return;
    follower->setLocalPosition(p + _offset);
}

}  // namespace cvx
