/*
 * Turns paint items into SDL draw calls. Paint picks a routine by the item's kind; triangles go
 * through Quad, which flips y-up points into y-down rows using the height BeginFrame stored, while
 * the upright hole copy, the placeholder outline and the label's clip flip for themselves.
 * BeginFrame must therefore precede a frame's first Paint. EndFrame follows the last one, because
 * it frees the hole textures that no Paint used and tells the text cache that the frame is over.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/FontLibrary.h"

namespace engine {
namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

Vector2 Unit(Vector2 v, Vector2 fallback) {
    const float length = v.Magnitude();
    // A vector too short to have a dependable direction gets the fallback, which also avoids
    // dividing by zero.
    return length > 1e-4f ? v / length : fallback;
}

constexpr int kLabelPixels = 12;
constexpr float kLabelInset = 3.0f;

// Splits a label into lines that fit a width, breaking after '/' where it can.
std::vector<std::string> WrapLabel(TTF_Font* font, const std::string& label, float width) {
    // Each piece keeps its slash: "ui/icons/star" gives "ui/", "icons/" and "star", so joining the
    // lines restores the label.
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : label) {
        piece += c;
        if (c == '/') {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& p : pieces) {
        const std::string candidate = line + p;
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
        // The empty check keeps a first piece that is too wide from pushing a blank line; such a
        // piece stays whole and overruns the width.
        if (!line.empty() && static_cast<float>(w) > width) {
            lines.push_back(line);
            line = p;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)), pictures_(renderer), texts_(renderer) {}

// The hole textures belong to the renderer, which is only borrowed here, so the renderer must
// outlive the painter.
Painter::~Painter() {
    for (auto& [material, picture] : holes_) {
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    }
}

void Painter::BeginFrame(int frameWidth, int frameHeight) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    // Untextured quads and lines blend by this renderer setting; textures carry a blend mode of
    // their own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::EndFrame() {
    texts_.EndFrame();
    // A spotlight that was not drawn this frame lets its picture go.
    for (auto it = holes_.begin(); it != holes_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = holes_.erase(it);
        } else {
            // Cleared for the next frame, in which Holed must set it again for the entry to
            // survive.
            it->second.used = false;
            ++it;
        }
    }
}

void Painter::Paint(const PaintItem& item) {
    switch (item.kind) {
        case PaintItem::Kind::Fill: Fill(item); break;
        case PaintItem::Kind::Picture: Picture(item); break;
        case PaintItem::Kind::Text: Text(item); break;
        case PaintItem::Kind::Placeholder: Placeholder(item); break;
    }
}

void Painter::Quad(SDL_Texture* texture, const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uv,
                   Color color) {
    const SDL_Color tint = ToSdl(color);
    if (tint.a == 0) return;
    // A degenerate projection must not reach the rasteriser as NaN or as coordinates it cannot convert.
    constexpr float kFar = 1.0e6f;
    // One bad corner drops the whole quad.
    for (const Vector2& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kFar || std::fabs(p.y) > kFar) return;
    }
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < 4; ++i) {
        // In a frame 720 high, a point at y 700 lands on row 20.
        vertices[i].position = {corners[i].x, static_cast<float>(frameHeight_) - corners[i].y};
        vertices[i].color = tint;
        vertices[i].tex_coord = {uv[i].x, uv[i].y};
    }
    // Two triangles that share the diagonal from bottom-left to top-right.
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), kIndices.data(),
                       static_cast<int>(kIndices.size()));
}

void Painter::Fill(const PaintItem& item) {
    if (item.hole) {
        // When no measures can be read, the fill is drawn plain, without a hole.
        if (const auto measures = item.hole->Read()) {
            Holed(item, *measures);
            return;
        }
    }
    Quad(nullptr, item.corners, item.uv, item.color);
}

void Painter::Holed(const PaintItem& item, const SpotlightHole::Measures& measures) {
    const Vector2 across = item.corners[2] - item.corners[1];
    const Vector2 down = item.corners[0] - item.corners[1];
    const float spanX = across.Magnitude();
    const float spanY = down.Magnitude();
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || spanX < 1.0f || spanY < 1.0f) return;
    // One texel per pixel of the frame: the software renderer stretches
    // textures poorly (and one stretched this way has read past its end).
    const int width = std::clamp(static_cast<int>(std::lround(spanX)), 1, frameWidth_ > 0 ? frameWidth_ : 1);
    // A rectangle 1500 pixels high in a 1080-pixel frame gets 1080 rows and is stretched when
    // drawn. A frame height of 0 counts as 1, so the upper bound never falls below the lower one.
    const int height = std::clamp(static_cast<int>(std::lround(spanY)), 1, frameHeight_ > 0 ? frameHeight_ : 1);

    // Fills sharing a material share this entry, and if they differ within a frame each draw fills
    // the texture again.
    HolePicture& picture = holes_[item.hole->material.get()];
    picture.used = true;
    // Compares everything the pixels are computed from. A new input to the loop below must be
    // added here and stored after the upload, or a stale picture stays on screen.
    const bool same = picture.texture && picture.width == width && picture.height == height &&
                      picture.measures == measures && picture.mapping == item.hole->mapping &&
                      picture.corners == item.corners && picture.color == item.color;
    if (!same) {
        if (!picture.texture || picture.width != width || picture.height != height) {
            if (picture.texture) SDL_DestroyTexture(picture.texture);
            picture.texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
            // The texture stays null, so the next draw tries to create it again.
            if (!picture.texture) return;
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
            picture.width = width;
            picture.height = height;
        }
        const SDL_Color tint = ToSdl(item.color);
        holePixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        std::uint8_t* out = holePixels_.data();
        for (int row = 0; row < height; ++row) {
            // Samples at the texel's centre: with a height of 4, row 0 gives v 0.125 and row 3
            // gives 0.875.
            const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
            for (int column = 0; column < width; ++column) {
                const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(width);
                // Starts from the top-left corner because row 0 of a texture is its top. The point
                // is in y-up screen pixels and follows a rotated rectangle.
                const Vector2 point = item.corners[1] + across * u + down * v;
                // Scales the alpha only: a tint alpha of 200 with darkness 0.5 is stored as 100,
                // and the colour stays unchanged.
                const float dark = SpotlightHole::Darkness(measures, item.hole->mapping, point);
                *out++ = tint.r;
                *out++ = tint.g;
                *out++ = tint.b;
                *out++ = static_cast<std::uint8_t>(std::lround(static_cast<float>(tint.a) * dark));
            }
        }
        // The rows are packed without padding, so the pitch is four bytes times the width.
        SDL_UpdateTexture(picture.texture, nullptr, holePixels_.data(), width * 4);
        picture.measures = measures;
        picture.mapping = item.hole->mapping;
        picture.corners = item.corners;
        picture.color = item.color;
    }
    const auto& c = item.corners;
    // A destination rectangle can't express rotation or mirroring, so the plain copy is taken only
    // when the sides are level within 0.01 pixel and the corners lie in their usual order.
    const bool upright = std::fabs(c[0].x - c[1].x) < 0.01f && std::fabs(c[2].x - c[3].x) < 0.01f &&
                         std::fabs(c[0].y - c[3].y) < 0.01f && std::fabs(c[1].y - c[2].y) < 0.01f && c[3].x > c[0].x &&
                         c[1].y > c[0].y;
    if (upright) {
        // A plain copy: the software renderer's textured triangles have read
        // past a large texture's end where they reach beyond the frame.
        const SDL_FRect shown{c[1].x, static_cast<float>(frameHeight_) - c[1].y, c[3].x - c[0].x, c[1].y - c[0].y};
        SDL_RenderCopyF(renderer_, picture.texture, nullptr, &shown);
        return;
    }
    // White, because the item's colour is already in the texels and would otherwise be multiplied
    // in twice.
    Quad(picture.texture, item.corners, UvBox(0.0f, 0.0f, 1.0f, 1.0f), Color::White());
}

void Painter::Picture(const PaintItem& item) {
    SDL_Texture* texture = pictures_.Get(item.pictureFile);
    if (!texture) {
        // The item is const, so a copy carries the new label; place and colour stay the same.
        PaintItem fallback = item;
        fallback.kind = PaintItem::Kind::Placeholder;
        fallback.label = item.pictureFile.string();
        Placeholder(fallback);
        return;
    }
    Quad(texture, item.corners, item.uv, item.color);
}

void Painter::Text(const PaintItem& item) {
    if (!fonts_ || item.lines.empty()) return;
    const float ppu = item.pixelsPerUnit > 0.0f ? item.pixelsPerUnit : 1.0f;
    // Size 14 at 1.5 pixels per unit gives a 21-pixel font; tiny results are raised to 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * ppu)));
    TTF_Font* font = fonts_->Get(pixelSize, item.style, item.underline);
    if (!font) return;
    // Scaled from the unrounded size: at 1.05 pixels per unit, size 14 is drawn with a 15-pixel
    // font, yet the line step grows by exactly 1.05.
    const float lineStep = fonts_->LineHeight(item.fontSize, item.style) * item.lineSpacing * ppu;

    // The text's own axes on screen, so rotated or mirrored rectangles carry their text along.
    const Vector2 topLeft = item.corners[1];
    const Vector2 across = item.corners[2] - item.corners[1];
    const Vector2 down = item.corners[0] - item.corners[1];
    const Vector2 right = Unit(across, {1.0f, 0.0f});
    const Vector2 downward = Unit(down, {0.0f, -1.0f});
    const float width = across.Magnitude();
    const float height = down.Magnitude();

    // Relies on the enum counting left, centre, right within upper, middle, lower: 5 gives column
    // 2 and row 1, so right and middle.
    const int anchor = static_cast<int>(item.alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const float total = lineStep * static_cast<float>(item.lines.size());
    // A block taller than its rectangle spills over: with height 40 and total 60, the middle row
    // starts at -10 and overruns both ends by 10.
    const float top = row == 0 ? 0.0f : (row == 1 ? (height - total) * 0.5f : height - total);
    const auto at = [&](float x, float y) { return topLeft + right * x + downward * y; };
    for (std::size_t i = 0; i < item.lines.size(); ++i) {
        const TextTexture* line = texts_.Get(font, pixelSize, item.style, item.underline, item.lines[i]);
        // The skipped line still keeps its slot, since y is computed from the index.
        if (!line) continue;
        const float w = static_cast<float>(line->width);
        const float h = static_cast<float>(line->height);
        const float x = column == 0 ? 0.0f : (column == 1 ? (width - w) * 0.5f : width - w);
        // Centres the line's texture within its step: a step of 20 and a height of 16 add 2 above
        // it.
        const float y = top + lineStep * static_cast<float>(i) + (lineStep - h) * 0.5f;
        Quad(line->texture, {at(x, y + h), at(x, y), at(x + w, y), at(x + w, y + h)}, UvBox(0.0f, 0.0f, 1.0f, 1.0f),
             item.color);
    }
}

void Painter::Placeholder(const PaintItem& item) {
    const Color tint = item.color;
    // The item's colour tints only the fill; edge and label keep their own colours and take just
    // its alpha.
    const Color fill{kPlaceholderFill.r * tint.r, kPlaceholderFill.g * tint.g, kPlaceholderFill.b * tint.b, tint.a};
    Quad(nullptr, item.corners, item.uv, fill);
    const SDL_Color edge = ToSdl(kPlaceholderEdge.WithAlpha(tint.a));
    SDL_SetRenderDrawColor(renderer_, edge.r, edge.g, edge.b, edge.a);
    std::array<SDL_FPoint, 5> outline{};
    // The fifth point repeats corner 0 to close the outline.
    for (std::size_t i = 0; i < 5; ++i) {
        const Vector2 p = item.corners[i % 4];
        outline[i] = {p.x, static_cast<float>(frameHeight_) - p.y};
    }
    SDL_RenderDrawLinesF(renderer_, outline.data(), static_cast<int>(outline.size()));
    Label(item.label.empty() ? item.objectName : item.label, item.corners, kPlaceholderText.WithAlpha(tint.a));
}

void Painter::Label(const std::string& label, const std::array<Vector2, 4>& corners, Color color) {
    if (!fonts_ || label.empty()) return;
    // Uses the upright box around the corners, so the label stays level even on a rotated
    // placeholder.
    float left = corners[0].x;
    float right = left;
    float low = corners[0].y;
    float high = low;
    for (const Vector2& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    TTF_Font* font = fonts_->Get(kLabelPixels, FontStyle::Normal, false);
    // With a font 15 pixels high, a box under 12 pixels high gets no label, nor does one narrower
    // than 8.
    if (!font || high - low < static_cast<float>(TTF_FontHeight(font)) * 0.8f || right - left < 8.0f) return;
    const float top = static_cast<float>(frameHeight_) - high;
    SDL_Rect clip{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                  static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(high - low))};
    SDL_RenderSetClipRect(renderer_, &clip);
    float y = top + kLabelInset;
    for (const std::string& line : WrapLabel(font, label, right - left - 2.0f * kLabelInset)) {
        const TextTexture* text = texts_.Get(font, kLabelPixels, FontStyle::Normal, false, line);
        if (!text) continue;
        // Stops at the first line that would cross the bottom by more than half a pixel, so lines
        // aren't shown cut in half.
        if (y + static_cast<float>(text->height) > top + (high - low) + 0.5f) break;
        const float x = left + kLabelInset;
        const float w = static_cast<float>(text->width);
        const float h = static_cast<float>(text->height);
        const float flipY = static_cast<float>(frameHeight_);
        // Screen points are y-up; the quad helper flips them back.
        Quad(text->texture,
             {Vector2{x, flipY - (y + h)}, Vector2{x, flipY - y}, Vector2{x + w, flipY - y}, Vector2{x + w, flipY - (y + h)}},
             UvBox(0.0f, 0.0f, 1.0f, 1.0f), color);
        y += h;
    }
    // Lifts the clip; otherwise later items would be cut to this box. The loop must not return
    // early past this.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
