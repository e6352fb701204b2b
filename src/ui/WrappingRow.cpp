/*
 * Arrange works the whole row out afresh from the stored settings and the items' current sizes, so
 * it can run at any time and as often as needed. It decides first whether the row fits, then
 * places one line or two, and last shifts the extra rectangles to match. Items that are gone take
 * no width.
 */
#include "ui/WrappingRow.h"

#include <algorithm>

namespace cvx {

void WrappingRow::Configure(std::vector<RectTransform*> items, Vec2 centre, Vec2 wrappedShift, float spacing,
                            float margin, size_t firstLineCount) {
    m_wrappedShift = wrappedShift;
    m_items.clear();
    for (RectTransform* r : items) m_items.emplace_back(r);
    m_centre = centre;
    m_spacing = spacing;
    m_margin = margin;
    m_firstLine = std::max<size_t>(1, firstLineCount);
    Arrange();
}

void WrappingRow::MoveWhenWrapped(RectTransform& rect, Vec2 offset) {
    // The position at this moment becomes the unwrapped one, so register a rectangle before
    // anything has shifted it.
    m_moved.push_back({&rect, rect.anchoredPosition(), offset});
    Arrange();
}

void WrappingRow::Arrange() {
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self || m_arranging || m_items.empty()) return;
    m_arranging = true;  // moving children may tell this object its size again
    auto lineWidth = [&](size_t from, size_t to) {
        float w = 0;
        for (size_t i = from; i < to; ++i)
            if (RectTransform* r = m_items[i].get()) w += r->sizeDelta().x + (w > 0 ? m_spacing : 0);
        return w;
    };
    auto lineHeight = [&](size_t from, size_t to) {
        float h = 0;
        for (size_t i = from; i < to; ++i)
            if (RectTransform* r = m_items[i].get()) h = std::max(h, r->sizeDelta().y);
        return h;
    };
    const size_t n = m_items.size();
    // Three items 300 wide with spacing 40 and margin 60 need 980 + 120 = 1100; a narrower object
    // wraps them. A row no longer than its first line stays unwrapped, which keeps the index
    // ranges below valid.
    m_wrapped = lineWidth(0, n) + 2 * m_margin > self->size().x && n > m_firstLine;
    auto place = [&](size_t from, size_t to, float y) {
        float x = m_centre.x - lineWidth(from, to) * 0.5f;
        for (size_t i = from; i < to; ++i) {
            RectTransform* r = m_items[i].get();
            if (!r) continue;
            r->setAnchoredPosition({x + r->sizeDelta().x * 0.5f, y});
            x += r->sizeDelta().x + m_spacing;
        }
    };
    if (!m_wrapped) {
        place(0, n, m_centre.y);
    } else {
        const float top = lineHeight(0, m_firstLine), bottom = lineHeight(m_firstLine, n);
        const float total = top + m_spacing + bottom;
        const Vec2 c = m_centre + m_wrappedShift;
        const Vec2 keep = m_centre;
        m_centre = c;
        // With heights 100 and 80 and spacing 40, total is 220: the lines' middles lie at +60 and
        // -70, leaving 40 between their edges.
        place(0, m_firstLine, c.y + total * 0.5f - top * 0.5f);
        place(m_firstLine, n, c.y - total * 0.5f + bottom * 0.5f);
        m_centre = keep;
    }
    for (const Moved& m : m_moved)
        if (RectTransform* r = m.rect.get()) r->setAnchoredPosition(m_wrapped ? m.base + m.offset : m.base);
    m_arranging = false;
}

}  // namespace cvx
