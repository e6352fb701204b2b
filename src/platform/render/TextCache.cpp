/*
 * Renders strings to textures and keeps them by text, font, size, wrap width and alignment. Get
 * looks a text up and, when it is missing, picks a size with BestFitSize, opens the font through
 * Font, renders and stores the result. Measure goes through Get, so measuring a text also renders
 * and keeps it. The cache owns its textures and fonts, and the renderer it was given must outlive
 * it. EndFrame advances the frame counter by which entries age.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "platform/os/Log.h"
#include "platform/render/ShapingScript.h"

namespace cvx {

namespace {
uint64_t Mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2)); }
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : m_renderer(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, e] : m_texts)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (auto& [key, f] : m_fonts)
        if (f) TTF_CloseFont(f);
}

// The hash only narrows the search: Get compares the real fields, so two texts with the same key
// live side by side in the multimap.
uint64_t TextCache::Key(std::string_view text, std::string_view font, int size, int wrap) {
    uint64_t h = std::hash<std::string_view>{}(text);
    h = Mix(h, std::hash<std::string_view>{}(font));
    h = Mix(h, static_cast<uint64_t>(size));
    return Mix(h, static_cast<uint64_t>(wrap));
}

TTF_Font* TextCache::Font(const std::filesystem::path& file, int pixelSize) {
    const std::string& name = file.native();
    const uint64_t key = Mix(std::hash<std::string_view>{}(name), static_cast<uint64_t>(pixelSize));
    auto it = m_fonts.find(key);
    // A null found here is an earlier failed open; returning it spares another try and another log
    // line.
    if (it != m_fonts.end()) return it->second;
    TTF_Font* font = name.empty() ? nullptr : TTF_OpenFont(name.c_str(), pixelSize);
    if (!font) Log::Error("Cannot open the font " + name + ": " + TTF_GetError());
    m_fonts.emplace(key, font);  // a failure is remembered too
    return font;
}

bool TextCache::Measure(std::string_view utf8, const std::filesystem::path& font, int pixelSize, int wrapWidth, int* w,
                        int* h) {
    // Both sizes are written even when the result is false, so neither pointer may be null.
    const TextTexture t = Get(utf8, font, pixelSize, wrapWidth);
    *w = t.width;
    *h = t.height;
    return t.texture != nullptr;
}

namespace {
// Code points of scripts written without spaces between words: their lines
// may break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x0E00 && cp <= 0x0EFF) ||  // Thai, Lao
           (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK, kana
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

// Reads one UTF-8 character and moves `i` past it. The bytes C3 A9 give n = 2, C3 & 1F = 3, then 3
// << 6 | 29 = E9 (all hexadecimal). A character cut short at the end can leave `i` beyond the
// size, so callers must test with `<`.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : b & (0xFFu >> (n + 1));
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    return cp;
}
}  // namespace

// Measures the widest word, shrinks the size in proportion and measures again, because glyph
// widths do not scale exactly. With size 40, a wrap of 200 and a word 250 wide, the next try is 40
// * 200 / 250 = 32. Taking at most `size - 1` makes each round go down; the loop ends after eight
// rounds or at size 1. `wrapWidth` must be above 0.
int TextCache::BestFitSize(const std::string& text, const std::filesystem::path& font, int pixelSize, int wrapWidth) {
    // The widest word that must not break, at this size.
    auto widestWord = [&](int size) {
        TTF_Font* f = Font(font, size);
        // A font that does not open counts as fitting, which ends the search at once; Get then
        // finds no font either.
        if (!f) return 0;
        int widest = 0;
        std::string word;
        bool anywhere = false;
        auto measure = [&] {
            int w = 0, h = 0;
            if (!word.empty() && !anywhere && TTF_SizeUTF8(f, word.c_str(), &w, &h) == 0) widest = std::max(widest, w);
            word.clear();
            anywhere = false;
        };
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            const uint32_t cp = NextCodePoint(text, i);
            if (cp == ' ' || cp == '\n' || cp == '\t') {
                measure();
                continue;
            }
            // One such character exempts the whole run up to the next space from the measuring.
            anywhere = anywhere || BreaksAnywhere(cp);
            word.append(text, start, i - start);
        }
        // The last word has no separator after it to trigger the measuring.
        measure();
        return widest;
    };
    int size = pixelSize;
    for (int round = 0; round < 8 && size > 1; ++round) {
        const int widest = widestWord(size);
        if (widest <= wrapWidth) return size;
        const int smaller = size * wrapWidth / widest;
        size = std::max(1, std::min(size - 1, smaller));
    }
    return size;
}

TextTexture TextCache::Get(std::string_view utf8, const std::filesystem::path& font, int pixelSize, int wrapWidth,
                           LineAlign align) {
    if (utf8.empty() || pixelSize <= 0) return {};
    const std::string_view fontName = font.native();
    const uint64_t key = Key(utf8, fontName, pixelSize, wrapWidth) * 3 + static_cast<uint64_t>(align);
    auto range = m_texts.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        Entry& e = it->second;
        if (e.size == pixelSize && e.wrap == wrapWidth && e.align == align && e.text == utf8 && e.font == fontName) {
            e.lastUsed = m_frame;
            return e.tex;
        }
    }
    Entry e;
    e.text = std::string(utf8);
    e.font = std::string(fontName);
    e.size = pixelSize;
    e.wrap = wrapWidth;
    e.align = align;
    e.lastUsed = m_frame;
    // The entry is filed under the size asked for, not the size drawn, so the same request hits
    // next time without fitting again.
    const int drawnSize = wrapWidth > 0 ? BestFitSize(e.text, font, pixelSize, wrapWidth) : pixelSize;
    if (TTF_Font* f = Font(font, drawnSize)) {
        // A font is shared by texts of several scripts: set the one of this text.
        TTF_SetFontScriptName(f, ShapingScript(e.text));
        TTF_SetFontWrappedAlign(f, align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(f, e.text.c_str(), white);
        if (s) {
            e.tex.texture = SDL_CreateTextureFromSurface(m_renderer, s);
            e.tex.width = s->w;
            e.tex.height = s->h;
            if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
    }
    // Stored even when rendering failed: the empty texture is then returned on later calls,
    // without a new try, until the entry is swept.
    const TextTexture out = e.tex;
    m_texts.emplace(key, std::move(e));
    return out;
}

// With the default of 120 and a sweep every 60 frames, a texture goes 121 to 180 frames after its
// last use. Get hands out bare pointers, so callers should ask again each frame rather than keep
// one.
void TextCache::EndFrame(int maxIdleFrames) {
    ++m_frame;
    if (m_frame % 60 != 0) return;  // a sweep now and then is enough
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (m_frame - it->second.lastUsed > static_cast<uint64_t>(maxIdleFrames)) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cvx
