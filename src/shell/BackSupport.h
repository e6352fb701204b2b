#pragma once
// Turns the back key (Escape) into a call of the current screen's back
// handler: the first `IBackable` of the active scene, root objects in scene
// order, each searched depth first with switched-off objects skipped.
// Persistent objects are never searched. Without a handler the key does
// nothing; it never quits the app.
#include "platform/engine/Component.h"
#include "platform/ui/BackKey.h"

namespace cvx {

class IBackable;

class BackSupport : public Component {
public:
    // The handler the back key would reach now, or null.
    static IBackable* FindBackHandler();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    BackKey::Id m_listener = 0;
    bool m_backPressed = false;  // the key went down this frame
};

}  // namespace cvx
