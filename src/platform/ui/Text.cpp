/*
 * Holds a label's string and font settings and turns them into draw data and preferred sizes.
 * Drawing and measuring both go through displayedText, which gives the plain text or, when a term
 * is set, its translation, cached until the shared language revision moves on. Sizes come from
 * replaceable measuring functions, with character-count estimates as the defaults. Setters that
 * can change the size mark the layout dirty; a language change does so for active labels with a
 * term.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

std::function<std::string(const std::string&)> Text::s_translate = [](const std::string& term) { return term; };
std::function<Vec2(const std::string&, float)> Text::s_measure = &Text::EstimateSize;
std::function<Vec2(const std::string&, float, float)> Text::s_measureWrapped = &Text::EstimateWrappedSize;
uint64_t Text::s_languageRevision = 1;

Text::Text() { m_color = {0.196f, 0.196f, 0.196f, 1}; }

void Text::setText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    // While a term is set, the plain text is not shown and cannot alter the size.
    if (m_term.empty()) SetLayoutDirty();
}

void Text::setTerm(std::string term) {
    if (term == m_term) return;
    m_term = std::move(term);
    // The language revision is never 0, so this makes the next displayedText call translate the
    // new term.
    m_translatedRevision = 0;
    SetLayoutDirty();
}

void Text::setFontSize(float size) {
    if (!std::isfinite(size) || size < 0 || size == m_fontSize) return;
    m_fontSize = size;
    SetLayoutDirty();
}

void Text::setFont(std::string font) {
    if (font == m_font) return;
    m_font = std::move(font);
    SetLayoutDirty();
}

const std::string& Text::displayedText() const {
    if (m_term.empty()) return m_text;
    if (m_translatedRevision != s_languageRevision) {
        m_translated = s_translate ? s_translate(m_term) : m_term;
        m_translatedRevision = s_languageRevision;
    }
    return m_translated;
}

void Text::PopulateDrawData(GraphicDrawData& out, const Rect& rect) const {
    FillBase(out, rect);
    out.kind = GraphicDrawData::Kind::Text;
    // Text and font are passed as pointers into this label, so the draw data holds only until they
    // change or the label goes.
    out.text = &displayedText();
    out.font = &m_font;
    out.fontSize = m_fontSize;
    out.alignment = m_alignment;
    out.wrap = m_wrap;
}

Vec2 Text::Measure() const {
    const Vec2 s = s_measure ? s_measure(displayedText(), m_fontSize) : EstimateSize(displayedText(), m_fontSize);
    return {std::isfinite(s.x) ? std::max(s.x, 0.0f) : 0.0f, std::isfinite(s.y) ? std::max(s.y, 0.0f) : 0.0f};
}

float Text::preferredWidth() const { return Measure().x; }

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->size().x : 0;
    // Written as a negation so that a NaN width also falls back to the unwrapped height.
    if (!m_wrap || !(width > 0) || !s_measureWrapped) return Measure().y;
    const Vec2 s = s_measureWrapped(displayedText(), m_fontSize, width);
    return std::isfinite(s.y) ? std::max(s.y, 0.0f) : Measure().y;
}

// Breaks greedily between words; a word wider than the wrap width stays whole, so the result may
// be wider than asked. With size 10, wrap width 30 and "aa bbb", the words are 11 and 16.5 wide;
// joined by a space they need 33, so there are two lines and the result is 16.5 by 24.
Vec2 Text::EstimateWrappedSize(const std::string& text, float fontSize, float wrapWidth) {
    const float perChar = 0.55f * fontSize;
    size_t lines = 1;
    float line = 0, widest = 0, word = 0;
    auto endWord = [&] {
        if (word <= 0) return;
        const float withSpace = line > 0 ? line + perChar + word : word;
        if (line > 0 && withSpace > wrapWidth) {
            ++lines;
            line = word;
        } else {
            line = withSpace;
        }
        widest = std::max(widest, line);
        word = 0;
    };
    for (const char ch : text) {
        if (ch == ' ' || ch == '\n') {
            endWord();
            if (ch == '\n') {
                ++lines;
                line = 0;
            }
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            word += perChar;
        }
    }
    endWord();
    return {widest, 1.2f * fontSize * static_cast<float>(lines)};
}

Vec2 Text::EstimateSize(const std::string& text, float fontSize) {
    size_t lines = 1, longest = 0, current = 0;
    for (const char ch : text) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++current;  // count code points, not UTF-8 continuation bytes
        }
    }
    longest = std::max(longest, current);
    return {0.55f * fontSize * static_cast<float>(longest), 1.2f * fontSize * static_cast<float>(lines)};
}

void Text::NotifyLanguageChanged() {
    // Skips 0 on wrap-around, since 0 marks a term that is still to be translated.
    if (++s_languageRevision == 0) s_languageRevision = 1;
    Engine::Instance().ForEachComponent([](Component& c) {
        if (auto* label = dynamic_cast<Text*>(&c); label && !label->m_term.empty() && label->isActiveAndEnabled())
            label->SetLayoutDirty();
    });
}

}  // namespace cvx
