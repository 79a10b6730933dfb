#pragma once
// A named list of sprites loaded as one resource.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene3d/assets/Sprite.h"

namespace engine {

struct SpriteAtlas {
    std::string name;
    std::vector<SpritePtr> sprites;

    // The first sprite of that name, or null.
    SpritePtr GetSprite(std::string_view spriteName) const {
        for (const auto& sprite : sprites) {
            if (sprite && sprite->name == spriteName) return sprite;
        }
        return nullptr;
    }
};

using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

}  // namespace engine
