#pragma once
// An animator's state machines as data, shared by every animator that plays
// them and never changed once loaded. A controller file:
//   {"name": "OldMan",
//    "parameters": [{"name": "Status", "type": "int", "value": 0},
//                   {"name": "ForceChange", "type": "bool"}, {"name": "Click", "type": "trigger"}],
//    "layers": [{"name": "Base",
//      "anyStateTransitions": [{"to": "Idle1", "conditions": [
//          {"parameter": "ForceChange", "mode": "If"}, {"parameter": "Status", "mode": "Equals", "threshold": 1}]}],
//      "stateMachine": {"defaultState": "Enter",
//        "states": [{"name": "Enter", "length": 0.1, "behaviours": [{"type": "EnterState", "fields": {"charId": 1}}],
//                    "transitions": [{"to": "Idle1", "hasExitTime": true, "exitTime": 1}]},
//                   {"name": "Idle1", "length": 2, "loop": true, "clip": "Animations/OldManIdle"}],
//        "stateMachines": [{"name": "Drink", "defaultState": "sit@drink", "behaviours": [...], "states": [...]}]}}]}
// Transitions go to a state or a sub-state machine (its default state) by
// name, or to "Exit": out of the sub-state machine to its parent's default.
// Condition modes: "If", "IfNot" (bools and triggers), "Greater", "Less",
// "Equals", "NotEqual" (ints, against "threshold"). A transition with
// "hasExitTime" is taken only once the state has played to "exitTime"
// (normalised; for a looping state, each time a loop passes that point).
// Any-state transitions lead back into the state already playing only with
// "canTransitionToSelf". State names are unique within a layer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    int defaultValue = 0;  // bools and triggers as 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // -1: the data named no known parameter, and the condition never holds
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int threshold = 0;
};

struct AnimatorTransition {
    int target = -1;  // a state of the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;
};

struct StateBehaviourEntry {
    std::string type;
    nlohmann::json fields;
};

struct AnimatorState {
    std::string name;
    std::string fullPath;
    float length = 0.0f;
    bool loop = false;
    int machine = 0;
    std::vector<AnimatorTransition> transitions;
    std::vector<StateBehaviourEntry> behaviours;
    AnimationClipPtr clip;
};

struct AnimatorStateMachine {
    std::string name;
    std::string fullPath;  // "" for the layer's own machine
    int parent = -1;
    int defaultState = -1;
    std::vector<StateBehaviourEntry> behaviours;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorStateMachine> machines;  // [0] is the layer's own machine
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = -1;

    // By full path, else by name; -1 when there is none.
    int FindState(std::string_view nameOrPath) const;
    // The machines from the layer's own down to this one.
    std::vector<int> MachineChain(int machine) const;
};

class AnimatorController {
public:
    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view name) const;

    // Null, logged with the source's name, when the data is malformed.
    // Names that lead nowhere are reported and left out.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& value, const std::string& source);
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, const std::string& source);
    // A controller file by resource path; null (logged) when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);

private:
    friend class AnimatorControllerBuilder;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
