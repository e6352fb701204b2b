/*
 * Draws the user interface through SDL, visiting its graphics in draw order. Draw fetches each
 * graphic's data, sets the clip and passes it to DrawText or to DrawQuad, which hands one piece or
 * nine to DrawPiece. Textures come from caches for pictures, scaled copies and text; `m_frame`
 * dates the picture and scaled entries, and idle ones are swept after drawing. Draw and
 * Fingerprint share the scratch record `m_data`, so neither may run inside the other. Interface
 * coordinates run upwards and SDL's downwards, so positions are flipped with the surface's height.
 */
#include "platform/render/UiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/i18n/FontLocator.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTraversal.h"

namespace cvx {

namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// The renderer whose functions now sit in Text's static hooks; it lets a destructor leave alone
// the hooks another renderer has installed since.
UiRenderer* g_metricsOwner = nullptr;
}  // namespace

UiRenderer::UiRenderer(RenderSurface& surface) : m_surface(surface), m_text(surface.renderer()) {
    SDL_RendererInfo info{};
    // Decides whether DrawPiece keeps scaled copies. A failed query counts as not software.
    m_software = SDL_GetRendererInfo(surface.renderer(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_defaultFont = Localization::Instance().FontPath();
    if (m_defaultFont.empty()) m_defaultFont = FontLocator::Find(FontLocator::kFallbackFontFile);
}

// The textures belong to the surface's renderer, and `m_text` frees its own after this body, so
// the surface must outlive this object.
UiRenderer::~UiRenderer() {
    if (g_metricsOwner == this) RemoveTextMetrics();
    for (auto& [serial, t] : m_textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, s] : m_scaled)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [key, g] : m_stretched) {
        for (Stretched& c : g.copies) {
            if (c.texture) SDL_DestroyTexture(c.texture);
            if (c.pixels) SDL_FreeSurface(c.pixels);
        }
        // This surface only describes the picture's pixels; freeing it leaves them alone.
        if (g.source) SDL_FreeSurface(g.source);
    }
}

// The hooks capture `this`, so they must be gone before the object is; the destructor sees to
// that. A later install by another renderer replaces them and takes over the ownership.
void UiRenderer::InstallTextMetrics() {
    g_metricsOwner = this;
    Text::s_measure = [this](const std::string& text, float fontSize) -> Vec2 {
        int w = 0, h = 0;
        const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
        // Empty text lands here too and keeps the height of a line: size 20 gives 0 x 24.
        if (!m_text.Measure(text, m_defaultFont, px, 0, &w, &h)) return {0, fontSize * 1.2f};
        return {static_cast<float>(w), static_cast<float>(h)};
    };
    Text::s_measureWrapped = [this](const std::string& text, float fontSize, float wrapWidth) -> Vec2 {
        int w = 0, h = 0;
        const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
        // At least 1, because 0 would tell the text cache not to wrap at all.
        const int wrap = std::max(1, static_cast<int>(wrapWidth));
        if (!m_text.Measure(text, m_defaultFont, px, wrap, &w, &h)) return {0, fontSize * 1.2f};
        return {static_cast<float>(w), static_cast<float>(h)};
    };
}

// Wrapped text falls back to an estimate, which needs no renderer; plain measuring is left without
// a function.
void UiRenderer::RemoveTextMetrics() {
    g_metricsOwner = nullptr;
    Text::s_measure = nullptr;
    Text::s_measureWrapped = &Text::EstimateWrappedSize;
}

void UiRenderer::Draw() {
    ++m_frame;
    UiTraversal::ForEachGraphicInDrawOrder([this](const UiGraphicVisit& v) {
        if (v.state.alpha <= 0.0f) return;
        // The record still holds the text and picture of the graphic before, which a graphic that
        // sets neither would otherwise show.
        m_data.text = nullptr;
        m_data.texture.Reset();
        v.graphic.PopulateDrawData(m_data, v.state.rect);
        // The graphic's own alpha and the inherited one multiply: 0.5 under a parent at 0.5 is
        // drawn at 0.25, and a product of 0 is not drawn.
        if (m_data.color.a * v.state.alpha <= 0.0f) return;
        ApplyClip(v.state);
        if (m_data.kind == GraphicDrawData::Kind::Text)
            DrawText(m_data, v.state);
        else
            DrawQuad(m_data, v.state);
    });
    // The clip stays set in the SDL renderer until it is changed, so it is lifted here for
    // whatever draws next.
    if (m_clipOn) {
        SDL_RenderSetClipRect(m_surface.renderer(), nullptr);
        m_clipOn = false;
    }
    m_data.texture.Reset();
    // Sweeping comes last, since it destroys textures and the drawing above may use any that are
    // kept.
    m_text.EndFrame();
    SweepTextures();
    SweepScaled();
}

namespace {
struct Hasher {
    uint64_t h = 0xCBF29CE484222325ull;
    // Each byte is mixed in before the multiplication, so the order of the values counts as well
    // as the values.
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001B3ull;
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw bytes, so types with padding must not be passed: their unused bytes could
        // differ between equal values.
        Bytes(&v, sizeof v);
    }
};
}  // namespace

// Walks the same graphics as Draw and hashes their data without drawing, so that two frames can be
// compared by one number. It does not advance `m_frame` and touches no texture cache.
uint64_t UiRenderer::Fingerprint() {
    Hasher hash;
    UiTraversal::ForEachGraphicInDrawOrder([&](const UiGraphicVisit& v) {
        m_data = GraphicDrawData{};  // nothing left over from the graphic before
        v.graphic.PopulateDrawData(m_data, v.state.rect);
        const Affine2& m = v.state.world;
        // The graphic's address, which tells apart two graphics that look the same.
        hash.Value(&v.graphic);
        for (const float f : {m.a, m.b, m.c, m.d, m.tx, m.ty, v.state.alpha, v.state.rect.x, v.state.rect.y,
                              v.state.rect.width, v.state.rect.height, m_data.color.r, m_data.color.g, m_data.color.b,
                              m_data.color.a, m_data.rect.x, m_data.rect.y, m_data.rect.width, m_data.rect.height,
                              m_data.uvRect.x, m_data.uvRect.y, m_data.fontSize})
            hash.Value(f);
        // The flag goes in by itself, and the rectangle only when it is in use, so a leftover clip
        // cannot cause a redraw.
        hash.Value(v.state.clipped);
        if (v.state.clipped)
            for (const float f : {v.state.clip.x, v.state.clip.y, v.state.clip.width, v.state.clip.height}) hash.Value(f);
        if (m_data.texture) {
            // The serial names the picture and the version its contents, so a repainted picture
            // changes the hash without its pixels being read.
            hash.Value(m_data.texture->serial());
            hash.Value(m_data.texture->version());
        }
        if (m_data.text) hash.Bytes(m_data.text->data(), m_data.text->size());
        if (m_data.font) hash.Bytes(m_data.font->data(), m_data.font->size());
        hash.Value(m_data.alignment);
    });
    m_data.texture.Reset();
    hash.Value(Screen::width());
    hash.Value(Screen::height());
    return hash.h;
}

// `m_clipOn` mirrors SDL's state, so a run of unclipped graphics makes no SDL calls.
void UiRenderer::ApplyClip(const UiWalkState& state) {
    SDL_Renderer* r = m_surface.renderer();
    if (!state.clipped) {
        if (m_clipOn) SDL_RenderSetClipRect(r, nullptr);
        m_clipOn = false;
        return;
    }
    const float h = static_cast<float>(m_surface.height());
    // SDL wants the top edge counted from above: on a surface 600 high, a clip from y 100 to 150
    // starts at 600 - 150 = 450.
    SDL_Rect clip{static_cast<int>(std::floor(state.clip.x)), static_cast<int>(std::floor(h - state.clip.yMax())),
                  static_cast<int>(std::ceil(state.clip.width)), static_cast<int>(std::ceil(state.clip.height))};
    if (clip.w <= 0 || clip.h <= 0) clip = {0, 0, 0, 0};  // an empty mask shows nothing
    SDL_RenderSetClipRect(r, &clip);
    m_clipOn = true;
}

// Draws a picture or a plain rectangle, whole or in nine slices. The inherited alpha goes into the
// colour here, so DrawPiece must not apply it again.
void UiRenderer::DrawQuad(const GraphicDrawData& data, const UiWalkState& state) {
    const SDL_Color color{Byte(data.color.r), Byte(data.color.g), Byte(data.color.b), Byte(data.color.a * state.alpha)};
    SDL_Texture* texture = data.texture ? TextureFor(*data.texture) : nullptr;
    // DrawPiece takes a null texture as a plain fill, so a picture that failed to upload is left
    // out instead of showing as a coloured block.
    if (data.texture && !texture) return;
    const PictureData* picture = data.texture ? data.texture.get() : nullptr;
    if (!data.sliced) {
        DrawPiece(data.rect, data.uvRect, color, texture, state, false, picture);
        return;
    }
    // Nine pieces on the grid that the outer and inner rectangles make.
    const Rect &o = data.rect, &i = data.innerRect, &ou = data.uvRect, &iu = data.innerUv;
    // Four edges on each axis make three cells. With an outer rectangle from 0 to 100 and an inner
    // one from 10 to 90, the columns are 10, 80 and 10 wide: the borders keep their width and the
    // middle stretches.
    const float xs[4] = {o.xMin(), i.xMin(), i.xMax(), o.xMax()};
    const float ys[4] = {o.yMin(), i.yMin(), i.yMax(), o.yMax()};
    const float us[4] = {ou.xMin(), iu.xMin(), iu.xMax(), ou.xMax()};
    const float vs[4] = {ou.yMin(), iu.yMin(), iu.yMax(), ou.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect piece = Rect::MinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            // Where an inner edge touches or crosses the outer one, the cell has no area and is
            // passed over.
            if (piece.width <= 0 || piece.height <= 0) continue;
            DrawPiece(piece, Rect::MinMax({us[col], vs[row]}, {us[col + 1], vs[row + 1]}), color, texture, state, true,
                      picture);
        }
}

void UiRenderer::DrawPiece(const Rect& rc, const Rect& uv, SDL_Color color, SDL_Texture* texture,
                           const UiWalkState& state, bool snap, const PictureData* picture) {
    const float h = static_cast<float>(m_surface.height());
    // The corners go lower left, upper left, upper right, lower right. `local[0]` and `local[2]`
    // are therefore opposite corners, which the rectangle way relies on, and `tex` must keep the
    // same order.
    const Vec2 local[4] = {{rc.xMin(), rc.yMin()}, {rc.xMin(), rc.yMax()}, {rc.xMax(), rc.yMax()}, {rc.xMax(), rc.yMin()}};
    // Texture rows run top down in SDL; our (0, 0) is the lower-left corner.
    const SDL_FPoint tex[4] = {{uv.xMin(), 1 - uv.yMin()}, {uv.xMin(), 1 - uv.yMax()}, {uv.xMax(), 1 - uv.yMax()},
                               {uv.xMax(), 1 - uv.yMin()}};
    // Upright, unmirrored quads (nearly all of them) go the rectangle way:
    // SDL's software renderer allocates for every geometry call. A part of a
    // texture goes that way too when it falls on whole texels (slices do).
    const Affine2& m = state.world;
    SDL_Rect src{0, 0, 0, 0};
    bool wholeTexels = uv.x == 0 && uv.y == 0 && uv.width == 1 && uv.height == 1;
    const bool part = !wholeTexels;
    if (texture && part) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // From fractions to texels, with y counted from the top: in a texture 64 wide, x 0.25 and
        // width 0.5 become 16 and 32, and a part that reaches up to 1 starts at row 0.
        const float x = uv.x * static_cast<float>(tw), y = (1 - uv.yMax()) * static_cast<float>(th);
        const float w = uv.width * static_cast<float>(tw), hh = uv.height * static_cast<float>(th);
        // The small tolerance takes up the rounding of the float arithmetic; without it, a slice
        // on whole texels could miss the rectangle way.
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        wholeTexels = whole(x) && whole(y) && whole(w) && whole(hh);
        src = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
               static_cast<int>(std::lround(hh))};
    }
    // With b and c at 0 there is no rotation or skew, and a and d above 0 rule out mirroring, so
    // two opposite corners describe the whole quad.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && (!texture || wholeTexels)) {
        Vec2 lo = m.Apply(local[0]), hi = m.Apply(local[2]);
        if (snap) {  // neighbouring pieces meet on the same pixel edge: no seams
            lo = {std::round(lo.x), std::round(lo.y)};
            hi = {std::round(hi.x), std::round(hi.y)};
            // A thin piece can have both edges rounded to the same pixel, which leaves nothing to
            // draw.
            if (hi.x <= lo.x || hi.y <= lo.y) return;
        }
        const SDL_FRect dst{lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y};
        SDL_Renderer* r = m_surface.renderer();
        if (texture) {
            if (m_software) {
                // The software renderer copies whole pixels (it truncates
                // the rectangle); at another size than the source it scales
                // through a new surface every time: draw a kept copy at
                // this size instead.
                const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                                     static_cast<int>(dst.h)};
                if (whole.w <= 0 || whole.h <= 0) return;
                int sw = src.w, sh = src.h;
                if (!part) SDL_QueryTexture(texture, nullptr, nullptr, &sw, &sh);
                // RGBA32 pictures are stretched from their own pixels. Other formats, and a
                // stretch that failed, go on to ScaledCopy, and if that fails too the plain copy
                // below still draws the piece.
                if ((sw != whole.w || sh != whole.h) && picture && picture->format() == PixelFormat::RGBA32) {
                    const SDL_Rect from = part ? src : SDL_Rect{0, 0, sw, sh};
                    if (Stretched* copy = StretchedCopy(*picture, from, whole.w, whole.h)) {
                        SDL_SetTextureColorMod(copy->texture, color.r, color.g, color.b);
                        SDL_SetTextureAlphaMod(copy->texture, color.a);
                        // The kept texture may be larger than the piece, and only its upper-left
                        // part holds the picture; a null source would squeeze the spare room in as
                        // well.
                        const SDL_Rect used{0, 0, whole.w, whole.h};
                        SDL_RenderCopy(r, copy->texture, &used, &whole);
                        return;
                    }
                }
                // Depends on the picture's contents as well as its identity, so a repainted
                // picture, or a new texture at an old address, does not match an old copy.
                const uint64_t sourceKey =
                    picture ? picture->serial() * 0x9E3779B97F4A7C15ull ^ picture->version() : 0;
                if (sw != whole.w || sh != whole.h) {
                    if (SDL_Texture* scaled = ScaledCopy(texture, sourceKey, part ? &src : nullptr, whole.w, whole.h)) {
                        SDL_SetTextureColorMod(scaled, color.r, color.g, color.b);
                        SDL_SetTextureAlphaMod(scaled, color.a);
                        SDL_RenderCopy(r, scaled, nullptr, &whole);
                        return;
                    }
                }
            }
            // Colour and alpha stay on the texture after a draw, and several graphics can share
            // one, so both are set before each copy.
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            SDL_RenderCopyF(r, texture, part ? &src : nullptr, &dst);
        } else {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(r, &dst);
        }
        return;
    }
    // Rotated, skewed or mirrored quads, and parts that fall between texels, end here as two
    // triangles sharing the diagonal from corner 0 to corner 2.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = state.world.Apply(local[i]);
        v[i].position = {p.x, h - p.y};
        v[i].color = color;
        v[i].tex_coord = tex[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_surface.renderer(), texture, v, 4, indices, 6);
}

// Renders the text at its final pixel size instead of scaling a texture, then places it inside the
// label's screen bounds by the alignment.
void UiRenderer::DrawText(const GraphicDrawData& data, const UiWalkState& state) {
    if (!data.text || data.text->empty()) return;
    // Text is drawn upright at the size the label has on screen.
    const float scale = std::sqrt(std::fabs(state.world.Determinant()));
    const int px = static_cast<int>(std::lround(data.fontSize * scale));
    if (px <= 0) return;
    const Rect bounds = UiTraversal::ScreenBounds(state.world, data.rect);
    // The named font goes through a kept path, whose buffer is reused.
    const std::filesystem::path* font = &m_defaultFont;
    if (data.font && !data.font->empty()) {
        if (m_namedFont.native() != *data.font) m_namedFont = *data.font;  // a path parses (and allocates) when set
        font = &m_namedFont;
    }
    // 0 means no wrapping to the text cache, so a label narrower than a pixel still asks for 1.
    const int wrap = data.wrap ? std::max(1, static_cast<int>(bounds.width)) : 0;
    // The values count row by row from the upper left: 5 gives column 2 and row 1, so right and
    // middle. The column is cast to LineAlign and relies on its order of left, center, right.
    const int a = static_cast<int>(data.alignment);
    const int column = a % 3, row = a / 3;  // left/center/right; upper/middle/lower
    const TextTexture t = m_text.Get(*data.text, *font, px, wrap, static_cast<TextCache::LineAlign>(column));
    if (!t.texture) return;
    const float screenH = static_cast<float>(m_surface.height());
    const float top = screenH - bounds.yMax();
    float x = bounds.x, y = top;
    // Text wider than its bounds gives a negative offset and sticks out equally on both sides: 240
    // in a label of 200 starts 20 to the left.
    if (column == 1) x = bounds.x + (bounds.width - static_cast<float>(t.width)) * 0.5f;
    if (column == 2) x = bounds.xMax() - static_cast<float>(t.width);
    if (row == 1) y = top + (bounds.height - static_cast<float>(t.height)) * 0.5f;
    if (row == 2) y = top + bounds.height - static_cast<float>(t.height);
    SDL_SetTextureColorMod(t.texture, Byte(data.color.r), Byte(data.color.g), Byte(data.color.b));
    SDL_SetTextureAlphaMod(t.texture, Byte(data.color.a * state.alpha));
    // On whole pixels and at the texture's own size, the copy needs no resampling and the letters
    // stay sharp.
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t.width), static_cast<float>(t.height)};
    SDL_RenderCopyF(m_surface.renderer(), t.texture, nullptr, &dst);
}

// Keeps one texture for each picture serial and uploads again only when the version or the size
// differs. The returned texture belongs to `m_textures`, so callers must not destroy it.
SDL_Texture* UiRenderer::TextureFor(PictureData& picture) {
    Uploaded& u = m_textures[picture.serial()];
    u.lastUsed = m_frame;
    const int w = picture.width(), h = picture.height();
    if (u.texture && u.version == picture.version() && u.width == w && u.height == h) return u.texture;
    Uint32 format = SDL_PIXELFORMAT_RGB24;
    const uint8_t* pixels = static_cast<const PictureData&>(picture).pixels();
    int pitch = w * 3;
    if (picture.format() == PixelFormat::RGBA32) {
        format = SDL_PIXELFORMAT_RGBA32;
        pitch = w * 4;
    } else if (picture.format() == PixelFormat::R8) {
        // Masks show as grey.
        m_convert.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        // The grey value is repeated for red, green and blue. `m_convert` is a member, so its
        // buffer is reused by later uploads.
        for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
            m_convert[i * 3] = m_convert[i * 3 + 1] = m_convert[i * 3 + 2] = pixels[i];
        pixels = m_convert.data();
    }
    // A texture cannot change its size, so it is replaced; when only the contents changed, the
    // existing one is filled again.
    if (u.texture && (u.width != w || u.height != h)) {
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
    }
    if (!u.texture) {
        u.texture = SDL_CreateTexture(m_surface.renderer(), format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!u.texture) return nullptr;
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(u.texture, nullptr, pixels, pitch);
    u.width = w;
    u.height = h;
    // Noted after the upload, which makes the next call with the same picture return early.
    u.version = picture.version();
    return u.texture;
}

// Returns the source, or the part `src` of it, at w x h, rendered once into a texture of its own.
// The entry is found by hash but checked field by field; when another request shares the hash, the
// entry is simply redone for the new one. Null when the target texture cannot be made.
SDL_Texture* UiRenderer::ScaledCopy(SDL_Texture* source, uint64_t sourceKey, const SDL_Rect* src, int w, int h) {
    const SDL_Rect s = src ? *src : SDL_Rect{0, 0, 0, 0};
    uint64_t key = reinterpret_cast<uintptr_t>(source) * 0x9E3779B97F4A7C15ull ^ sourceKey;
    for (const int v : {s.x, s.y, s.w, s.h, w, h}) key = (key ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    Scaled& e = m_scaled[key];
    e.lastUsed = m_frame;
    if (e.texture && e.source == source && e.sourceKey == sourceKey && e.sx == s.x && e.sy == s.y && e.sw == s.w &&
        e.sh == s.h && e.w == w && e.h == h)
        return e.texture;
    // A target of the right size is drawn over again, so a picture whose contents change does not
    // need a new texture.
    if (e.texture && (e.w != w || e.h != h)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    SDL_Renderer* r = m_surface.renderer();
    if (!e.texture) {
        e.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!e.texture) return nullptr;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // Sets all the fields in one go; the texture is passed back in so that the entry does not lose
    // it.
    e = {source, sourceKey, s.x, s.y, s.w, s.h, w, h, e.texture, m_frame};
    // The source's pixels as they are (no blending, no tint), scaled once.
    SDL_Texture* target = SDL_GetRenderTarget(r);
    // This runs in the middle of a frame, so the render target and the source's blend mode are
    // noted first and put back at the end.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetRenderTarget(r, e.texture);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // Blending onto the cleared target would multiply the colours by alpha here and again when the
    // copy is drawn, darkening soft edges. The resets below do the same for a tint left by an
    // earlier draw, which would otherwise be applied twice.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(r, source, src, nullptr);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetRenderTarget(r, target);
    return e.texture;
}

// Keeps a group of copies for each picture and source part. Within a frame, the first request
// takes copy 0, the second copy 1 and so on, so graphics that show the same part at different
// sizes do not overwrite each other. Two buttons 100 and 200 wide find their own copies again next
// frame as long as they are drawn in the same order.
UiRenderer::Stretched* UiRenderer::StretchedCopy(const PictureData& picture, const SDL_Rect& src, int w, int h) {
    uint64_t key = picture.serial() * 0x9E3779B97F4A7C15ull;
    for (const int v : {src.x, src.y, src.w, src.h}) key = (key ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    StretchGroup& g = m_stretched[key];
    // The first request of a new frame starts again from copy 0.
    if (g.frame != m_frame) {
        g.frame = m_frame;
        g.used = 0;
    }
    g.lastUsed = m_frame;
    // A new version may have another size or another pixel buffer, so the describing surface is
    // made anew.
    if (!g.source || g.sourceVersion != picture.version()) {
        if (g.source) SDL_FreeSurface(g.source);
        // The picture's own pixels, not copied: the surface only describes them.
        g.source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.pixels()), picture.width(),
                                                      picture.height(), 32, picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
        g.sourceVersion = picture.version();
        if (!g.source) return nullptr;
    }
    if (g.used == g.copies.size()) g.copies.emplace_back();
    // Adding a copy can move the others in memory, so the pointer returned is to be used before
    // the next call, as DrawPiece does.
    Stretched& c = g.copies[g.used++];
    if (c.texture && c.w == w && c.h == h && c.version == picture.version()) return &c;
    // A size change alone does not need a new texture: whatever fits the room already there is
    // stretched into its corner.
    const bool roomy = c.pixels && c.pixels->w >= w && c.pixels->h >= h;
    if (!roomy) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        if (c.pixels) SDL_FreeSurface(c.pixels);
        // Room to spare, so that a size that moves a little keeps its copy.
        const int cw = w + w / 8 + 2, ch = h + h / 8 + 2;
        // A width of 80 gets 80 + 10 + 2 = 92, so the piece can grow to 92 before the next
        // allocation.
        c.pixels = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_RGBA32);
        c.texture = c.pixels ? SDL_CreateTexture(m_surface.renderer(), SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STREAMING, cw, ch)
                             : nullptr;
        if (!c.texture) return nullptr;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_Rect from = src;
    SDL_Rect to{0, 0, w, h};
    if (SDL_SoftStretchLinear(g.source, &from, c.pixels, &to) != 0) return nullptr;
    // Only the used corner is uploaded, while the pitch is that of the whole, wider surface.
    SDL_UpdateTexture(c.texture, &to, c.pixels->pixels, c.pixels->pitch);
    // Noted only after a successful stretch, so a failed one is not taken for a finished copy next
    // time.
    c.w = w;
    c.h = h;
    c.version = picture.version();
    return &c;
}

// Runs half a period away from SweepTextures, so the two never fall on the same frame. An entry
// goes 121 to 240 frames after its last use.
void UiRenderer::SweepScaled() {
    if (m_frame % 120 != 60) return;
    for (auto it = m_stretched.begin(); it != m_stretched.end();) {
        StretchGroup& g = it->second;
        if (m_frame - g.lastUsed > 120) {
            for (Stretched& c : g.copies) {
                if (c.texture) SDL_DestroyTexture(c.texture);
                if (c.pixels) SDL_FreeSurface(c.pixels);
            }
            if (g.source) SDL_FreeSurface(g.source);
            it = m_stretched.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (m_frame - it->second.lastUsed > 120) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
}

// A picture shown again after this is simply uploaded anew. Scaled copies made from a destroyed
// texture may stay for a while: they hold its address only to compare it, and the source key tells
// a new texture at that address apart.
void UiRenderer::SweepTextures() {
    if (m_frame % 120 != 0) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsed > 120) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cvx
