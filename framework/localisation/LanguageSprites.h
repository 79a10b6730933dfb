#pragma once
// A list of sprites indexed by language (0 English, 1 simplified Chinese,
// 2 traditional Chinese), as the localised pictures carry it. In a template
// each entry is a sprite path, {"atlas": path, "name": sprite}, or null / ""
// for no picture in that language.
#include <string_view>
#include <vector>

#include "engine/scene3d/assets/Sprite.h"

namespace engine {
class ComponentFields;
}

struct LanguageSprites {
    // The entry used for a language: its own for 0 to 2, entry 0 for any other.
    static int IndexFor(int language);
    static bool HasOwnEntry(int language) { return language >= 0 && language <= 2; }
    // Null for an empty entry and for an index past the end of the list.
    static engine::SpritePtr At(const std::vector<engine::SpritePtr>& sprites, int index);
    static std::vector<engine::SpritePtr> Read(const engine::ComponentFields& fields, std::string_view name);
};
