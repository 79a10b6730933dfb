#pragma once
// How many screen pixels one canvas unit covers. With ScaleWithScreenSize the
// canvas keeps the reference resolution's proportions: the scale blends, in
// logarithmic space, the width ratio (match 0) and the height ratio (match 1);
// the game's canvas is 750 units wide (reference 750 x 1334, match 0).
// Template fields: "uiScaleMode" ("ConstantPixelSize" | "ScaleWithScreenSize"),
// "referenceResolution", "matchWidthOrHeight", "scaleFactor".
#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UiChanges.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode value) { UiChanges::Assign(mode_, value); }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 value) { UiChanges::Assign(referenceResolution_, value); }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float value);
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value) { UiChanges::Assign(scaleFactor_, value); }

    // Screen pixels per canvas unit for a screen of that size (never 0).
    float ScaleFor(Vector2 screenSize) const;

    void Deserialize(const ComponentFields& fields) override;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{750.0f, 1334.0f};
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
