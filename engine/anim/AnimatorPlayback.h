#pragma once
// What one animator is doing with its controller: parameter values, the
// state each layer is in, the behaviour instances of its own and the clips
// bound to its objects. Behaviours may do anything from their callbacks
// (play states, deactivate or destroy the animator's object, swap the
// controller); every step checks afterwards that the animator and this
// playback are still the current ones before going on.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipSampler.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/object/Object.h"

namespace engine {

class Animator;

class AnimatorPlayback : public std::enable_shared_from_this<AnimatorPlayback> {
public:
    AnimatorPlayback(Animator& owner, AnimatorControllerPtr controller);
    AnimatorPlayback(const AnimatorPlayback&) = delete;
    AnimatorPlayback& operator=(const AnimatorPlayback&) = delete;

    const AnimatorControllerPtr& controller() const { return controller_; }
    int layerCount() const { return static_cast<int>(runs_.size()); }

    // -1 when the controller has no such parameter.
    int FindParameter(std::string_view name) const;
    const AnimatorParameter* Parameter(int index) const;
    int Value(int index) const;
    void SetValue(int index, int value);

    // Plays the state from the normalised time; layer -1 looks in every layer.
    // A state that is not there is reported and stands in as a finished state
    // of no length under the asked name, so nobody waits on it for ever.
    void Play(std::string_view state, int layer, float normalizedTime);
    void Step(float deltaTime);
    AnimatorStateInfo StateInfo(int layer) const;
    // Back to no state at all and the parameters' first values.
    void Reset();

private:
    struct LayerRun {
        int state = -1;
        std::optional<std::string> missing;  // set while a missing state stands in
        double time = 0.0;
        float advancedFrom = 0.0f;  // normalised time before the last advance: exit times are crossings
        std::uint64_t changes = 0;
        bool changing = false;
        std::optional<std::pair<std::string, float>> pendingPlay;
    };
    struct LayerBehaviours {
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> states;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> machines;
    };

    const AnimatorLayer* LayerDef(int layer) const;
    std::vector<std::unique_ptr<StateBehaviour>> MakeBehaviours(const std::vector<StateBehaviourEntry>& entries,
                                                                const std::string& where);
    float Normalized(int layer) const;
    // False once the animator is gone, reset, or plays something else than this playback.
    bool StillCurrent(std::uint64_t resets) const;
    bool StepLayer(int layer, float deltaTime);
    const AnimatorTransition* PickTransition(int layer, float previous, float current) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    // target -1 stands in the missing state named by missingName.
    bool ChangeState(int layer, int target, float normalizedTime, const std::string& missingName, int depth);
    bool PlayNow(int layer, const std::string& state, float normalizedTime, int depth);
    void Sample(int layer);

    Animator& owner_;
    std::shared_ptr<ObjectControl> ownerControl_;
    AnimatorControllerPtr controller_;
    std::vector<AnimatorParameter> noParameters_;
    std::vector<int> values_;
    std::vector<LayerRun> runs_;
    std::vector<LayerBehaviours> behaviours_;
    std::map<const AnimationClip*, ClipSampler> samplers_;
    std::uint64_t resets_ = 0;
};

}  // namespace engine
