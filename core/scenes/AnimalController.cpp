/*
 * Polls the touches each frame, casts a ray from the scene camera through each one and hands the
 * touch to the AnimalController on the object it hits, which need not be this instance. Without a
 * scenes manager or a camera the frame's touches are ignored.
 */
#include "core/scenes/AnimalController.h"

#include "core/scenes/NPCType.h"
#include "core/scenes/SceneTapGate.h"
#include "core/scenes/ScenesManager.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/input/Input.h"
#include "engine/scene3d/physics/Physics.h"
#include "framework/log/Log.h"

void AnimalController::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("animator", animator);
    // Without the key the list keeps its contents; catActions is not read from the data, as Awake
    // sets it.
    if (fields.Has("rabbitActions")) rabbitActions = fields.GetStringList("rabbitActions");
}

void AnimalController::Awake() { catActions = {"Relax1", "Relax2", "Relax3"}; }

void AnimalController::Update() {
    const int touches = engine::Input::touchCount();
    if (touches == 0) return;
    ScenesManager* scenes = ScenesManager::Existing();
    engine::Camera* camera = scenes ? scenes->GetSceneCamera(-1) : nullptr;
    if (!camera) return;
    for (int i = 0; i < touches; ++i) {
        // The same gates as every scene tap; checked per touch, since a touch
        // may start a fade or a mask.
        if (!SceneTapGate::Accepts(NPCType::Animal)) return;
        const engine::Touch touch = engine::Input::GetTouch(i);
        const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(touch.position));
        engine::GameObject* object = hit ? hit->gameObject() : nullptr;
        // A miss skips this touch only, whereas a closed gate above ends the loop for the frame.
        if (!object) continue;
        if (AnimalController* animal = object->GetComponent<AnimalController>()) animal->OnTouch();
    }
}

void AnimalController::OnTouch() {
    if (engine::Animator* animated = animator.Get()) animated->SetTrigger("Click");
    Log::I("Animal onTouch ");
}
