#pragma once
// A picture by name with its size in pixels. The picture file itself may be
// absent on this machine: the sprite is then drawn as a labelled placeholder
// of its described size.
#include <memory>
#include <string>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"

namespace engine {

struct Sprite {
    std::string name;
    // Resource path it was loaded from (or the atlas it belongs to).
    std::string path;
    float width = 100.0f;
    float height = 100.0f;
    Vector2 pivot{0.5f, 0.5f};
    // Left, bottom, right, top border in pixels (sliced images).
    Vector4 border;
    float pixelsPerUnit = 100.0f;
    // The picture file, relative to the resource root; empty when there is none.
    std::string picture;

    Vector2 size() const { return {width, height}; }
    bool IsPlaceholder() const { return picture.empty(); }

    // A sprite with no picture, drawn as a box labelled with its name.
    static std::shared_ptr<Sprite> Placeholder(std::string name, float w = 100.0f, float h = 100.0f) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(name);
        sprite->width = w;
        sprite->height = h;
        return sprite;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
