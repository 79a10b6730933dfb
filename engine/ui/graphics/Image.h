#pragma once
// A sprite in its rectangle, or a plain coloured rectangle without one. A
// sprite whose picture is missing is drawn as a box labelled with its name.
// Filled images show only fillAmount of themselves (horizontal and vertical
// fills crop the rectangle from the fill origin; radial ones pass the amount
// to the renderer).
//
// Template fields: those of Graphic, "sprite" (a sprite path, or
// {"atlas": "Textures/Atlas/Common", "name": "icon_a"}), "type" ("Simple" |
// "Sliced" | "Tiled" | "Filled"), "fillMethod" ("Horizontal" | "Vertical" |
// "Radial90" | "Radial180" | "Radial360"), "fillOrigin", "fillAmount",
// "fillClockwise", "preserveAspect".
#include "engine/scene3d/assets/Sprite.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr value) { UiChanges::Assign(sprite_, std::move(value)); }
    Type type() const { return type_; }
    void SetType(Type value) { UiChanges::Assign(type_, value); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod value) { UiChanges::Assign(fillMethod_, value); }
    // 0: from the left or bottom; 1: from the right or top.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int value) { UiChanges::Assign(fillOrigin_, value); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { UiChanges::Assign(fillClockwise_, value); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { UiChanges::Assign(preserveAspect_, value); }

    // The sprite's size in pixels (nothing without a sprite).
    void SetNativeSize() override;
    void AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const override;
    void Deserialize(const ComponentFields& fields) override;

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
