#pragma once
// Sizes a rectangle to what it holds (a layout group's children, a text, an
// image's sprite) along the axes it fits; runs in the layout pass.
#include "engine/core/object/GameObject.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class ContentSizeFitter : public Component, public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode value) { UiChanges::Assign(horizontal_, value); }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode value) { UiChanges::Assign(vertical_, value); }

    void ApplyControlledLayout() override;
    // Template fields: "horizontalFit", "verticalFit" ("Unconstrained" | "MinSize" | "PreferredSize").
    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
