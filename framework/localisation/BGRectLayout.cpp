/*
 * Adjusts a background once, on waking, if the screen's height divided by its width reaches
 * TallRatio. Awake takes one route: scaling a centred rectangle, changing the fitter's ratio, or
 * widening a stretched rectangle.
 */
#include "framework/localisation/BGRectLayout.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/io/Screen.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/layer/CanvasAdapt.h"

bool BGRectLayout::IsTallScreen() {
    const int width = engine::Screen::Width();
    if (width <= 0) return false;
    return static_cast<float>(engine::Screen::Height()) / static_cast<float>(width) >= TallRatio;
}

void BGRectLayout::Deserialize(const engine::ComponentFields& fields) {
    Scale = fields.GetBool("Scale", Scale);
    IgnoreTop = fields.GetBool("IgnoreTop", IgnoreTop);
    IgnoreBottom = fields.GetBool("IgnoreBottom", IgnoreBottom);
}

void BGRectLayout::Awake() {
    if (!IsTallScreen()) return;
    auto* rect = GetComponent<engine::RectTransform>();
    if (Scale) {
        if (rect && rect->anchorMax().x == 0.5f) rect->SetLocalScale({CentredScale, CentredScale, CentredScale});
        return;
    }
    if (auto* fitter = GetComponent<engine::AspectRatioFitter>()) {
        fitter->SetAspectRatio(TallAspectRatio);
        return;
    }
    if (!rect || rect->anchorMax().x != 1.0f) return;
    const float height = CanvasAdapt::GetStateBarHeight();
    // The signs are the reverse of CanvasAdapt::InitCanvas: a height of 40 pushes the top edge 40
    // up and the bottom edge 40 down, which cancels that inset on a parent.
    if (!IgnoreTop) rect->SetOffsetMax({0.0f, height});
    if (!IgnoreBottom) rect->SetOffsetMin({0.0f, -height});
}
