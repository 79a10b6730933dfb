/*
 * Reads materials tagged with ids from the template, chooses one by the name of the object's scene
 * and puts it on all listed renderers on waking. Deserialize has to come before Awake, which
 * relies on both lists it fills.
 */
#include "core/characters/OldManMat.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/core/scene/Scene.h"

void OldManMat::Deserialize(const engine::ComponentFields& fields) {
    materials.clear();
    if (const nlohmann::json* list = fields.Raw("materials"); list && list->is_array()) {
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object()) continue;
            CharMat mat;
            // An entry without an id counts as 0, the id that MaterialFor falls back on.
            mat.id = entry.value("id", 0);
            mat.mat = engine::Material::Create(entry.value("shader", std::string("Default")));
            // A list of fewer than three numbers sets no colour. The fourth is alpha and defaults
            // to 1, so [0.2, 0.3, 0.5] gets alpha 1.
            if (const auto colour = entry.find("color"); colour != entry.end() && colour->is_array() && colour->size() >= 3) {
                const float alpha = colour->size() >= 4 ? (*colour)[3].get<float>() : 1.0f;
                mat.mat->SetColor(engine::Color{(*colour)[0].get<float>(), (*colour)[1].get<float>(),
                                                (*colour)[2].get<float>(), alpha});
            }
            materials.push_back(std::move(mat));
        }
    }
    fields.ReadRefList("renderers", renderers);
}

// The first match wins when ids repeat. The pointer leads into the vector, so it must not be kept
// across a change to materials.
const CharMat* OldManMat::Find(int id) const {
    for (const CharMat& mat : materials) {
        if (mat.id == id) return &mat;
    }
    return nullptr;
}

engine::MaterialPtr OldManMat::MaterialFor(const std::string& sceneName) const {
    const CharMat* chosen = nullptr;
    if (sceneName.find("03") != std::string::npos) chosen = Find(3);
    // Also reached when the name holds "03" but no material 3 is listed; such a scene normally
    // ends up with id 0.
    if (!chosen && sceneName.find("05") != std::string::npos) chosen = Find(5);
    if (!chosen) chosen = Find(0);
    return chosen ? chosen->mat : nullptr;
}

void OldManMat::Awake() {
    // His own scene: the house may not be the active scene when he is made.
    const engine::Scene* scene = gameObject()->scene();
    const engine::MaterialPtr material = MaterialFor(scene ? scene->name() : std::string());
    if (!material) return;
    for (const auto& renderer : renderers) {
        if (engine::SkinnedMeshRenderer* skinned = renderer.Get()) skinned->SetMaterial(material);
    }
}

void OldManMat::VisitReferences(engine::ReferenceVisitor& visitor) { visitor(renderers); }
