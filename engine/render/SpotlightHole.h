#pragma once
// The hole the tutorial's darkening image leaves open around its target.
// The image's material names the hole's shape by its shader and carries
// its measures in units of the root canvas:
//   "UI/Guide/CircleGuide": "_Center" (x, y) and "_Slider" (the radius);
//   "UI/Guide/RectGuide":   "_Center", "_SliderX" and "_SliderY" (half sizes).
// Everything outside the hole is darkened by the image's colour; inside it
// is clear, with an edge about a pixel soft. A radius (or half size) of 0
// leaves no hole at all.
//
// The material is read again at every frame, so a hole that shrinks onto
// its target moves without the draw list being rebuilt; only the canvas's
// placement on the screen is fixed when the paint item is made.
#include <optional>

#include "engine/core/math/Vector2.h"
#include "engine/scene3d/assets/Material.h"

namespace engine {

class Canvas;

// An affine map from canvas-local points to screen pixels (origin bottom-left, y up).
struct CanvasToScreen {
    Vector2 origin;
    Vector2 unitX{1.0f, 0.0f};
    Vector2 unitY{0.0f, 1.0f};

    Vector2 Map(Vector2 canvasPoint) const { return origin + unitX * canvasPoint.x + unitY * canvasPoint.y; }
    // The canvas point of a screen point; the origin for a degenerate map.
    Vector2 Unmap(Vector2 screenPoint) const;
    // Screen pixels per canvas unit (along the canvas's x axis).
    float PixelsPerUnit() const { return unitX.Magnitude(); }
    bool operator==(const CanvasToScreen&) const = default;

    // How canvas points of canvas land on the screen.
    static CanvasToScreen Of(const Canvas& canvas);
};

struct SpotlightHole {
    enum class Shape { Circle, Rect };

    static constexpr const char* kCircleShader = "UI/Guide/CircleGuide";
    static constexpr const char* kRectShader = "UI/Guide/RectGuide";

    // The material the hole is read from, and where its canvas lies.
    MaterialPtr material;
    CanvasToScreen mapping;

    // Whether a material's shader is one of the two hole shaders.
    static bool IsHoleShader(const Material* material);

    // The hole as it stands now, in canvas units.
    struct Measures {
        Shape shape = Shape::Circle;
        Vector2 centre;
        float radius = 0.0f;
        Vector2 halfSize;
        bool operator==(const Measures&) const = default;
    };
    // Null without a hole material.
    std::optional<Measures> Read() const;

    // How much of the darkening covers a screen point: 0 inside the hole, 1
    // outside, in between on the soft edge.
    static float Darkness(const Measures& hole, const CanvasToScreen& mapping, Vector2 screenPoint);
};

}  // namespace engine
