#pragma once
// Code that an animator runs for a state: when the state is entered, every
// frame while it plays, and when it is left. A behaviour placed on a
// sub-state machine hears these for every state inside it, and besides when
// the machine itself is entered and left. Each animator gets instances of its
// own, made from the controller's data by registered name:
//   engine::StateBehaviourRegistry::Register<IdleState>("IdleState");
// and filled from the fields the controller gives the behaviour.
#include <string>

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;
class ComponentFields;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    virtual void Deserialize(const ComponentFields& fields) { (void)fields; }

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }
    // machinePath names the sub-state machine as in a state's full path ("Drink").
    virtual void OnStateMachineEnter(Animator& animator, const std::string& machinePath) {
        (void)animator, (void)machinePath;
    }
    virtual void OnStateMachineExit(Animator& animator, const std::string& machinePath) {
        (void)animator, (void)machinePath;
    }
};

}  // namespace engine
