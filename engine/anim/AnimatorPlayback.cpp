/*
 * Runs the layers of one animator's controller: holds the parameter values, moves each layer from
 * state to state, calls the behaviours of states and machines, and poses the clips. Step handles
 * the layers in order, and in each it takes at most one transition, advances the time, runs the
 * update callbacks and samples the clip. Play and transitions both end in ChangeState, which alone
 * switches a layer's state and runs the exit and enter callbacks. A callback can reset, replace or
 * destroy what is running, so StillCurrent is asked after each one, and a false result travels up
 * through the callers to end the whole step.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/base/LogSink.h"
#include "engine/core/data/ComponentFields.h"

namespace engine {
namespace {

// Behaviours that keep asking for another state from their enter callbacks are cut off here.
constexpr int kMaxChainedPlays = 8;

// A state that does not loop stays past its exit time, so a condition that turns true later can
// still let the transition go. A looping state counts only the advance that crosses the point:
// with exitTime 0.75, going from 0.7 to 0.8 gives floors -1 and 0 and is taken, 0.8 to 0.9 gives 0
// and 0 and is not, 1.7 to 1.8 gives 0 and 1 and is taken again.
bool ExitTimeReached(bool loop, float exitTime, float previous, float current) {
    if (!loop) return current >= exitTime;
    // A looping state passes its exit time once a round: at exitTime, 1 + exitTime, ...
    return std::floor(current - exitTime) > std::floor(previous - exitTime);
}

}  // namespace

AnimatorPlayback::AnimatorPlayback(Animator& owner, AnimatorControllerPtr controller)
    : owner_(owner), ownerControl_(owner.Control()), controller_(std::move(controller)) {
    const std::size_t layers = controller_ ? controller_->layers().size() : 0;
    // There is one run even without a controller, so Play on layer 0 still has a place to record a
    // missing state. The vector is not resized after this, which keeps the LayerRun references
    // held across callbacks valid.
    runs_.resize(std::max<std::size_t>(1, layers));
    if (!controller_) return;
    // values_ shares its indices with the controller's parameters, and behaviours_ below does so
    // with its layers, states and machines.
    for (const AnimatorParameter& parameter : controller_->parameters()) values_.push_back(parameter.defaultValue);
    for (const AnimatorLayer& layer : controller_->layers()) {
        LayerBehaviours made;
        for (const AnimatorState& state : layer.states) {
            made.states.push_back(MakeBehaviours(state.behaviours, state.fullPath));
        }
        for (const AnimatorStateMachine& machine : layer.machines) {
            // The layer's own machine has an empty path, so the layer's name stands for it in the
            // log.
            made.machines.push_back(
                MakeBehaviours(machine.behaviours, machine.fullPath.empty() ? layer.name : machine.fullPath));
        }
        behaviours_.push_back(std::move(made));
    }
}

std::vector<std::unique_ptr<StateBehaviour>> AnimatorPlayback::MakeBehaviours(
    const std::vector<StateBehaviourEntry>& entries, const std::string& where) {
    std::vector<std::unique_ptr<StateBehaviour>> made;
    for (const StateBehaviourEntry& entry : entries) {
        std::unique_ptr<StateBehaviour> behaviour = StateBehaviourRegistry::Create(entry.type);
        if (!behaviour) {
            LogSink::Write(LogSeverity::Error, "Animator on " + owner_.name() + ": unknown state behaviour '" +
                                                   entry.type + "' on " + where + " (controller " +
                                                   controller_->name() + ")");
            // Only this entry is dropped. The caller still adds one list per state or machine, so
            // the indices stay aligned.
            continue;
        }
        behaviour->Deserialize(ComponentFields(entry.fields, owner_, nullptr));
        made.push_back(std::move(behaviour));
    }
    return made;
}

const AnimatorLayer* AnimatorPlayback::LayerDef(int layer) const {
    if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= controller_->layers().size()) return nullptr;
    return &controller_->layers()[static_cast<std::size_t>(layer)];
}

int AnimatorPlayback::FindParameter(std::string_view name) const {
    return controller_ ? controller_->FindParameter(name) : -1;
}

const AnimatorParameter* AnimatorPlayback::Parameter(int index) const {
    if (!controller_ || index < 0 || static_cast<std::size_t>(index) >= controller_->parameters().size()) {
        return nullptr;
    }
    return &controller_->parameters()[static_cast<std::size_t>(index)];
}

// An unknown index reads as 0, and SetValue ignores it, so the -1 from FindParameter can be passed
// straight on.
int AnimatorPlayback::Value(int index) const {
    return (index >= 0 && static_cast<std::size_t>(index) < values_.size()) ? values_[static_cast<std::size_t>(index)]
                                                                            : 0;
}

void AnimatorPlayback::SetValue(int index, int value) {
    if (index >= 0 && static_cast<std::size_t>(index) < values_.size()) {
        values_[static_cast<std::size_t>(index)] = value;
    }
}

// Drops every layer's state without running exit callbacks, and any waiting Play with it. The
// behaviour instances and samplers are kept.
void AnimatorPlayback::Reset() {
    // Tells a ChangeState or StepLayer further up the call stack that its layer data was replaced,
    // since each compares this count after a callback.
    ++resets_;
    for (LayerRun& run : runs_) run = LayerRun{};
    if (!controller_) return;
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters()[i].defaultValue;
}

bool AnimatorPlayback::StillCurrent(std::uint64_t resets) const {
    // The alive flag must be tested first: ownerControl_ is shared and outlives the animator,
    // while owner_ may not be touched once the animator is gone.
    return ownerControl_->alive && owner_.playback_.get() == this && resets_ == resets;
}

// Not capped at 1: 3 seconds into a state of length 2 gives 1.5, and the whole part counts
// finished loops. A missing state or one of no length reads as 1, already finished. The layer must
// be in range.
float AnimatorPlayback::Normalized(int layer) const {
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    if (run.missing) return 1.0f;
    const AnimatorLayer* def = LayerDef(layer);
    if (!def || run.state < 0) return 0.0f;
    const float length = def->states[static_cast<std::size_t>(run.state)].length;
    return length > 0.0f ? static_cast<float>(run.time / length) : 1.0f;
}

AnimatorStateInfo AnimatorPlayback::StateInfo(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= runs_.size()) return {};
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    // The asked name serves as both name and path, so code waiting for that state finds it,
    // already finished.
    if (run.missing) return {*run.missing, *run.missing, 0.0f, false, 1.0f};
    const AnimatorLayer* def = LayerDef(layer);
    if (!def || run.state < 0) return {};
    const AnimatorState& state = def->states[static_cast<std::size_t>(run.state)];
    return {state.name, state.fullPath, state.length, state.loop, Normalized(layer)};
}

void AnimatorPlayback::Play(std::string_view state, int layer, float normalizedTime) {
    // A callback may make the animator drop this playback; the extra reference keeps it alive
    // until the call returns. The object must therefore be owned by a shared_ptr.
    const std::shared_ptr<AnimatorPlayback> keep = shared_from_this();
    int target = layer;
    if (layer < 0) {
        target = 0;
        if (controller_) {
            // The first layer that has the state wins. When none has it, the target stays 0 and
            // the missing state stands in there.
            for (std::size_t i = 0; i < controller_->layers().size(); ++i) {
                if (controller_->layers()[i].FindState(state) >= 0) {
                    target = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    if (static_cast<std::size_t>(target) >= runs_.size()) {
        LogSink::Write(LogSeverity::Warning, "Animator on " + owner_.name() + ": no layer " + std::to_string(target) +
                                                 " to play '" + std::string(state) + "' on");
        return;
    }
    LayerRun& run = runs_[static_cast<std::size_t>(target)];
    const float from = std::max(0.0f, normalizedTime);
    // Inside a state change the request waits until the change has finished.
    if (run.changing) {
        // There is one slot per layer, so the last request made during a change replaces earlier
        // ones. The name is copied because the request outlives the caller's view.
        run.pendingPlay = std::make_pair(std::string(state), from);
        return;
    }
    PlayNow(target, std::string(state), from, 0);
}

bool AnimatorPlayback::PlayNow(int layer, const std::string& state, float normalizedTime, int depth) {
    // The first play has depth 0 and each chained one adds 1, so eight chained plays run and the
    // ninth is refused.
    if (depth > kMaxChainedPlays) {
        LogSink::Write(LogSeverity::Error, "Animator on " + owner_.name() + ": states keep asking for others; '" +
                                               state + "' is not played");
        // True because the playback is still current; the layer just stays in the state it last
        // entered.
        return true;
    }
    const AnimatorLayer* def = LayerDef(layer);
    const int index = def ? def->FindState(state) : -1;
    if (index < 0) {
        LogSink::Write(LogSeverity::Error,
                       "Animator on " + owner_.name() + ": no state '" + state + "' in " +
                           (controller_ ? "controller " + controller_->name() : std::string("no controller")) +
                           "; it stands in as a finished state");
        return ChangeState(layer, -1, 0.0f, state, depth);
    }
    return ChangeState(layer, index, normalizedTime, {}, depth);
}

// Runs the exits of the old state, switches, runs the enters of the new one, then plays a request
// that came in meanwhile. Returns false when a callback ended this playback's turn, and the caller
// must then touch nothing more. After a Reset the changing flag is already clear, so the early
// returns leave it alone.
bool AnimatorPlayback::ChangeState(int layer, int target, float normalizedTime, const std::string& missingName,
                                   int depth) {
    const AnimatorLayer* def = LayerDef(layer);
    LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    LayerBehaviours* made = def ? &behaviours_[static_cast<std::size_t>(layer)] : nullptr;
    const std::uint64_t resets = resets_;
    // From here a Play on this layer is put off until the end, while a Play on another layer goes
    // ahead at once.
    run.changing = true;

    // With no state to leave, the chain is just machine 0, so the layer's own machine counts as
    // already entered.
    const int from = run.missing ? -1 : run.state;
    const std::vector<int> fromChain =
        from >= 0 ? def->MachineChain(def->states[static_cast<std::size_t>(from)].machine) : std::vector<int>{0};
    const std::vector<int> toChain =
        target >= 0 ? def->MachineChain(def->states[static_cast<std::size_t>(target)].machine) : std::vector<int>{0};
    // Counts the machines common to both chains, which are neither left nor entered. From Idle1
    // with chain {0} to sit@drink with chain {0, 1}, shared is 1, so only machine 1 gets
    // OnStateMachineEnter; on the way back only machine 1 gets OnStateMachineExit.
    std::size_t shared = 0;
    while (shared < fromChain.size() && shared < toChain.size() && fromChain[shared] == toChain[shared]) ++shared;

    if (from >= 0) {
        // Taken before the switch, so the exit callbacks are given the old state and the time it
        // had reached.
        const AnimatorStateInfo info = StateInfo(layer);
        for (auto& behaviour : made->states[static_cast<std::size_t>(from)]) {
            behaviour->OnStateExit(owner_, info, layer);
            if (!StillCurrent(resets)) return false;
        }
        // Machines hear of the exit of each state inside them, shared or not, from the innermost
        // outwards. Only the next loop is limited to the machines really left.
        for (std::size_t i = fromChain.size(); i-- > 0;) {
            for (auto& behaviour : made->machines[static_cast<std::size_t>(fromChain[i])]) {
                behaviour->OnStateExit(owner_, info, layer);
                if (!StillCurrent(resets)) return false;
            }
        }
        for (std::size_t i = fromChain.size(); i-- > shared;) {
            const AnimatorStateMachine& machine = def->machines[static_cast<std::size_t>(fromChain[i])];
            for (auto& behaviour : made->machines[static_cast<std::size_t>(fromChain[i])]) {
                behaviour->OnStateMachineExit(owner_, machine.fullPath);
                if (!StillCurrent(resets)) return false;
            }
        }
    }

    // The switch sits between exits and enters: a callback asking for the state info sees the old
    // state in the first and the new one in the second.
    run.state = target;
    run.missing.reset();
    run.time = 0.0;
    // Counts even a change into the same state, which lets StepLayer notice a restart that the
    // state index would not show.
    ++run.changes;
    run.advancedFrom = 1.0f;
    if (target < 0) {
        run.missing = missingName;
    } else {
        run.time = static_cast<double>(normalizedTime) * def->states[static_cast<std::size_t>(target)].length;
        // Starts the crossing test at the entry point. A value left from the old state could make
        // a looping state seem to have just passed its exit time.
        run.advancedFrom = Normalized(layer);
        for (std::size_t i = shared; i < toChain.size(); ++i) {
            const AnimatorStateMachine& machine = def->machines[static_cast<std::size_t>(toChain[i])];
            for (auto& behaviour : made->machines[static_cast<std::size_t>(toChain[i])]) {
                behaviour->OnStateMachineEnter(owner_, machine.fullPath);
                if (!StillCurrent(resets)) return false;
            }
        }
        const AnimatorStateInfo info = StateInfo(layer);
        // Enters run in the reverse order of exits: outermost machine first, the state's own
        // behaviours last.
        for (int machine : toChain) {
            for (auto& behaviour : made->machines[static_cast<std::size_t>(machine)]) {
                behaviour->OnStateEnter(owner_, info, layer);
                if (!StillCurrent(resets)) return false;
            }
        }
        for (auto& behaviour : made->states[static_cast<std::size_t>(target)]) {
            behaviour->OnStateEnter(owner_, info, layer);
            if (!StillCurrent(resets)) return false;
        }
    }
    // Must be cleared before the waiting request is played, because that runs ChangeState again on
    // this layer.
    run.changing = false;

    if (run.pendingPlay) {
        // Copied out, since the reset on the next line destroys the stored name.
        const auto [state, time] = *run.pendingPlay;
        run.pendingPlay.reset();
        return PlayNow(layer, state, time, depth + 1);
    }
    return true;
}

// All conditions must hold, so a transition without conditions passes.
bool AnimatorPlayback::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        // Needed because Value(-1) is 0, which would make an IfNot on an unknown parameter hold.
        if (condition.parameter < 0) return false;
        const int value = Value(condition.parameter);
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If: holds = value != 0; break;
            case AnimatorConditionMode::IfNot: holds = value == 0; break;
            case AnimatorConditionMode::Greater: holds = value > condition.threshold; break;
            case AnimatorConditionMode::Less: holds = value < condition.threshold; break;
            case AnimatorConditionMode::Equals: holds = value == condition.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != condition.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers named by the transition taken; bools keep their value and other
// triggers stay set.
void AnimatorPlayback::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorParameter* parameter = Parameter(condition.parameter);
        if (parameter && parameter->type == AnimatorParameterType::Trigger) SetValue(condition.parameter, 0);
    }
}

// Any-state transitions come before the state's own, and within each list the first match in data
// order wins.
const AnimatorTransition* AnimatorPlayback::PickTransition(int layer, float previous, float current) const {
    const AnimatorLayer* def = LayerDef(layer);
    if (!def) return nullptr;
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    for (const AnimatorTransition& transition : def->anyStateTransitions) {
        // Without this a bool that stays true would restart the state on every step.
        if (!transition.canTransitionToSelf && !run.missing && transition.target == run.state) continue;
        if (ConditionsHold(transition)) return &transition;
    }
    // A missing state has no transitions of its own, so only an any-state transition or a Play
    // leads out of it.
    if (run.missing || run.state < 0) return nullptr;
    const AnimatorState& state = def->states[static_cast<std::size_t>(run.state)];
    for (const AnimatorTransition& transition : state.transitions) {
        if (transition.hasExitTime && !ExitTimeReached(state.loop, transition.exitTime, previous, current)) continue;
        if (ConditionsHold(transition)) return &transition;
    }
    return nullptr;
}

void AnimatorPlayback::Step(float deltaTime) {
    const std::shared_ptr<AnimatorPlayback> keep = shared_from_this();
    for (int layer = 0; layer < layerCount(); ++layer) {
        // False means the playback was reset, replaced or lost its animator, so the remaining
        // layers are not stepped either.
        if (!StepLayer(layer, deltaTime)) return;
    }
}

bool AnimatorPlayback::StepLayer(int layer, float deltaTime) {
    const AnimatorLayer* def = LayerDef(layer);
    LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    const std::uint64_t resets = resets_;
    // The first step after creation or a Reset enters the default state and advances it in the
    // same step.
    if (run.state < 0 && !run.missing) {
        if (!def || def->defaultState < 0) return true;
        if (!ChangeState(layer, def->defaultState, 0.0f, {}, 0)) return false;
    } else if (const AnimatorTransition* transition = PickTransition(layer, run.advancedFrom, Normalized(layer))) {
        // Transitions are taken before advancing, so a state that reached its end is still seen there for a frame.
        ConsumeTriggers(*transition);
        if (!ChangeState(layer, transition->target, 0.0f, {}, 0)) return false;
    }

    // Read after the transition above, so only changes made by the update callbacks below count as
    // new.
    const std::uint64_t changes = run.changes;
    run.advancedFrom = Normalized(layer);
    run.time += deltaTime;
    if (!run.missing && run.state >= 0) {
        const AnimatorStateInfo info = StateInfo(layer);
        const LayerBehaviours& made = behaviours_[static_cast<std::size_t>(layer)];
        // Held apart from run.state, which a callback may change while these loops are still
        // indexing by it.
        const int state = run.state;
        const std::vector<int> chain = def->MachineChain(def->states[static_cast<std::size_t>(state)].machine);
        for (int machine : chain) {
            for (const auto& behaviour : made.machines[static_cast<std::size_t>(machine)]) {
                // Once a callback has started another state, the old state's remaining behaviours
                // get no update.
                if (run.changes != changes) break;
                behaviour->OnStateUpdate(owner_, info, layer);
                if (!StillCurrent(resets)) return false;
            }
        }
        for (const auto& behaviour : made.states[static_cast<std::size_t>(state)]) {
            if (run.changes != changes) break;
            behaviour->OnStateUpdate(owner_, info, layer);
            if (!StillCurrent(resets)) return false;
        }
    }
    // Comes after the callbacks, so a state they have just started is the one posed in this step.
    Sample(layer);
    return true;
}

void AnimatorPlayback::Sample(int layer) {
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    const AnimatorLayer* def = LayerDef(layer);
    if (run.missing || run.state < 0 || !def) return;
    const AnimatorState& state = def->states[static_cast<std::size_t>(run.state)];
    if (!state.clip) return;
    // A clip is bound to the animator's objects on first use, and the sampler is then reused by
    // every state and layer with that clip. The raw pointer works as key because the controller
    // held here keeps the clip alive.
    auto it = samplers_.find(state.clip.get());
    if (it == samplers_.end()) {
        it = samplers_.emplace(state.clip.get(), ClipSampler(state.clip, owner_.transform())).first;
    }
    // A state of no length shows the clip's end. Otherwise the state's length sets the range, not
    // the clip's: at 5 seconds with length 2, a looping state samples at 1 and one that does not
    // loop holds at 2.
    double time = state.clip->length();
    if (state.length > 0.0f) {
        time = state.loop ? std::fmod(run.time, static_cast<double>(state.length))
                          : std::min(run.time, static_cast<double>(state.length));
    }
    it->second.Sample(static_cast<float>(time));
}

}  // namespace engine
