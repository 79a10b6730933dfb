/*
 * Looks the rectangle up once on waking and sets fixed offsets and scale, not relative ones, so
 * fitting twice does not add up.
 */
#include "framework/localisation/FullScreenBackground.h"

void FullScreenBackground::Awake() {
    RectTrans = GetComponent<engine::RectTransform>();
    Fit();
}

void FullScreenBackground::Start() { Fit(); }

void FullScreenBackground::Fit() {
    engine::RectTransform* rect = RectTrans.Get();
    if (!rect) return;
    rect->SetOffsetMax({0.0f, Overhang});
    rect->SetOffsetMin({0.0f, -Overhang});
    rect->SetLocalScale({CoverScale, CoverScale, CoverScale});
}
