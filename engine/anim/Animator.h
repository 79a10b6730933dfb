#pragma once
// A component that runs an animator controller: parameters set by code,
// states entered and left by the controller's transitions (or by Play), the
// state behaviours called along the way, and the current state's clip
// written to the objects below. It steps once a frame after Update and the
// routines, on scaled time unless its update mode is unscaled.
// Template fields: "controller" (resource path, or the controller written in
// place) and "updateMode" ("Normal" or "UnscaledTime").
//
// Each step first enters the default state (when there is no state yet) or
// takes the first transition whose conditions hold, then advances the
// current state by the frame's time. A state that reaches its exit time is
// thus left in the step after, and every state is seen at its end for at
// least one frame. Deactivating the object or disabling the animator puts it
// back to its start: no state, parameters at their first values.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/object/GameObject.h"

namespace engine {

class AnimatorPlayback;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    Animator() = default;
    // Shares the controller and settings; a copy starts from the beginning.
    Animator(const Animator& other);
    ~Animator() override;

    const AnimatorControllerPtr& controller() const { return controller_; }
    // Starts over with the new controller.
    void SetController(AnimatorControllerPtr controller);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Unknown names and parameters of another type are reported and ignored.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Enters the state (by name or full path) at once, from the normalised
    // time, leaving the current one even when it is the same state. layer -1
    // finds the state in any layer. A missing state or controller is reported
    // and reads as a finished state of no length under that name. Ignored
    // while the animator is not active and enabled.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    int layerCount() const;

    void Deserialize(const ComponentFields& fields) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    friend class AnimatorPlayback;

    AnimatorPlayback& Playback() const;
    void LoadController();
    // The parameter's index after checking that it exists with the expected type; -1 (reported) otherwise.
    int CheckedParameter(std::string_view name, AnimatorParameterType type, bool triggerToo) const;
    void ReportNoController() const;

    AnimatorControllerPtr controller_;
    std::string controllerPath_;
    bool loadTried_ = false;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    mutable std::shared_ptr<AnimatorPlayback> playback_;
    mutable bool noControllerReported_ = false;
};

}  // namespace engine
