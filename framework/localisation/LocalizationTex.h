#pragma once
// The scene-sprite counterpart of LocalizationImage: its object's sprite
// renderer shows the picture of the current language (nothing when the list
// has none for it), when it starts and on RefreshSprite. Template field:
// "textures" (see LanguageSprites).
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/assets/Sprite.h"
#include "engine/scene3d/render/SpriteRenderer.h"

class LocalizationTex : public engine::Component {
public:
    std::vector<engine::SpritePtr> textures;
    engine::Ref<engine::SpriteRenderer> sr;

    void RefreshSprite();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override;
};
