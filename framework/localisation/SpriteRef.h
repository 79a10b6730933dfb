#pragma once
// A marker the editor leaves on images to remember which sprite they show;
// it has no part in play and removes itself when it wakes.
// Template fields: "sprite_name", "image" (a reference).
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"

class SpriteRef : public engine::Component {
public:
    std::string sprite_name;
    engine::Ref<engine::Image> image;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
};
