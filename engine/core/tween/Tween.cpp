/*
 * Turns elapsed time into eased progress and hands it to the subclass through Apply. Advance
 * spends the delay first and passes the new position to Render, which also serves Complete,
 * Restart, Goto and sequences. Render runs Begin once, finds the loop and the fraction within it,
 * applies the value, then reports finished loops and completion. Callbacks may kill the tween, so
 * killed_ is read again between these stages.
 */
#include "engine/core/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    // A stored curve wins over the named ease in Render, so it has to go for this choice to count.
    easeCurve_.reset();
    return Self();
}

TweenPtr Tween::SetEase(AnimationCurve curve) {
    easeCurve_ = std::move(curve);
    return Self();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return Self();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Zero loops become 1 and any negative count becomes -1, the one value that stands for
    // endless.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return Self();
}

TweenPtr Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return Self();
}

TweenPtr Tween::SetTarget(const Object* target) {
    // The shared control block can still be asked whether the target is alive after the object
    // itself is gone.
    target_ = target ? target->Control() : nullptr;
    targetObject_ = target;
    return Self();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return Self();
}

TweenPtr Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return Self();
}

float Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Keep this tween alive through its own callbacks.
    const TweenPtr self = shared_from_this();
    if (complete && !completed_ && loops_ >= 0) Render(FullDuration());
    // Completing may have run a callback that killed this tween, in which case that inner call has
    // done the rest.
    if (killed_) return;
    // Set before the callbacks, so a Kill from inside one returns at once.
    killed_ = true;
    OnKilled();
    if (auto callback = std::move(onKill_)) callback();
    // Dropping the callbacks frees their captures, among them a pointer to this very tween that
    // would keep it alive.
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
}

void Tween::KillForLostTarget() {
    if (killed_) return;
    const TweenPtr self = shared_from_this();
    killed_ = true;
    OnKilled();
    // The callbacks belong to whoever animated the target, which is most
    // often gone with it: none of them runs.
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

void Tween::Complete() {
    if (killed_ || completed_ || loops_ < 0) return;
    const TweenPtr self = shared_from_this();
    delayElapsed_ = delay_;
    Render(FullDuration());
    if (autoKill_ && !inSequence_) Kill();
}

// A tween that has already started keeps started_ set, so Begin and OnStart do not run again and
// the first start value is reused.
void Tween::Restart() {
    if (killed_) return;
    delayElapsed_ = 0.0f;
    completed_ = false;
    completedLoops_ = 0;
    paused_ = false;
    Render(0.0f);
}

void Tween::Goto(float position) {
    if (killed_) return;
    delayElapsed_ = delay_;
    Render(position);
}

void Tween::Advance(float deltaTime) {
    if (killed_ || paused_ || completed_) return;
    if (!IsTargetAlive()) {
        KillForLostTarget();
        return;
    }
    const TweenPtr self = shared_from_this();
    float remaining = deltaTime;
    if (delayElapsed_ < delay_) {
        // Time left over from the delay goes into the animation: with 0.02 seconds of delay to go,
        // a step of 0.05 renders 0.03 further on.
        const float step = std::min(remaining, delay_ - delayElapsed_);
        delayElapsed_ += step;
        remaining -= step;
        if (delayElapsed_ < delay_) return;
    }
    Render(position_ + remaining);
    // Inside a sequence a finished child stays alive, because the sequence may loop and render it
    // again.
    if (completed_ && autoKill_ && !inSequence_) Kill();
}

void Tween::Render(float position) {
    if (killed_) return;
    if (!IsTargetAlive()) {
        KillForLostTarget();
        return;
    }
    const float full = FullDuration();
    position = std::clamp(position, 0.0f, full);
    position_ = position;
    if (!started_) {
        started_ = true;
        Begin();
        // The start, loop and completion callbacks run from a copy: one that
        // kills its own tween (a fade's action that starts the next fade)
        // would otherwise free itself, captures and all, while it runs.
        if (onStart_) {
            const std::function<void()> callback = onStart_;
            callback();
        }
        if (killed_) return;
    }
    int loop = 0;
    float local = 0.0f;
    const bool atEnd = loops_ >= 0 && position >= full;
    if (duration_ <= 0.0f) {
        // No length to divide by, so the value goes straight to the end of the last loop.
        loop = loops_ < 0 ? 0 : loops_ - 1;
        local = 1.0f;
    } else if (atEnd) {
        // The exact end belongs to the last loop. Dividing would give loop 2 at fraction 0 for two
        // loops of 2 seconds at position 4, throwing the value back to the start.
        loop = loops_ - 1;
        local = 1.0f;
    } else {
        // Position 5 with loops of 2 seconds is loop 2, counted from 0, at fraction 0.5.
        loop = static_cast<int>(std::floor(position / duration_));
        local = (position - static_cast<float>(loop) * duration_) / duration_;
    }
    float linear = local;
    // Odd loops run backwards, so two yoyo loops finish at the start value.
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) linear = 1.0f - linear;
    const float eased = easeCurve_ ? easeCurve_->Evaluate(linear) : Evaluate(ease_, linear);
    Apply(eased, linear);
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    // Each loop that ended since the last render reports once.
    const int finished = atEnd || duration_ <= 0.0f ? (loops_ < 0 ? completedLoops_ + 1 : loops_) : loop;
    while (completedLoops_ < finished && !killed_) {
        // Counted before the callback, so a render from inside it does not report the same loop
        // twice.
        ++completedLoops_;
        if (onStepComplete_) {
            const std::function<void()> callback = onStepComplete_;
            callback();
        }
    }
    if (atEnd && !completed_ && !killed_) {
        completed_ = true;
        if (onComplete_) {
            const std::function<void()> callback = onComplete_;
            callback();
        }
    }
}

}  // namespace engine
