#pragma once
// Draws the UI tree with SDL2's renderer: every graphic in draw order as a
// tinted, possibly textured quad (rotation and scale through its corners),
// clipped by rectangular masks, and labels through the text cache. Pictures
// are uploaded once and again only when they change. On the software
// renderer a texture drawn at another size than its own is kept scaled to
// its drawn size (SDL's software scaling allocates a surface on every
// copy): one kept copy for each place a picture is drawn in the frame, so
// a sprite whose size moves (a breathing shape) is stretched again into the
// copy it has, with room to spare, and a steady or gently moving frame
// allocates nothing.
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderSurface.h"
#include "platform/render/TextCache.h"
#include "platform/ui/GraphicDrawData.h"

struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;

namespace cvx {

struct UiWalkState;

class UiRenderer {
public:
    explicit UiRenderer(RenderSurface& surface);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws every canvas onto the surface.
    void Draw();
    // A hash of what Draw would draw now (every graphic's place, clip,
    // alpha, colour, picture and text): equal fingerprints, equal frames.
    uint64_t Fingerprint();
    // Connects labels to real font metrics (and back to the estimate).
    void InstallTextMetrics();
    static void RemoveTextMetrics();

    TextCache& text() { return m_text; }
    size_t uploadedTextures() const { return m_textures.size(); }
    // The font labels use when they name none.
    void setDefaultFont(std::filesystem::path font) { m_defaultFont = std::move(font); }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    void DrawQuad(const GraphicDrawData& data, const UiWalkState& state);
    // One quad of a graphic: a rectangle in its local space and the part of
    // the texture (if any) that covers it.
    // `snap` puts its edges on whole pixels (the pieces of a sliced quad).
    // `picture` is what the texture shows (for the scaled copies).
    void DrawPiece(const Rect& rect, const Rect& uv, SDL_Color color, SDL_Texture* texture, const UiWalkState& state,
                   bool snap = false, const PictureData* picture = nullptr);
    // An RGBA picture's part `src` stretched to w×h into the copy kept for
    // this place in the frame; null when it cannot be made.
    struct Stretched;
    Stretched* StretchedCopy(const PictureData& picture, const SDL_Rect& src, int w, int h);
    // `source` (the part `src`, or all of it) scaled to w×h, made once.
    SDL_Texture* ScaledCopy(SDL_Texture* source, uint64_t sourceKey, const SDL_Rect* src, int w, int h);
    void SweepScaled();
    void DrawText(const GraphicDrawData& data, const UiWalkState& state);
    void ApplyClip(const UiWalkState& state);
    SDL_Texture* TextureFor(PictureData& picture);
    void SweepTextures();

    RenderSurface& m_surface;
    TextCache m_text;
    std::filesystem::path m_defaultFont;
    std::filesystem::path m_namedFont;
    std::unordered_map<uint64_t, Uploaded> m_textures;  // by picture serial
    struct Scaled {
        SDL_Texture* source = nullptr;
        uint64_t sourceKey = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Scaled> m_scaled;  // by a hash of what it was made from
    struct Stretched {
        SDL_Surface* pixels = nullptr;  // room for w×h at least
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t version = 0;
    };
    struct StretchGroup {  // the draws of one picture's part in a frame, in order
        SDL_Surface* source = nullptr;
        uint64_t sourceVersion = 0;
        uint64_t frame = 0, lastUsed = 0;
        size_t used = 0;
        std::vector<Stretched> copies;
    };
    std::unordered_map<uint64_t, StretchGroup> m_stretched;
    bool m_software = false;
    std::vector<uint8_t> m_convert;                     // single-channel pictures as RGBA
    GraphicDrawData m_data;                             // reused every graphic
    uint64_t m_frame = 0;
    bool m_clipOn = false;
};

}  // namespace cvx
