/*
 * Turns a screen size into one positive scale, starting from the fixed factor and replacing it by
 * a blend of the two screen ratios when that mode has usable sizes.
 */
#include "engine/ui/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float value) { UiChanges::Assign(match_, std::clamp(value, 0.0f, 1.0f)); }

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    float scale = scaleFactor_;
    if (mode_ == ScaleMode::ScaleWithScreenSize && referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f &&
        screenSize.x > 0.0f && screenSize.y > 0.0f) {
        const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
        const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
        // For reference 750 x 1334 and screen 1500 x 1334 the logs are 1 and 0: match 0 gives 2,
        // match 1 gives 1, match 0.5 gives about 1.41.
        scale = std::exp2(logWidth + (logHeight - logWidth) * match_);
    }
    // A zero, negative or non-finite factor falls back to 1, so callers can divide by the result.
    return (scale > 0.0f && std::isfinite(scale)) ? scale : 1.0f;
}

void CanvasScaler::Deserialize(const ComponentFields& fields) {
    const std::string mode = fields.GetString("uiScaleMode", "");
    // An absent or unknown mode name leaves the current mode.
    if (mode == "ConstantPixelSize") mode_ = ScaleMode::ConstantPixelSize;
    if (mode == "ScaleWithScreenSize") mode_ = ScaleMode::ScaleWithScreenSize;
    referenceResolution_ = fields.GetVector2("referenceResolution", referenceResolution_);
    SetMatchWidthOrHeight(fields.GetFloat("matchWidthOrHeight", match_));
    scaleFactor_ = fields.GetFloat("scaleFactor", scaleFactor_);
}

}  // namespace engine
