/*
 * Holds a shared pointer to each registered tween and advances the free-standing ones by scaled or
 * real frame time. Tweens killed or taken into a sequence are skipped at once but leave the list
 * only after the pass.
 */
#include "engine/core/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/app/Application.h"

namespace engine {

void TweenRunner::Add(TweenPtr tween) {
    if (!tween) return;
    // Overwrites the tween's own setting, so a caller's choice has to come after Add.
    tween->SetIgnoreTimeScale(defaultIgnoreTimeScale_);
    tweens_.push_back(std::move(tween));
}

void TweenRunner::Update() {
    updating_ = true;
    const float scaled = application_.time().DeltaTime();
    const float unscaled = application_.time().UnscaledDeltaTime();
    // Tweens added by callbacks during this pass wait for the next update. The second bound in the
    // loop covers a list that KillAll emptied meanwhile.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A copy, because a callback may add a tween and move the list's storage.
        const TweenPtr tween = tweens_[i];
        if (!tween->IsActive() || tween->InSequence()) continue;
        tween->Advance(tween->ignoresTimeScale() ? unscaled : scaled);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->InSequence(); });
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const std::vector<TweenPtr> snapshot = tweens_;
    for (const TweenPtr& tween : snapshot) {
        if (tween->IsActive() && !tween->InSequence() && tween->target() == target && tween->IsTargetAlive()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenRunner::KillAll() {
    // Emptied before the kills, so tweens that OnKill callbacks add stay registered.
    const std::vector<TweenPtr> snapshot = std::move(tweens_);
    tweens_.clear();
    for (const TweenPtr& tween : snapshot) tween->Kill();
}

std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) {
        return t->IsActive() && !t->InSequence();
    }));
}

}  // namespace engine
