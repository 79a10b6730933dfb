/*
 * Puts a checked front on AnimatorPlayback, which holds the running state and the parameter
 * values. Playback() makes it on first need, loading the controller if a path is still pending,
 * and the queries, setters and steps go through it. Changing the controller drops the playback, so
 * the next call builds a new one from the start; LateUpdate steps it by the frame's time and
 * OnDisable resets it.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorPlayback.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "?";
}

}  // namespace

// Leaves playback_ out: a playback is built around one animator, so a shared pointer would have
// the copy drive the original. The copy makes its own on first use.
Animator::Animator(const Animator& other)
    : Component(other),
      controller_(other.controller_),
      controllerPath_(other.controllerPath_),
      loadTried_(other.loadTried_),
      updateMode_(other.updateMode_) {}

Animator::~Animator() = default;

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    controllerPath_.clear();
    // Marks the load as done, so LoadController cannot replace this controller, even a null one,
    // from a path.
    loadTried_ = true;
    playback_.reset();
    noControllerReported_ = false;
}

void Animator::LoadController() {
    // Without an application loadTried_ stays false, so a later call can still load. After one
    // real attempt the path is not tried again, whether or not it worked.
    if (loadTried_ || controllerPath_.empty() || !Application::TryCurrent()) return;
    loadTried_ = true;
    controller_ = AnimatorController::Load(controllerPath_);
    if (!controller_) {
        LogSink::Write(LogSeverity::Error,
                       "Animator on " + name() + ": controller '" + controllerPath_ + "' could not be loaded");
        // The failed load has just been logged, so ReportNoController stays quiet for it.
        noControllerReported_ = true;
    }
}

AnimatorPlayback& Animator::Playback() const {
    if (!playback_) {
        // Getters are const but may be the first to need the playback, which takes a non-const
        // animator.
        auto& self = const_cast<Animator&>(*this);
        self.LoadController();
        playback_ = std::make_shared<AnimatorPlayback>(self, controller_);
    }
    return *playback_;
}

void Animator::ReportNoController() const {
    if (noControllerReported_) return;
    noControllerReported_ = true;
    LogSink::Write(LogSeverity::Error, "Animator on " + name() + " has no controller");
}

// Calling Playback() here is what lets the setters and getters use playback_ directly afterwards.
// They skip the write, or read 0 or false, when the result is -1.
int Animator::CheckedParameter(std::string_view parameterName, AnimatorParameterType type, bool triggerToo) const {
    AnimatorPlayback& playback = Playback();
    if (!playback.controller()) {
        ReportNoController();
        return -1;
    }
    const int index = playback.FindParameter(parameterName);
    if (index < 0) {
        LogSink::Write(LogSeverity::Warning,
                       "Animator on " + name() + ": parameter '" + std::string(parameterName) + "' does not exist");
        return -1;
    }
    const AnimatorParameterType actual = playback.Parameter(index)->type;
    // triggerToo lets only a trigger stand in for the asked type: GetBool passes true and so reads
    // a Bool or a Trigger, while an Int is still refused.
    if (actual != type && !(triggerToo && actual == AnimatorParameterType::Trigger)) {
        LogSink::Write(LogSeverity::Warning, "Animator on " + name() + ": parameter '" + std::string(parameterName) +
                                                 "' is " + TypeName(actual) + ", not " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetInteger(std::string_view parameterName, int value) {
    const int index = CheckedParameter(parameterName, AnimatorParameterType::Int, false);
    if (index >= 0) playback_->SetValue(index, value);
}

int Animator::GetInteger(std::string_view parameterName) const {
    const int index = CheckedParameter(parameterName, AnimatorParameterType::Int, false);
    return index >= 0 ? playback_->Value(index) : 0;
}

void Animator::SetBool(std::string_view parameterName, bool value) {
    const int index = CheckedParameter(parameterName, AnimatorParameterType::Bool, false);
    // Values are kept as ints for all types: a bool or trigger is 1 or 0.
    if (index >= 0) playback_->SetValue(index, value ? 1 : 0);
}

bool Animator::GetBool(std::string_view parameterName) const {
    // A trigger reads as a bool: whether it is still waiting for its transition.
    const int index = CheckedParameter(parameterName, AnimatorParameterType::Bool, true);
    return index >= 0 && playback_->Value(index) != 0;
}

void Animator::SetTrigger(std::string_view parameterName) {
    const int index = CheckedParameter(parameterName, AnimatorParameterType::Trigger, false);
    if (index >= 0) playback_->SetValue(index, 1);
}

void Animator::ResetTrigger(std::string_view parameterName) {
    const int index = CheckedParameter(parameterName, AnimatorParameterType::Trigger, false);
    if (index >= 0) playback_->SetValue(index, 0);
}

bool Animator::HasParameter(std::string_view parameterName) const {
    // Asks the playback directly, so an unknown name gives false without the warning
    // CheckedParameter would log.
    return Playback().FindParameter(parameterName) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!isActiveAndEnabled()) {
        LogSink::Write(LogSeverity::Warning,
                       "Animator on " + name() + " is not active: '" + std::string(state) + "' is not played");
        return;
    }
    Playback().Play(state, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const { return Playback().StateInfo(layer); }

int Animator::layerCount() const {
    const AnimatorControllerPtr& current = Playback().controller();
    return current ? static_cast<int>(current->layers().size()) : 0;
}

void Animator::Deserialize(const ComponentFields& fields) {
    // Without the field the current controller and playback stay. A field of another kind keeps
    // the controller but still drops the playback.
    if (const nlohmann::json* controller = fields.Raw("controller")) {
        if (controller->is_string()) {
            controller_ = nullptr;
            controllerPath_ = controller->get<std::string>();
            // An empty path counts as already tried, which leaves the animator without a
            // controller.
            loadTried_ = controllerPath_.empty();
            // Loaded now so that every copy of a template shares one controller.
            LoadController();
        } else if (controller->is_object()) {
            controller_ = AnimatorController::FromJson(*controller, fields.sourceName() + " (" + name() + ")");
            controllerPath_.clear();
            loadTried_ = true;
        } else {
            LogSink::Write(LogSeverity::Warning, "Animator on " + name() + " in " + fields.sourceName() +
                                                     ": 'controller' is neither a path nor a controller");
        }
        playback_.reset();
    }
    // The current mode is the fallback, so a missing field changes nothing.
    const std::string mode =
        fields.GetString("updateMode", updateMode_ == AnimatorUpdateMode::Normal ? "Normal" : "UnscaledTime");
    if (mode == "UnscaledTime") updateMode_ = AnimatorUpdateMode::UnscaledTime;
    else if (mode == "Normal") updateMode_ = AnimatorUpdateMode::Normal;
    else LogSink::Write(LogSeverity::Warning, "Animator on " + name() + ": unknown update mode '" + mode + "'");
}

// Builds the playback now, so a controller not yet loaded is read before the first step.
void Animator::Awake() { Playback(); }

void Animator::LateUpdate() {
    const float delta = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Playback().Step(delta);
}

void Animator::OnDisable() {
    if (playback_) playback_->Reset();
}

}  // namespace engine
