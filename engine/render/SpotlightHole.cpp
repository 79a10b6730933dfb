/*
 * Computes how strongly a screen point is darkened around a circular or rectangular hole.
 * CanvasToScreen::Of captures where the canvas lies, Read takes the hole's current measures from
 * the material, and Darkness combines both by mapping the screen point back into canvas units.
 */
#include "engine/render/SpotlightHole.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {
namespace {

// Half a pixel on either side of the edge is blended.
float EdgeCoverage(float pixelsOutside) { return std::clamp(pixelsOutside + 0.5f, 0.0f, 1.0f); }

}  // namespace

// Inverts the two axes by Cramer's rule. With origin (100, 50) and axes (2, 0) and (0, 2), the
// point (110, 70) gives d = (10, 20) and det = 4, hence (5, 10).
Vector2 CanvasToScreen::Unmap(Vector2 screenPoint) const {
    const float det = unitX.x * unitY.y - unitX.y * unitY.x;
    if (std::fabs(det) < 1e-12f) return {};
    const Vector2 d = screenPoint - origin;
    return {(d.x * unitY.y - d.y * unitY.x) / det, (unitX.x * d.y - unitX.y * d.x) / det};
}

// Projects three canvas points and takes differences as axes. Without a rect transform the
// identity map is returned.
CanvasToScreen CanvasToScreen::Of(const Canvas& canvas) {
    CanvasToScreen mapping;
    const RectTransform* rect = canvas.rectTransform();
    if (!rect) return mapping;
    const Camera* camera = canvas.eventCamera();
    const auto screen = [&](float x, float y) {
        return RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint(Vector3{x, y, 0.0f}));
    };
    mapping.origin = screen(0.0f, 0.0f);
    mapping.unitX = screen(1.0f, 0.0f) - mapping.origin;
    mapping.unitY = screen(0.0f, 1.0f) - mapping.origin;
    return mapping;
}

bool SpotlightHole::IsHoleShader(const Material* material) {
    return material && (material->shaderName() == kCircleShader || material->shaderName() == kRectShader);
}

std::optional<SpotlightHole::Measures> SpotlightHole::Read() const {
    if (!IsHoleShader(material.get())) return std::nullopt;
    Measures hole;
    const Vector4 centre = material->GetVector("_Center");
    hole.centre = {centre.x, centre.y};
    if (material->shaderName() == kCircleShader) {
        hole.shape = Shape::Circle;
        // A negative radius becomes 0, which Darkness treats as no hole.
        hole.radius = std::max(0.0f, material->GetFloat("_Slider"));
    } else {
        hole.shape = Shape::Rect;
        hole.halfSize = {std::max(0.0f, material->GetFloat("_SliderX")), std::max(0.0f, material->GetFloat("_SliderY"))};
    }
    return hole;
}

float SpotlightHole::Darkness(const Measures& hole, const CanvasToScreen& mapping, Vector2 screenPoint) {
    const float pixelsPerUnit = mapping.PixelsPerUnit();
    const Vector2 offset = mapping.Unmap(screenPoint) - hole.centre;
    if (hole.shape == Shape::Circle) {
        if (hole.radius <= 0.0f) return 1.0f;
        // With radius 50 and 2 pixels per unit, a distance of 50.1 is 0.2 pixels outside and gives
        // 0.7.
        return EdgeCoverage((offset.Magnitude() - hole.radius) * pixelsPerUnit);
    }
    if (hole.halfSize.x <= 0.0f || hole.halfSize.y <= 0.0f) return 1.0f;
    // The larger axis distance decides; it is negative only when the point is inside on both axes.
    const float outside = std::max(std::fabs(offset.x) - hole.halfSize.x, std::fabs(offset.y) - hole.halfSize.y);
    return EdgeCoverage(outside * pixelsPerUnit);
}

}  // namespace engine
