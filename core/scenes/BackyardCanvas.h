#pragma once
// The backyard's holder: the cutting tip, the merchant, the door and wood
// rectangles, the wood pile's collider and object, and the place music, asked
// for bgmWaitTime seconds after each enable once the last tutorial is done.
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"

class BackyardCanvas : public engine::Component {
public:
    static BackyardCanvas* Instance() { return instance_.Get(); }

    engine::Ref<engine::Image> cutWoodTips;
    engine::Ref<engine::Transform> Businessman;
    engine::Ref<engine::RectTransform> backyardDoor;
    engine::Ref<engine::RectTransform> woodUI;
    engine::Ref<engine::BoxCollider> woodBC;
    engine::Ref<engine::GameObject> mucai;
    float bgmWaitTime = 30.0f;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static inline engine::Ref<BackyardCanvas> instance_;
};
