/*
 * Turns controller JSON into a layered state graph whose names have been resolved to indices.
 * FromJson reads the JSON into plain records, and the builder converts those: parameters first,
 * then each layer, where Flatten lists nested machines and their states, MachineDefault settles
 * where entering a machine leads, and BuildTransitions links states to targets and conditions.
 * Each stage relies on the indices of the one before. Unreadable records give null with an error
 * line, while a bad name or reference inside them is warned about and the rest is still built.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/anim/AnimationData.h"
#include "engine/anim/AssetLoading.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"

namespace engine {
// Named rather than anonymous: the builder below, a friend of the controller, holds pointers to these.
namespace controller_data {

struct StateBehaviourData {
    std::string type;
    nlohmann::json fields;
};
ENGINE_JSON_RECORD(StateBehaviourData, type, fields)

struct AnimatorConditionData {
    std::string parameter;
    std::string mode;
    int threshold = 0;
};
ENGINE_JSON_RECORD(AnimatorConditionData, parameter, mode, threshold)

struct AnimatorTransitionData {
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;
};
ENGINE_JSON_RECORD(AnimatorTransitionData, to, conditions, hasExitTime, exitTime, canTransitionToSelf)

struct AnimatorStateData {
    std::string name;
    // Negative means not given, and the clip's length is used.
    float length = -1.0f;
    bool loop = false;
    nlohmann::json clip;
    std::vector<StateBehaviourData> behaviours;
    std::vector<AnimatorTransitionData> transitions;
};
ENGINE_JSON_RECORD(AnimatorStateData, name, length, loop, clip, behaviours, transitions)

struct AnimatorStateMachineData {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorStateMachineData> stateMachines;
    std::vector<StateBehaviourData> behaviours;
};
ENGINE_JSON_RECORD(AnimatorStateMachineData, name, defaultState, states, stateMachines, behaviours)

struct AnimatorLayerData {
    std::string name;
    std::vector<AnimatorTransitionData> anyStateTransitions;
    AnimatorStateMachineData stateMachine;
};
ENGINE_JSON_RECORD(AnimatorLayerData, name, anyStateTransitions, stateMachine)

struct AnimatorParameterData {
    std::string name;
    std::string type;
    // Raw because the expected kind depends on type, which AddParameter checks.
    nlohmann::json value;
};
ENGINE_JSON_RECORD(AnimatorParameterData, name, type, value)

struct AnimatorControllerData {
    std::string name;
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorLayerData> layers;
};
ENGINE_JSON_RECORD(AnimatorControllerData, name, parameters, layers)

}  // namespace controller_data

namespace {

using namespace controller_data;

// The root machine has an empty path, so its states are known by bare name: "" and "Idle" give
// "Idle", while "Move" and "Run" give "Move/Run".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::vector<StateBehaviourEntry> ToEntries(const std::vector<StateBehaviourData>& data) {
    std::vector<StateBehaviourEntry> entries;
    for (const StateBehaviourData& entry : data) {
        entries.push_back({entry.type, entry.fields.is_null() ? nlohmann::json::object() : entry.fields});
    }
    return entries;
}

}  // namespace

using namespace controller_data;

// Builds one controller from its records. machineData_ and stateData_ point into the records given
// to Build, so those must stay alive and unchanged until it returns; index i there matches index i
// of the layer's machines and states.
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string source) : source_(std::move(source)) {}

    std::shared_ptr<AnimatorController> Build(const AnimatorControllerData& data) {
        auto controller = std::make_shared<AnimatorController>();
        controller->name_ = data.name.empty() ? source_ : data.name;
        for (const AnimatorParameterData& entry : data.parameters) AddParameter(*controller, entry);
        for (const AnimatorLayerData& entry : data.layers) {
            controller->layers_.push_back(BuildLayer(*controller, entry));
        }
        return controller;
    }

private:
    void Warn(const std::string& what) const {
        LogSink::Write(LogSeverity::Warning, "Animator controller " + source_ + ": " + what);
    }

    void AddParameter(AnimatorController& controller, const AnimatorParameterData& data) const {
        AnimatorParameter parameter;
        parameter.name = data.name;
        if (data.type == "int") parameter.type = AnimatorParameterType::Int;
        else if (data.type == "bool") parameter.type = AnimatorParameterType::Bool;
        else if (data.type == "trigger") parameter.type = AnimatorParameterType::Trigger;
        else {
            Warn("parameter '" + data.name + "' has an unknown type '" + data.type + "'");
            return;
        }
        // The first parameter of a name wins; later ones are dropped, so a name maps to one index.
        if (data.name.empty() || controller.FindParameter(data.name) >= 0) {
            Warn("parameter name '" + data.name + "' is empty or used twice");
            return;
        }
        // A value of the wrong kind, such as 2.5 for an int, is reported but the parameter is
        // still added with its default. A trigger's value is ignored without a warning.
        if (parameter.type == AnimatorParameterType::Int && data.value.is_number_integer()) {
            parameter.defaultValue = data.value.get<int>();
        } else if (parameter.type == AnimatorParameterType::Bool && data.value.is_boolean()) {
            parameter.defaultValue = data.value.get<bool>() ? 1 : 0;
        } else if (!data.value.is_null() && parameter.type != AnimatorParameterType::Trigger) {
            Warn("parameter '" + data.name + "' has a value of the wrong kind");
        }
        controller.parameters_.push_back(std::move(parameter));
    }

    // Adds a machine, then its states, then its child machines, depth first, so a parent's index
    // is lower than its children's. A root holding state Idle and machine Move with states Walk
    // and Run gives machines root 0 and Move 1, and states Idle 0, Move/Walk 1 and Move/Run 2. The
    // root call passes parent -1.
    void Flatten(AnimatorLayer& layer, const AnimatorStateMachineData& data, int parent) {
        AnimatorStateMachine machine;
        machine.parent = parent;
        if (parent >= 0) {
            machine.name = data.name;
            machine.fullPath = JoinPath(layer.machines[static_cast<std::size_t>(parent)].fullPath, data.name);
        } else {
            machine.name = data.name.empty() ? layer.name : data.name;
        }
        machine.behaviours = ToEntries(data.behaviours);
        const int index = static_cast<int>(layer.machines.size());
        // Tested before the machine is added, or it would find itself. A clash is only reported;
        // the machine stays, and lookups by that path return the first match.
        if (parent >= 0 && (data.name.empty() || FindMachine(layer, machine.fullPath) >= 0)) {
            Warn("sub-state machine name '" + machine.fullPath + "' is empty or used twice");
        }
        layer.machines.push_back(std::move(machine));
        machineData_.push_back(&data);
        // This reference stays valid as long as machines does not grow, so child machines are
        // added after the loop that uses it.
        const std::string& path = layer.machines.back().fullPath;
        for (const AnimatorStateData& stateData : data.states) {
            // Left out before either list is touched, which keeps states and stateData_ aligned.
            if (stateData.name.empty()) {
                Warn("a state without a name in '" + path + "' is left out");
                continue;
            }
            // A repeated name is kept. States in different machines can still be told apart by
            // full path, and the bare name finds the first.
            if (layer.FindState(stateData.name) >= 0) Warn("state name '" + stateData.name + "' is used twice");
            AnimatorState state;
            state.name = stateData.name;
            state.fullPath = JoinPath(path, stateData.name);
            state.loop = stateData.loop;
            state.machine = index;
            state.behaviours = ToEntries(stateData.behaviours);
            if (!stateData.clip.is_null()) {
                state.clip = AnimationClip::FromPathOrJson(stateData.clip, source_ + " state " + state.fullPath);
            }
            // A length of 0 counts as given. With a clip of 1.5, a length of 2 gives 2 and no
            // length gives 1.5; with neither it is 0.
            state.length = stateData.length >= 0.0f ? stateData.length : (state.clip ? state.clip->length() : 0.0f);
            layer.states.push_back(std::move(state));
            stateData_.push_back(&stateData);
        }
        for (const AnimatorStateMachineData& child : data.stateMachines) Flatten(layer, child, index);
    }

    // Both searches start at 1 because the root cannot be named as a target. Full paths are tried
    // on the whole list before bare names.
    static int FindMachine(const AnimatorLayer& layer, std::string_view nameOrPath) {
        for (std::size_t i = 1; i < layer.machines.size(); ++i) {
            if (layer.machines[i].fullPath == nameOrPath) return static_cast<int>(i);
        }
        for (std::size_t i = 1; i < layer.machines.size(); ++i) {
            if (layer.machines[i].name == nameOrPath) return static_cast<int>(i);
        }
        return -1;
    }

    // The state that entering the machine leads to; -1 for a machine with no states at all.
    int MachineDefault(const AnimatorLayer& layer, int machine, std::set<int>& visiting) {
        // The set holds the machines met on this search and ends circles. If A's default is B and
        // B's is A, the second visit to A gives -1, B falls back to its own first state, and that
        // becomes A's default too.
        if (!visiting.insert(machine).second) {
            Warn("the default states of '" + layer.machines[static_cast<std::size_t>(machine)].fullPath +
                 "' lead round in a circle");
            return -1;
        }
        const std::string& wanted = machineData_[static_cast<std::size_t>(machine)]->defaultState;
        if (!wanted.empty()) {
            // The name is looked up in the whole layer, first as a state and then as a machine, so
            // a default may lie in a nested machine.
            const int state = layer.FindState(wanted);
            if (state >= 0) return state;
            const int child = FindMachine(layer, wanted);
            if (child >= 0) {
                const int resolved = MachineDefault(layer, child, visiting);
                if (resolved >= 0) return resolved;
            }
            Warn("default state '" + wanted + "' does not exist");
        }
        // With no usable default, the machine's own first state in file order is taken, and only
        // then the first child machine that leads to a state.
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].machine == machine) return static_cast<int>(i);
        }
        for (std::size_t i = 0; i < layer.machines.size(); ++i) {
            if (layer.machines[i].parent != machine) continue;
            const int resolved = MachineDefault(layer, static_cast<int>(i), visiting);
            if (resolved >= 0) return resolved;
        }
        return -1;
    }

    // Needs the defaults of all machines to be settled. "Exit" is tested before any lookup, so it
    // is a reserved word: it leads to the parent's default state, or from the root back to the
    // root's own. From any state, which has no machine, it gives -1.
    int ResolveTarget(const AnimatorLayer& layer, const std::string& to, int fromMachine) const {
        if (to == "Exit") {
            if (fromMachine < 0) return -1;
            const int parent = layer.machines[static_cast<std::size_t>(fromMachine)].parent;
            return layer.machines[static_cast<std::size_t>(parent < 0 ? 0 : parent)].defaultState;
        }
        const int state = layer.FindState(to);
        if (state >= 0) return state;
        const int machine = FindMachine(layer, to);
        return machine >= 0 ? layer.machines[static_cast<std::size_t>(machine)].defaultState : -1;
    }

    std::vector<AnimatorTransition> BuildTransitions(const AnimatorController& controller, const AnimatorLayer& layer,
                                                     const std::vector<AnimatorTransitionData>& data, int fromMachine,
                                                     const std::string& from) const {
        std::vector<AnimatorTransition> transitions;
        for (const AnimatorTransitionData& entry : data) {
            AnimatorTransition transition;
            transition.target = ResolveTarget(layer, entry.to, fromMachine);
            // Also true for a machine with no states, whose default is -1. Dropping the entry
            // keeps the order of the rest, which matters because the first transition that holds
            // is taken.
            if (transition.target < 0) {
                Warn("transition from " + from + " to '" + entry.to + "' leads nowhere and is left out");
                continue;
            }
            transition.hasExitTime = entry.hasExitTime;
            transition.exitTime = entry.exitTime;
            transition.canTransitionToSelf = entry.canTransitionToSelf;
            for (const AnimatorConditionData& conditionData : entry.conditions) {
                // An unreadable condition is kept, not dropped: without it the transition would
                // have fewer tests and could be taken too early.
                transition.conditions.push_back(BuildCondition(controller, conditionData, from));
            }
            transitions.push_back(std::move(transition));
        }
        return transitions;
    }

    AnimatorCondition BuildCondition(const AnimatorController& controller, const AnimatorConditionData& data,
                                     const std::string& from) const {
        AnimatorCondition condition;
        condition.threshold = data.threshold;
        static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
            {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
        bool known = false;
        for (const auto& [name, mode] : kModes) {
            if (data.mode == name) {
                condition.mode = mode;
                known = true;
            }
        }
        condition.parameter = controller.FindParameter(data.parameter);
        if (!known || condition.parameter < 0) {
            // A condition that cannot be read must never let its transition through.
            Warn("condition on '" + data.parameter + "' (" + data.mode + ") from " + from + " can never hold");
            condition.parameter = -1;
        }
        return condition;
    }

    AnimatorLayer BuildLayer(const AnimatorController& controller, const AnimatorLayerData& data) {
        AnimatorLayer layer;
        layer.name = data.name;
        // These belong to one layer; leftovers from the last would shift the indices.
        machineData_.clear();
        stateData_.clear();
        Flatten(layer, data.stateMachine, -1);
        // All defaults are set before any transition is built, since a transition may target a
        // machine that comes later in the list. Each search starts with an empty set, so one
        // machine's path does not block another's.
        for (std::size_t i = 0; i < layer.machines.size(); ++i) {
            std::set<int> visiting;
            layer.machines[i].defaultState = MachineDefault(layer, static_cast<int>(i), visiting);
        }
        layer.defaultState = layer.machines.front().defaultState;
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            AnimatorState& state = layer.states[i];
            state.transitions = BuildTransitions(controller, layer, stateData_[i]->transitions, state.machine,
                                                 "'" + state.fullPath + "'");
        }
        layer.anyStateTransitions = BuildTransitions(controller, layer, data.anyStateTransitions, -1, "any state");
        return layer;
    }

    std::string source_;
    std::vector<const AnimatorStateMachineData*> machineData_;
    std::vector<const AnimatorStateData*> stateData_;
};

// A match on full path anywhere beats a match on bare name, so "Move/Run" picks that state even
// when other machines have a Run.
int AnimatorLayer::FindState(std::string_view nameOrPath) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].fullPath == nameOrPath) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == nameOrPath) return static_cast<int>(i);
    }
    return -1;
}

// Lists the machines around a state from the outermost in. With parents -1, 0 and 1, machine 2
// collects 2, 1, 0 and returns 0, 1, 2; an index outside the list returns an empty chain.
std::vector<int> AnimatorLayer::MachineChain(int machine) const {
    std::vector<int> chain;
    for (int current = machine; current >= 0 && static_cast<std::size_t>(current) < machines.size();
         current = machines[static_cast<std::size_t>(current)].parent) {
        chain.push_back(current);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Positions in parameters_ are the indices that conditions store, so the order must not change
// after the layers are built.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& value,
                                                                       const std::string& source) {
    AnimatorControllerData data;
    std::string error;
    if (!ReadAnimationData(value, data, &error)) {
        LogSink::Write(LogSeverity::Error, "Animator controller " + source + ": " + error);
        return nullptr;
    }
    return AnimatorControllerBuilder(source).Build(data);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source) {
    return anim_assets::Parse<AnimatorController>(text, source, "Animator controller");
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    return anim_assets::Load<AnimatorController>(resourcePath);
}

}  // namespace engine
