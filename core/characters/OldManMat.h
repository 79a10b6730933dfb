#pragma once
// The old man's material by the look of the place he stands in: id 3 in a
// scene whose name holds "03" (dusk), 5 for "05" (night), else 0. The scene
// is his own, not whichever scene happens to be active when he wakes.
// Template fields: "materials": [{"id": 3, "shader": "...", "color": ...}],
// "renderers": [{"ref": ...}].
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/scene3d/assets/Material.h"
#include "engine/scene3d/render/MeshRenderer.h"

struct CharMat {
    int id = 0;
    engine::MaterialPtr mat;
};

class OldManMat : public engine::Component {
public:
    std::vector<CharMat> materials;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> renderers;

    // The material for a scene name (null when there is none).
    engine::MaterialPtr MaterialFor(const std::string& sceneName) const;

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void Awake() override;

private:
    const CharMat* Find(int id) const;
};
