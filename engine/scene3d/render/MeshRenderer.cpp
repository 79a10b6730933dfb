/*
 * Keeps a renderer's material list and fills it from template fields. Tinting and loading both
 * reach the first material through material(), which creates it on demand, so neither has to
 * handle an empty list.
 */
#include "engine/scene3d/render/MeshRenderer.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/assets/AssetLibrary.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;

// Each copy draws with its own materials, so tinting one character leaves its template and siblings alone.
MeshRenderer::MeshRenderer(const MeshRenderer& other) : Component(other), model_(other.model_) {
    // Empty slots are copied as empty, so each material keeps its index.
    for (const auto& m : other.materials_) materials_.push_back(m ? std::make_shared<Material>(*m) : nullptr);
}

// Covers both an empty list and a null first slot. The reference points into materials_, so
// replacing or growing that list invalidates it.
const MaterialPtr& MeshRenderer::material() {
    if (materials_.empty() || !materials_.front()) {
        if (materials_.empty()) materials_.push_back(nullptr);
        materials_.front() = Material::Create("Default");
    }
    return materials_.front();
}

void MeshRenderer::SetMaterial(MaterialPtr value) {
    if (materials_.empty()) {
        materials_.push_back(std::move(value));
    } else {
        materials_.front() = std::move(value);
    }
}

// Even this read can create the default material, which is why it isn't const.
Color MeshRenderer::tintColor(std::string_view property) { return material()->GetColor(property); }

void MeshRenderer::SetTintColor(Color color, std::string_view property) { material()->SetColor(property, color); }

void MeshRenderer::Deserialize(const ComponentFields& fields) {
    model_ = fields.GetString("model", model_);
    const MaterialPtr& m = material();
    // The current shader name is the fallback, so a template without the field changes nothing.
    m->SetShaderName(fields.GetString("shader", m->shaderName()));
    if (fields.Has("color")) m->SetColor("_Color", fields.GetColor("color"));
    if (fields.Has("tintColor")) m->SetColor("_TintColor", fields.GetColor("tintColor"));
    if (fields.Has("mainTexture")) {
        // Textures come from the application's asset library; with no current application the
        // material keeps the texture it had.
        if (Application* app = Application::TryCurrent()) {
            m->SetMainTexture(AssetLibrary::For(*app).LoadTextureOrPlaceholder(fields.GetString("mainTexture")));
        }
    }
}

}  // namespace engine
