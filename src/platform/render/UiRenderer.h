#pragma once
// Draws the UI tree with SDL2's renderer: every graphic in draw order as a
// tinted, possibly textured quad (rotation and scale through its corners),
// clipped by rectangular masks, and labels through the text cache. Pictures
// are uploaded once and again only when they change.
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderSurface.h"
#include "platform/render/TextCache.h"
#include "platform/ui/GraphicDrawData.h"

struct SDL_Texture;
struct SDL_Color;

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
    void DrawPiece(const Rect& rect, const Rect& uv, SDL_Color color, SDL_Texture* texture, const UiWalkState& state,
                   bool snap = false);
    void DrawText(const GraphicDrawData& data, const UiWalkState& state);
    void ApplyClip(const UiWalkState& state);
    SDL_Texture* TextureFor(PictureData& picture);
    void SweepTextures();

    RenderSurface& m_surface;
    TextCache m_text;
    std::filesystem::path m_defaultFont;
    std::filesystem::path m_namedFont;
    std::unordered_map<uint64_t, Uploaded> m_textures;  // by picture serial
    std::vector<uint8_t> m_convert;                     // single-channel pictures as RGBA
    GraphicDrawData m_data;                             // reused every graphic
    uint64_t m_frame = 0;
    bool m_clipOn = false;
};

}  // namespace cvx
