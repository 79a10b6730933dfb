#pragma once
// The backyard's visiting animal: a touch on it (any phase, every frame)
// fires its "Click" trigger, subject to the same gates as every other scene
// tap (the game manager's click mask and event mask, the scene fade).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/GameObject.h"

enum class AnimalType : int { Cat = 0, Rabbit = 1 };
enum class AnimalStatus : int { Idle1 = 0, Idle2 = 1, Exit = 2 };

class AnimalController : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> catActions;
    std::vector<std::string> rabbitActions;
    AnimalType _AnimalType = AnimalType::Cat;
    AnimalStatus _AnimalStatus = AnimalStatus::Idle1;

    void OnTouch();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void Update() override;
};
