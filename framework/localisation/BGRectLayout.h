#pragma once
// Fits a background to a tall screen (height / width of at least 1.7786666,
// 1334 x 750 included) when it wakes: with Scale, a centred background grows
// to 1.3; otherwise an aspect-ratio fitter takes the ratio 2.165333, or a
// stretched rectangle reaches under the status bar at the top and bottom.
// Template fields: "Scale", "IgnoreTop", "IgnoreBottom".
#include "engine/core/object/GameObject.h"

class BGRectLayout : public engine::Component {
public:
    static constexpr float TallRatio = 1.7786666f;
    static constexpr float CentredScale = 1.3f;
    static constexpr float TallAspectRatio = 2.165333f;

    bool Scale = false;
    bool IgnoreTop = false;
    bool IgnoreBottom = false;

    // Screen height over width at least TallRatio.
    static bool IsTallScreen();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
};
