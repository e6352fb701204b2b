#pragma once
// A text label. With a `term` it shows that term's translation through the
// `s_translate` hook (identity until the localization layer connects it),
// otherwise `text` as it stands. Its preferred layout size comes from the
// `s_measure` hook (the text layer connects real font metrics; the default
// estimates 0.55 × fontSize per character and 1.2 × fontSize per line). A
// wrapping label's preferred height is that of its text wrapped at the
// label's width (`s_measureWrapped`), so layouts make room for every line.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/TextAnchor.h"

namespace cvx {

class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    // The localization key; empty: show `text`.
    const std::string& term() const { return m_term; }
    void setTerm(std::string term);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a) { m_alignment = a; }
    // Font name; empty: the default font (the localization layer may pick
    // one per language).
    const std::string& font() const { return m_font; }
    void setFont(std::string font);
    // Lines wrap at the rectangle's width.
    bool wrap() const { return m_wrap; }
    void setWrap(bool value) { m_wrap = value; }

    // What the label shows: the term's translation, or the text.
    const std::string& displayedText() const;

    void PopulateDrawData(GraphicDrawData& out, const Rect& rect) const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

    static std::function<std::string(const std::string&)> s_translate;
    static std::function<Vec2(const std::string&, float fontSize)> s_measure;
    static std::function<Vec2(const std::string&, float fontSize, float wrapWidth)> s_measureWrapped;
    // The language (or the translate hook) changed: labels with a term
    // translate again and layouts that hold labels are rebuilt.
    static void NotifyLanguageChanged();
    static Vec2 EstimateSize(const std::string& text, float fontSize);
    // Words laid greedily into lines of `wrapWidth`, with the estimate's metrics.
    static Vec2 EstimateWrappedSize(const std::string& text, float fontSize, float wrapWidth);

private:
    Vec2 Measure() const;

    std::string m_text;
    std::string m_term;
    std::string m_font;
    float m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    mutable std::string m_translated;
    mutable uint64_t m_translatedRevision = 0;  // 0: not translated yet

    static uint64_t s_languageRevision;
};

}  // namespace cvx
