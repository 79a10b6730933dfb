#pragma once
// A running animation of some value over time, stepped by the frame loop.
// Tweens are made through engine::Tweens and shared: the runner keeps one
// while it plays, callers keep theirs to pause, complete or kill it. Calls on
// a killed tween do nothing. A tween with a target is killed (without
// completing, and without running any callback, OnKill included) as soon as
// the target object is destroyed.
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/object/Object.h"
#include "engine/core/tween/AnimationCurve.h"
#include "engine/core/tween/Ease.h"

namespace engine {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    // Eases by a curve over 0..1.
    TweenPtr SetEase(AnimationCurve curve);
    TweenPtr SetDelay(float seconds);
    // -1 repeats for ever (never completes).
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetIgnoreTimeScale(bool ignore);
    TweenPtr SetTarget(const Object* target);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr OnStart(std::function<void()> callback);
    TweenPtr OnUpdate(std::function<void()> callback);
    // After each loop (delayed calls run their action here).
    TweenPtr OnStepComplete(std::function<void()> callback);
    TweenPtr OnComplete(std::function<void()> callback);
    TweenPtr OnKill(std::function<void()> callback);

    // With complete, jumps to the end first (running OnComplete).
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    void TogglePause() { paused_ = !paused_; }
    // Jumps to the end; killed afterwards unless auto-kill is off.
    void Complete();
    // Back to the start and playing.
    void Restart();
    // Moves to a position in seconds after the delay (loops included).
    void Goto(float position);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsPaused() const { return paused_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    // Delay excluded; infinity for endless loops.
    float FullDuration() const;
    float position() const { return position_; }
    int CompletedLoops() const { return completedLoops_; }
    bool HasTarget() const { return static_cast<bool>(target_); }
    bool IsTargetAlive() const { return !target_ || target_->alive; }
    const Object* target() const { return targetObject_; }
    bool InSequence() const { return inSequence_; }

    // Called by the runner (or the owning sequence) once per frame.
    void Advance(float deltaTime);

protected:
    explicit Tween(float duration);
    // The first time the tween runs: read start values.
    virtual void Begin() {}
    // eased is the eased progress of the current loop (0..1, may overshoot).
    virtual void Apply(float eased, float linear) = 0;
    virtual void OnKilled() {}
    void SetDuration(float duration) { duration_ = duration; }
    // For constructors, where the fluent setters cannot hand out the shared tween yet.
    void InitEase(Ease ease) { ease_ = ease; }
    void InitTarget(const Object* target) {
        target_ = target ? target->Control() : nullptr;
        targetObject_ = target;
    }

private:
    friend class Sequence;
    friend class TweenRunner;
    void Render(float position);
    void KillForLostTarget();
    TweenPtr Self() { return shared_from_this(); }

    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float delayElapsed_ = 0.0f;
    float position_ = 0.0f;
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    std::optional<AnimationCurve> easeCurve_;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    bool paused_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    std::shared_ptr<ObjectControl> target_;
    const Object* targetObject_ = nullptr;
    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onStepComplete_;
    std::function<void()> onComplete_;
    std::function<void()> onKill_;
};

}  // namespace engine
