#pragma once
// A sprite drawn in a 3D place, with a colour. Template fields "sprite" (a
// sprite path; a placeholder when missing), "color", "flipX", "flipY".
#include "engine/core/math/Color.h"
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/assets/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr value) { sprite_ = std::move(value); }
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool value) { flipX_ = value; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool value) { flipY_ = value; }
    bool isVisible() const { return isActiveAndEnabled() && sprite_ != nullptr; }

    void Deserialize(const ComponentFields& fields) override;

private:
    SpritePtr sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
