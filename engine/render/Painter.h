#pragma once
// Draws paint items with an SDL renderer into a frame of the screen's size:
// filled and textured quads (any rotation, tinted and alpha-blended), text
// lines placed by the text's alignment, and placeholders: a grey box with a
// darker edge and its label. A fill made by a spotlight shader is drawn
// with its hole cut out (see SpotlightHole); its picture is made again only
// when the hole, the colour or the place changed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PaintItem.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextTextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontLibrary;

class Painter {
public:
    // The fill of a placeholder before its item's colour is multiplied in.
    static constexpr Color kPlaceholderFill{0.55f, 0.55f, 0.55f, 1.0f};
    static constexpr Color kPlaceholderEdge{0.3f, 0.3f, 0.3f, 1.0f};
    static constexpr Color kPlaceholderText{0.95f, 0.95f, 0.95f, 1.0f};

    // fonts may be null: texts are then not drawn and placeholders show no label.
    Painter(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The frame's height in pixels, so screen points (y up) land on rows (y down).
    void BeginFrame(int frameWidth, int frameHeight);
    void Paint(const PaintItem& item);
    void EndFrame();

private:
    void Quad(SDL_Texture* texture, const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uv, Color color);
    void Fill(const PaintItem& item);
    void Holed(const PaintItem& item, const SpotlightHole::Measures& measures);
    void Picture(const PaintItem& item);
    void Text(const PaintItem& item);
    void Placeholder(const PaintItem& item);
    void Label(const std::string& label, const std::array<Vector2, 4>& corners, Color color);

    SDL_Renderer* renderer_;
    std::shared_ptr<FontLibrary> fonts_;
    PictureCache pictures_;
    TextTextureCache texts_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    // The darkening with its hole, per spotlight material, kept while it stays the same.
    struct HolePicture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        SpotlightHole::Measures measures;
        CanvasToScreen mapping;
        std::array<Vector2, 4> corners{};
        Color color;
        bool used = false;
    };
    std::map<const Material*, HolePicture> holes_;
    std::vector<std::uint8_t> holePixels_;
};

}  // namespace engine
