/*
 * Combines group settings by walking from an object up through its parents. Disabled groups are
 * passed over, and a group that ignores its parents ends the walk after its own values have
 * counted.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace cvx {

// NaN is tested first because clamp would let it through.
void CanvasGroup::setAlpha(float alpha) { m_alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        if (!g->m_interactable) return false;
        if (g->m_ignoreParentGroups) break;
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        alpha *= g->m_alpha;
        if (g->m_ignoreParentGroups) break;
    }
    return alpha;
}

}  // namespace cvx
