/*
 * Turns asset names into what drawing needs: a picture file or a placeholder, a readable label,
 * and texture corners in the item's corner order.
 */
#include "engine/render/PaintItem.h"

#include "engine/core/data/Resources.h"

namespace engine {

void ResolvePicture(PaintItem& item, const std::string& picture, const std::string& label, const Resources& resources) {
    item.label = label;
    if (picture.empty()) {
        item.kind = PaintItem::Kind::Placeholder;
        return;
    }
    if (auto file = resources.Locate(picture)) {
        item.kind = PaintItem::Kind::Picture;
        item.pictureFile = *file;
    } else {
        item.kind = PaintItem::Kind::Placeholder;
        item.label = picture;
    }
}

std::string SpriteLabel(const Sprite& sprite) {
    if (sprite.path.empty()) return sprite.name;
    // Path "ui/star" with name "star" stays "ui/star", while "ui/atlas" with "star" becomes
    // "ui/atlas/star".
    if (sprite.name.empty() || sprite.path.ends_with(sprite.name)) return sprite.path;
    return sprite.path + "/" + sprite.name;
}

std::array<Vector2, 4> UvBox(float u0, float v0, float u1, float v1) {
    return {Vector2{u0, v1}, Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}};
}

}  // namespace engine
