/*
 * Fills a sprite renderer from template fields, where an absent field keeps the present value.
 */
#include "engine/scene3d/render/SpriteRenderer.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/assets/AssetLibrary.h"

namespace engine {

void SpriteRenderer::Deserialize(const ComponentFields& fields) {
    if (fields.Has("sprite")) {
        const std::string path = fields.GetString("sprite");
        Application* app = Application::TryCurrent();
        // A "sprite" field that is present but empty clears the sprite, as does loading with no
        // current application.
        sprite_ = (app && !path.empty()) ? AssetLibrary::For(*app).LoadSpriteOrPlaceholder(path) : nullptr;
    }
    color_ = fields.GetColor("color", color_);
    flipX_ = fields.GetBool("flipX", flipX_);
    flipY_ = fields.GetBool("flipY", flipY_);
}

}  // namespace engine
