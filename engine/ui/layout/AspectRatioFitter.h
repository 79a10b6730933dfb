#pragma once
// Keeps a rectangle at a width-to-height ratio: height follows width, width
// follows height, or the rectangle fits inside (or covers) its parent.
// Applied at once when changed and again in every layout pass.
// Template fields: "aspectMode" ("None" | "WidthControlsHeight" |
// "HeightControlsWidth" | "FitInParent" | "EnvelopeParent"), "aspectRatio".
#include "engine/core/object/GameObject.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class AspectRatioFitter : public Component, public LayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode() const { return mode_; }
    void SetAspectMode(AspectMode value);
    float aspectRatio() const { return ratio_; }
    void SetAspectRatio(float value);

    void ApplyControlledLayout() override;
    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
};

}  // namespace engine
