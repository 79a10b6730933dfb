#pragma once
// The front yard's holder: the visitor's arrival timeline and the door, and
// the place music, asked for bgmWaitTime seconds after each enable once the
// last tutorial is done and no visitor waits.
// Template fields: "KRAnim" (TimelinePlayer), "frontDoor" (BoxCollider).
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/physics/BoxCollider.h"

class FrontEvent : public engine::Component {
public:
    static FrontEvent* Instance() { return instance_.Get(); }

    engine::Ref<engine::TimelinePlayer> KRAnim;
    engine::Ref<engine::BoxCollider> frontDoor;
    float bgmWaitTime = 30.0f;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static inline engine::Ref<FrontEvent> instance_;
};
