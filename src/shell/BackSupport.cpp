/*
 * Keeps a back key press as a flag and answers it in the next Update, so several presses before
 * that count as one.
 */
#include "shell/BackSupport.h"

#include "platform/engine/Engine.h"
#include "shell/IBackable.h"

namespace cvx {

void BackSupport::Awake() { Engine::Instance().DontDestroyOnLoad(&gameObject()); }

void BackSupport::OnEnable() {
    m_listener = BackKey::AddListener([this] { m_backPressed = true; });
}

void BackSupport::OnDisable() {
    BackKey::RemoveListener(m_listener);
    m_listener = 0;
    // A press not answered yet is dropped, so it cannot fire after a later enable.
    m_backPressed = false;
}

IBackable* BackSupport::FindBackHandler() {
    for (GameObject* root : Engine::Instance().activeScene().GetRootGameObjects())
        if (auto* handler = root->GetComponentInChildren<IBackable>()) return handler;
    return nullptr;
}

void BackSupport::Update() {
    if (!m_backPressed) return;
    m_backPressed = false;
    if (IBackable* handler = FindBackHandler()) handler->GoBack();
}

}  // namespace cvx
