#include "ui/IconTitleRow.h"

#include <algorithm>
#include <string>

#include "platform/ui/LayoutRebuilder.h"

namespace cvx {

namespace {
// The width of the longest line when the title's words are laid into lines
// of `room` (the width a wrapped text box reports is the box's own).
float LongestWrappedLine(const Text& title, float room) {
    auto width = [&](const std::string& s) {
        return Text::s_measure ? Text::s_measure(s, title.fontSize()).x : Text::EstimateSize(s, title.fontSize()).x;
    };
    const std::string& text = title.displayedText();
    float longest = 0;
    std::string line, word;
    auto endWord = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && width(joined) > room) {
            longest = std::max(longest, width(line));
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    return std::max(longest, std::min(room, width(line)));
}
}  // namespace

void IconTitleRow::Configure(RectTransform& icon, Text& title, float gap, float padding) {
    m_icon = &icon;
    m_title = &title;
    m_gap = gap;
    m_padding = padding;
    title.setAlignment(TextAnchor::MiddleCenter);
    SetDirty();
}

void IconTitleRow::SetDirty() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void IconTitleRow::SetLayoutHorizontal() {
    const RectTransform* self = GetComponent<RectTransform>();
    RectTransform* icon = m_icon.get();
    Text* title = m_title.get();
    if (!self || !icon || !title) return;
    RectTransform* titleRect = title->GetComponent<RectTransform>();
    if (!titleRect) return;
    const float iconWidth = icon->sizeDelta().x;
    const float room = std::max(0.0f, self->size().x - 2 * m_padding - iconWidth - m_gap);
    // A little slack: a title measured to the pixel must not wrap. One that
    // wraps takes the width of its longest line, so the pair stays tight.
    float titleWidth = std::min(title->preferredWidth() + 2, room);
    if (titleWidth >= room && title->wrap()) titleWidth = std::min(room, LongestWrappedLine(*title, room) + 2);
    const float left = -(iconWidth + m_gap + titleWidth) * 0.5f;
    const Ref<IconTitleRow> alive(this);  // the moves below tell sizes to handlers
    icon->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon->setPivot({0.5f, 0.5f});
    icon->setAnchoredPosition({left + iconWidth * 0.5f, 0});
    if (!alive || !m_title) return;
    titleRect->setAnchors({0.5f, 0}, {0.5f, 1});
    titleRect->setPivot({0.5f, 0.5f});
    titleRect->setSizeDelta({titleWidth, 0});
    titleRect->setAnchoredPosition({left + iconWidth + m_gap + titleWidth * 0.5f, 0});
}

}  // namespace cvx
