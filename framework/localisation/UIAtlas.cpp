/*
 * Copies an engine atlas's name and sprites, and indexes them by name when first asked.
 */
#include "framework/localisation/UIAtlas.h"

engine::SpritePtr UIAtlas::GetSprite(std::string_view spriteName) {
    // An empty map is built again on each lookup; once it has entries, sprites added to the list
    // later are not found.
    if (!m_bInit || m_dictSprite.empty()) {
        for (const auto& sprite : lstSprite) {
            if (sprite) m_dictSprite.try_emplace(sprite->name, sprite);
        }
        m_bInit = true;
    }
    const auto it = m_dictSprite.find(std::string(spriteName));
    return it == m_dictSprite.end() ? nullptr : it->second;
}

std::shared_ptr<UIAtlas> UIAtlas::FromAtlas(const engine::SpriteAtlas& atlas) {
    auto loaded = std::make_shared<UIAtlas>();
    loaded->name = atlas.name;
    loaded->lstSprite = atlas.sprites;
    return loaded;
}
