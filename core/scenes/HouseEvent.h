#pragma once
// The house's holder: the mate's special object (whose rug "Cylinder001"
// becomes tappable as FemaleTarrowRug when the holder wakes) and the
// renderer that shows the carving's progress.
// Template fields: "FemaleTarrowSpecial" (object), "mxMaterial" (MeshRenderer).
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/render/MeshRenderer.h"

class HouseEvent : public engine::Component {
public:
    static HouseEvent* Instance() { return instance_.Get(); }

    engine::Ref<engine::GameObject> FemaleTarrowSpecial;
    engine::Ref<engine::MeshRenderer> mxMaterial;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;

private:
    static inline engine::Ref<HouseEvent> instance_;
};
