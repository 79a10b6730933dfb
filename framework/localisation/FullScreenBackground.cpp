#include "framework/localisation/FullScreenBackground.h"

void FullScreenBackground::Awake() {
    RectTrans = GetComponent<engine::RectTransform>();
    Fit();
}

void FullScreenBackground::Start() { Fit(); }

void FullScreenBackground::Fit() {
    if (!RectTrans) return;
    RectTrans->SetOffsetMax({0.0f, Overhang});
    RectTrans->SetOffsetMin({0.0f, -Overhang});
    RectTrans->SetLocalScale({CoverScale, CoverScale, CoverScale});
}
