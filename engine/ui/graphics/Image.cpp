/*
 * Turns a sprite, or a plain rectangle when there is none, into one draw item per AppendDraw call.
 * The setters and Deserialize only fill the fields; AppendDraw reads them later, and it crops the
 * quad for horizontal and vertical fills before the item is made. Every route to the fill amount
 * in this code passes through SetFillAmount, so the crop can rely on a value from 0 to 1.
 */
#include "engine/ui/graphics/Image.h"

#include <algorithm>

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/assets/AssetLibrary.h"
#include "engine/ui/UiChanges.h"

namespace engine {

void Image::SetFillAmount(float value) { UiChanges::Assign(fillAmount_, std::clamp(value, 0.0f, 1.0f)); }

// The anchors are brought together first, because a size delta is the full size only when both
// anchors coincide; with stretched anchors it would be added to the parent's span.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->size());
}

void Image::AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const {
    std::array<Vector2, 4> shown = corners;
    // Radial fills keep the full quad here, since their shape can't be expressed by moving two
    // corners.
    if (type_ == Type::Filled && (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical)) {
        // Corners: bottom-left, top-left, top-right, bottom-right.
        const float t = fillAmount_;
        if (fillMethod_ == FillMethod::Horizontal) {
            // The two corners on the origin's side stay put and the opposite two slide towards
            // them. With origin 0, amount 0.25 and a width of 100, the right edge lands 25 from
            // the left one. Interpolating between corners also keeps the crop right for a rotated
            // quad. An origin other than 0 counts as right or top.
            if (fillOrigin_ == 0) {
                shown[2] = Vector2::Lerp(corners[1], corners[2], t);
                shown[3] = Vector2::Lerp(corners[0], corners[3], t);
            } else {
                shown[1] = Vector2::Lerp(corners[2], corners[1], t);
                shown[0] = Vector2::Lerp(corners[3], corners[0], t);
            }
        } else if (fillOrigin_ == 0) {
            shown[1] = Vector2::Lerp(corners[0], corners[1], t);
            shown[2] = Vector2::Lerp(corners[3], corners[2], t);
        } else {
            shown[0] = Vector2::Lerp(corners[1], corners[0], t);
            shown[3] = Vector2::Lerp(corners[2], corners[3], t);
        }
    }
    DrawItem item = MakeItem(sprite_ ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect, shown, groupAlpha);
    if (sprite_) {
        item.picture = sprite_->name;
        item.placeholder = sprite_->IsPlaceholder();
        item.label = sprite_->name;
    }
    // Horizontal and vertical fills carry the amount too, although their quad is already cropped.
    if (type_ == Type::Filled) {
        item.fillAmount = fillAmount_;
        item.fillMethod = static_cast<int>(fillMethod_);
    }
    list.items.push_back(std::move(item));
}

void Image::Deserialize(const ComponentFields& fields) {
    Graphic::Deserialize(fields);
    // A missing "sprite", or one of another shape, leaves the current sprite alone, and so does a
    // missing Application, as there is no library to load from. An empty path clears the sprite.
    if (const nlohmann::json* raw = fields.Raw("sprite"); raw) {
        Application* app = Application::TryCurrent();
        if (raw->is_string() && app) {
            const std::string path = raw->get<std::string>();
            sprite_ = path.empty() ? nullptr : AssetLibrary::For(*app).LoadSpriteOrPlaceholder(path);
        } else if (raw->is_object() && app && raw->contains("atlas") && raw->contains("name") &&
                   (*raw)["atlas"].is_string() && (*raw)["name"].is_string()) {
            const std::string spriteName = (*raw)["name"].get<std::string>();
            SpriteAtlasPtr atlas = AssetLibrary::For(*app).LoadAtlas((*raw)["atlas"].get<std::string>());
            sprite_ = atlas ? atlas->GetSprite(spriteName) : nullptr;
            // A missing atlas and a name the atlas lacks both end in a placeholder, so the image
            // still draws a box with that name.
            if (!sprite_) sprite_ = Sprite::Placeholder(spriteName);
        }
    }
    // An empty or unknown name matches none of the comparisons and keeps the current value.
    const std::string typeName = fields.GetString("type", "");
    if (typeName == "Simple") type_ = Type::Simple;
    if (typeName == "Sliced") type_ = Type::Sliced;
    if (typeName == "Tiled") type_ = Type::Tiled;
    if (typeName == "Filled") type_ = Type::Filled;
    const std::string method = fields.GetString("fillMethod", "");
    if (method == "Horizontal") fillMethod_ = FillMethod::Horizontal;
    if (method == "Vertical") fillMethod_ = FillMethod::Vertical;
    if (method == "Radial90") fillMethod_ = FillMethod::Radial90;
    if (method == "Radial180") fillMethod_ = FillMethod::Radial180;
    if (method == "Radial360") fillMethod_ = FillMethod::Radial360;
    fillOrigin_ = fields.GetInt("fillOrigin", fillOrigin_);
    // Goes through the setter for its clamping: 1.5 in a template becomes 1.
    SetFillAmount(fields.GetFloat("fillAmount", fillAmount_));
    fillClockwise_ = fields.GetBool("fillClockwise", fillClockwise_);
    preserveAspect_ = fields.GetBool("preserveAspect", preserveAspect_);
}

}  // namespace engine
