#pragma once
// Shows on its object's UI image the picture of the current language, at the
// picture's native size, when it starts and on RefreshSprite. A language with
// no picture of its own in the list (empty entry, or a list too short)
// disables the image; showing a picture later does not enable it again.
// Template field: "textures" (see LanguageSprites).
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/assets/Sprite.h"
#include "engine/ui/graphics/Image.h"

class LocalizationImage : public engine::Component {
public:
    std::vector<engine::SpritePtr> textures;
    engine::Ref<engine::Image> sr;

    // Applies the current language again (after a language change).
    void RefreshSprite();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override;
};
