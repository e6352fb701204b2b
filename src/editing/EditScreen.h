#pragma once
// The base of the edit scene's editors: each reads the session's project
// (never a copy of its own), makes sure there is one, rebuilds its view from
// it every time it is shown, and hands back and forward requests to the
// navigator. The back key reaches the active editor through GoBack.
#include <memory>

#include "model/Project.h"
#include "platform/engine/Component.h"
#include "shell/IBackable.h"

namespace cvx {

class EditSceneNavigator;

class EditScreen : public Component, public IBackable {
public:
    // Configured in the layout.
    Ref<EditSceneNavigator> _navigator;

    void GoBack() final;

protected:
    const std::shared_ptr<Project>& project() const;
    // The enable step; editors run this first in their own.
    void OnEnable() override;
    virtual void LoadProject(const std::shared_ptr<Project>& /*project*/) {}
    void GoForward();
    // The back key or button is about to leave: editors save here.
    virtual void OnBackRequested() {}
};

}  // namespace cvx
