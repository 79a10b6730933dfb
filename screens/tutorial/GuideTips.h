#pragma once
// A tip element of the tutorial: a text, a toggle and an arrow image.
//
// Template fields (references): "tips", "toggle", "arrow".
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIElement.h"

class GuideTips : public UIElement {
public:
    engine::Ref<engine::Text> tips;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> arrow;

    std::string ComponentName() const override { return "GuideTips"; }
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnBeforeDestroy() override { arrow = nullptr; }
};
