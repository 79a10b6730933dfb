/*
 * Resizes its rectangle to its preferred size, one axis at a time, whenever the layout pass calls
 * it. OnEnable and OnDisable join and leave that pass through the UiRuntime, and both mark the UI
 * as changed.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::ApplyControlledLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    // Width comes before height on purpose: a height that depends on the width, such as that of
    // wrapped text, is then measured at the new width. An Unconstrained axis is left alone.
    if (horizontal_ != FitMode::Unconstrained) {
        const float width = LayoutUtility::PreferredSize(*rt, RectTransform::Axis::Horizontal);
        // The tolerance stops rounding differences from causing a new write in each pass.
        if (std::fabs(width - rt->rect().width) > 0.001f) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    }
    if (vertical_ != FitMode::Unconstrained) {
        const float height = LayoutUtility::PreferredSize(*rt, RectTransform::Axis::Vertical);
        if (std::fabs(height - rt->rect().height) > 0.001f) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    }
}

void ContentSizeFitter::OnEnable() {
    if (Application* app = Application::TryCurrent()) UiRuntime::For(*app).RegisterLayoutController(this);
    UiChanges::Mark();
}

void ContentSizeFitter::OnDisable() {
    if (UiRuntime* runtime = UiRuntime::TryCurrent()) runtime->UnregisterLayoutController(this);
    UiChanges::Mark();
}

void ContentSizeFitter::Deserialize(const ComponentFields& fields) {
    // A missing or unknown name gives back the fallback, which is the axis's current mode, so a
    // partial template changes only what it names.
    auto read = [&](const char* key, FitMode fallback) {
        const std::string value = fields.GetString(key, "");
        if (value == "Unconstrained") return FitMode::Unconstrained;
        if (value == "MinSize") return FitMode::MinSize;
        if (value == "PreferredSize") return FitMode::PreferredSize;
        return fallback;
    };
    horizontal_ = read("horizontalFit", horizontal_);
    vertical_ = read("verticalFit", vertical_);
}

}  // namespace engine
