#pragma once
// One thing the window draws, with everything needed to draw it resolved:
// the picture's file, its texture coordinates, the text's font settings.
// Made from the UI draw list and from the 3D places, so that building what to
// draw needs no SDL and drawing needs no component.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/SpotlightHole.h"
#include "engine/scene3d/assets/Sprite.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/text/TextMeasurer.h"

namespace engine {

struct PaintItem {
    enum class Kind { Fill, Picture, Text, Placeholder };
    Kind kind = Kind::Fill;
    std::string objectName;
    // Screen pixels, origin bottom-left, y up: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners{};
    Color color = Color::White();

    // Pictures: the file and the texture coordinates at each corner (origin top-left of the picture).
    std::filesystem::path pictureFile;
    std::array<Vector2, 4> uv{Vector2{0.0f, 1.0f}, Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, Vector2{1.0f, 1.0f}};
    // Fills drawn by one of the spotlight shaders: darkened outside the hole only.
    std::optional<SpotlightHole> hole;
    // What a placeholder shows (also a picture's fallback when its file cannot be read).
    std::string label;

    // Texts: the lines as laid out by the UI, in canvas units scaled by pixelsPerUnit.
    std::vector<std::string> lines;
    int fontSize = 14;
    FontStyle style = FontStyle::Normal;
    bool underline = false;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float pixelsPerUnit = 1.0f;
};

class Resources;

// Makes item a picture of the file under the resource root, or a placeholder
// showing label when there is no picture, or showing the picture's path when
// its file is not there.
void ResolvePicture(PaintItem& item, const std::string& picture, const std::string& label, const Resources& resources);
// A sprite's path, with its name when the path is its atlas's.
std::string SpriteLabel(const Sprite& sprite);
// Texture coordinates of the corners for u0..u1 and v0..v1 (v counted from the top).
std::array<Vector2, 4> UvBox(float u0, float v0, float u1, float v1);

}  // namespace engine
