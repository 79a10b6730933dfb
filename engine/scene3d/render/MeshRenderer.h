#pragma once
// Draws its object's model with one or more materials; hidden while
// disabled. The first material is the one "material()" gives; tinting sets a
// colour property on it ("_TintColor" by default, whose alpha fades the model).
// Template fields: "shader" (name), "color" and "tintColor", "mainTexture"
// (a texture path), "model" (the model's name, drawn as a placeholder).
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/assets/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(const MeshRenderer& other);

    // The first material (made when there is none).
    const MaterialPtr& material();
    void SetMaterial(MaterialPtr value);
    const std::vector<MaterialPtr>& materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> value) { materials_ = std::move(value); }

    Color tintColor(std::string_view property = "_TintColor");
    void SetTintColor(Color color, std::string_view property = "_TintColor");
    const std::string& model() const { return model_; }
    void SetModel(std::string value) { model_ = std::move(value); }
    // Drawn this frame: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

    void Deserialize(const ComponentFields& fields) override;

private:
    std::vector<MaterialPtr> materials_;
    std::string model_;
};

// The deformable variant used by the characters; drawn like a mesh here.
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
