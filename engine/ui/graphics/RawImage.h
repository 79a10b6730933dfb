#pragma once
// A whole texture in its rectangle (a labelled box when the picture is missing).
// Template fields: those of Graphic, "texture" (a texture path), "uvRect" ([x, y, w, h]).
#include "engine/core/math/Vector4.h"
#include "engine/scene3d/assets/Texture.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/Rect.h"

namespace engine {

class RawImage : public Graphic {
public:
    const TexturePtr& texture() const { return texture_; }
    void SetTexture(TexturePtr value) { UiChanges::Assign(texture_, std::move(value)); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect value) { UiChanges::Assign(uvRect_, value); }

    void SetNativeSize() override;
    void AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const override;
    void Deserialize(const ComponentFields& fields) override;

private:
    TexturePtr texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
