/*
 * Setters that mark the object's layout for rebuild only when a value really changes, so repeating
 * the same size queues no work.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::setIgnoreLayout(bool value) {
    if (value == m_ignoreLayout) return;
    m_ignoreLayout = value;
    SetDirty();
}

void LayoutElement::setLayoutPriority(int priority) {
    if (priority == m_layoutPriority) return;
    m_layoutPriority = priority;
    SetDirty();
}

void LayoutElement::SetDirty() {
    // An object without a RectTransform has no rectangle to queue.
    if (RectTransform* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace cvx
