#pragma once
// Blows a background up to cover the screen and 66 pixels past its top and
// bottom, when it wakes and again when it starts (a layout in between may
// have moved it).
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/rect/RectTransform.h"

class FullScreenBackground : public engine::Component {
public:
    static constexpr float Overhang = 66.0f;
    static constexpr float CoverScale = 3.3333333f;

    engine::Ref<engine::RectTransform> RectTrans;

protected:
    void Awake() override;
    void Start() override;

private:
    void Fit();
};
