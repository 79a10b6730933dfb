/*
 * Draws a texture, or a plain rectangle without one, as a single item over the uncropped corners.
 * Deserialize loads the texture through the asset library, and SetNativeSize derives the
 * rectangle's size from the texture and the UV rectangle.
 */
#include "engine/ui/graphics/RawImage.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/assets/AssetLibrary.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(texture_->width) * uvRect_.width,
                      static_cast<float>(texture_->height) * uvRect_.height});
}

void RawImage::AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const {
    DrawItem item = MakeItem(texture_ ? DrawItem::Kind::Texture : DrawItem::Kind::Rect, corners, groupAlpha);
    if (texture_) {
        item.picture = texture_->path;
        item.label = texture_->name;
        item.placeholder = texture_->IsPlaceholder();
    }
    list.items.push_back(std::move(item));
}

void RawImage::Deserialize(const ComponentFields& fields) {
    Graphic::Deserialize(fields);
    if (fields.Has("texture")) {
        const std::string path = fields.GetString("texture");
        Application* app = Application::TryCurrent();
        // Once the key is present the old texture is replaced in any case: an empty path or a
        // missing Application leaves none.
        texture_ = (app && !path.empty()) ? AssetLibrary::For(*app).LoadTextureOrPlaceholder(path) : nullptr;
    }
    if (fields.Has("uvRect")) {
        const Vector4 uv = fields.GetVector4("uvRect", {0, 0, 1, 1});
        uvRect_ = {uv.x, uv.y, uv.z, uv.w};
    }
}

}  // namespace engine
