/*
 * Keeps a component's enabled flag in step with its callbacks and ties its coroutines to its
 * handle, through which the scheduler starts and stops them.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace cvx {

Component::~Component() {
    RoutineScheduler::StopAllOf(handle());
    Engine::Instance().UnregisterBehaviour(this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyRequested && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // On an inactive object or during a build only the flag is stored and no callback runs here.
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || Engine::Instance().building()) return;
    if (enabled) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        // Awake may itself have changed the enabled state, so both flags are checked again.
        // Setting m_enabledCalled before the call keeps a nested setEnabled from running OnEnable
        // twice.
        if (m_enabled && !m_enabledCalled) {
            m_enabledCalled = true;
            OnEnable();
            Engine::Instance().ScheduleStart(this);
        }
    } else if (m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // An inactive object cannot run routines (they would be stopped at once).
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyRequested) return {};
    return RoutineScheduler::Start(std::move(routine), handle());
}

void Component::StopCoroutine(RoutineHandle& routine) {
    RoutineScheduler::Stop(routine);
    // Clears the caller's handle too, so it no longer refers to the stopped routine.
    routine.reset();
}

void Component::StopAllCoroutines() { RoutineScheduler::StopAllOf(handle()); }

}  // namespace cvx
