#pragma once
// One loaded atlas: a named list of sprites, with a by-name map built on the
// first lookup. Where a name stands twice in the list, the first sprite wins.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene3d/assets/Sprite.h"
#include "engine/scene3d/assets/SpriteAtlas.h"

class UIAtlas {
public:
    std::string name;
    std::vector<engine::SpritePtr> lstSprite;
    std::unordered_map<std::string, engine::SpritePtr> m_dictSprite;
    bool m_bInit = false;

    // Null when the atlas has no sprite of that name.
    engine::SpritePtr GetSprite(std::string_view spriteName);

    static std::shared_ptr<UIAtlas> FromAtlas(const engine::SpriteAtlas& atlas);
};
