#pragma once
// Text drawn through SDL2_ttf: fonts opened once per file and size, each
// rendered text kept as a white texture (tinted when drawn) until it has not
// been used for a while. A steady frame reuses everything: no allocation.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace cvx {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // How the lines of wrapped text sit against each other.
    enum class LineAlign : uint8_t { Left, Center, Right };

    // The text's size in pixels, wrapped at `wrapWidth` when it is above 0.
    bool Measure(std::string_view utf8, const std::filesystem::path& font, int pixelSize, int wrapWidth, int* w, int* h);
    // A white texture of the text; an empty one when it cannot be drawn.
    // Wrapped text breaks between words, each line aligned as asked; a
    // word wider than `wrapWidth` by itself makes the whole text smaller
    // until it fits (best fit) instead of breaking inside it. Scripts
    // written without spaces (Chinese, Japanese, Thai) break anywhere.
    TextTexture Get(std::string_view utf8, const std::filesystem::path& font, int pixelSize, int wrapWidth,
                    LineAlign align = LineAlign::Left);

    // Once a frame: textures unused for `maxIdleFrames` frames are freed.
    void EndFrame(int maxIdleFrames = 120);
    size_t textureCount() const { return m_texts.size(); }

private:
    struct Entry {
        std::string text;
        std::string font;
        int size = 0;
        int wrap = 0;
        LineAlign align = LineAlign::Left;
        TextTexture tex;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(const std::filesystem::path& file, int pixelSize);
    static uint64_t Key(std::string_view text, std::string_view font, int size, int wrap);
    // The largest size up to `pixelSize` at which every word fits `wrapWidth`.
    int BestFitSize(const std::string& text, const std::filesystem::path& font, int pixelSize, int wrapWidth);

    SDL_Renderer* m_renderer;
    std::unordered_map<uint64_t, TTF_Font*> m_fonts;
    std::unordered_multimap<uint64_t, Entry> m_texts;
    uint64_t m_frame = 0;
};

}  // namespace cvx
