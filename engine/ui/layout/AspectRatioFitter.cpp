/*
 * Resizes its own rectangle to hold a width-to-height ratio, driven by its own size or by the
 * parent's. The setters and OnEnable apply the ratio at once, while registration with the
 * UiRuntime has it applied again in layout passes. Each write is skipped when the rectangle
 * already fits, so repeated passes settle.
 */
#include "engine/ui/layout/AspectRatioFitter.h"

#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"

namespace engine {

void AspectRatioFitter::SetAspectMode(AspectMode value) {
    UiChanges::Assign(mode_, value);
    ApplyControlledLayout();
}

void AspectRatioFitter::SetAspectRatio(float value) {
    UiChanges::Assign(ratio_, value);
    ApplyControlledLayout();
}

void AspectRatioFitter::ApplyControlledLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    // The ratio is a divisor below, so zero and negative values do nothing. The enabled check
    // matters because the setters call this directly, even on a disabled component.
    if (!rt || ratio_ <= 0.0f || !isActiveAndEnabled()) return;
    const Rect r = rt->rect();
    switch (mode_) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight: {
            // A width of 300 at ratio 1.5 gives a height of 200.
            const float height = r.width / ratio_;
            if (std::fabs(height - r.height) > 0.001f) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
            return;
        }
        case AspectMode::HeightControlsWidth: {
            const float width = r.height * ratio_;
            if (std::fabs(width - r.width) > 0.001f) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const Rect p = rt->parentRect();
            // An empty parent gives no proportions to compare and would divide by zero.
            if (p.width <= 0.0f || p.height <= 0.0f) return;
            Vector2 size{p.width, p.width / ratio_};
            const bool parentWider = p.width / p.height > ratio_;
            // Starts from the parent's full width and switches to its full height where the mode
            // needs it. For a 200 by 100 parent and ratio 1, FitInParent takes 100 by 100 and
            // EnvelopeParent keeps 200 by 200.
            if ((mode_ == AspectMode::FitInParent) == parentWider) size = {p.height * ratio_, p.height};
            // With the anchors stretched over the parent, the size delta is the difference from
            // the parent's size: fitting 100 by 100 into 200 by 100 gives (-100, 0).
            const Vector2 delta = size - p.size();
            if (!(rt->anchorMin() == Vector2{0, 0})) rt->SetAnchorMin({0, 0});
            if (!(rt->anchorMax() == Vector2{1, 1})) rt->SetAnchorMax({1, 1});
            if (!(rt->anchoredPosition() == Vector2{})) rt->SetAnchoredPosition({});
            if ((rt->sizeDelta() - delta).SqrMagnitude() > 1e-6f) rt->SetSizeDelta(delta);
            return;
        }
    }
}

void AspectRatioFitter::OnEnable() {
    if (Application* app = Application::TryCurrent()) UiRuntime::For(*app).RegisterLayoutController(this);
    UiChanges::Mark();
    ApplyControlledLayout();
}

void AspectRatioFitter::OnDisable() {
    // The runtime was given a raw pointer to this object, so it is withdrawn here; with no runtime
    // left there is nothing to withdraw from.
    if (UiRuntime* runtime = UiRuntime::TryCurrent()) runtime->UnregisterLayoutController(this);
    UiChanges::Mark();
}

// Writes the fields without applying them; the new ratio takes effect at the next
// ApplyControlledLayout.
void AspectRatioFitter::Deserialize(const ComponentFields& fields) {
    const std::string mode = fields.GetString("aspectMode", "");
    if (mode == "None") mode_ = AspectMode::None;
    if (mode == "WidthControlsHeight") mode_ = AspectMode::WidthControlsHeight;
    if (mode == "HeightControlsWidth") mode_ = AspectMode::HeightControlsWidth;
    if (mode == "FitInParent") mode_ = AspectMode::FitInParent;
    if (mode == "EnvelopeParent") mode_ = AspectMode::EnvelopeParent;
    ratio_ = fields.GetFloat("aspectRatio", ratio_);
}

}  // namespace engine
