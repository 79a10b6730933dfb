/*
 * Plays child tweens and callbacks from a list of items, each with a start time on a shared time
 * line. The building calls add items or stretch the duration. When the sequence itself is
 * rendered, Apply turns eased progress back into seconds and renders the children at their own
 * local times. A child is marked on entry, so the runner no longer advances it, and it dies with
 * the sequence.
 */
#include "engine/core/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LogSink.h"

namespace engine {

Sequence::Sequence() : Tween(0.0f) { InitEase(Ease::Linear); }

std::shared_ptr<Sequence> Sequence::SelfSequence() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Add(float start, TweenPtr tween) {
    if (!tween || !tween->IsActive() || tween.get() == this) return SelfSequence();
    if (tween->InSequence()) {
        LogSink::Write(LogSeverity::Warning, "A tween can stand in one sequence only");
        return SelfSequence();
    }
    if (tween->loops_ < 0) {
        // An endless tween would make the sequence endless; it plays once here.
        tween->loops_ = 1;
    }
    tween->inSequence_ = true;
    // A start of 1, a delay of 0.5 and two loops of 2 seconds end at 5.5; the sequence grows to
    // that but never shrinks.
    const float end = start + tween->delay() + tween->FullDuration();
    SetDuration(std::max(duration(), end));
    items_.push_back({std::move(tween), start, nullptr, false});
    return SelfSequence();
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr tween) {
    // Kept for Join, and read before Add moves the end.
    lastAppendStart_ = duration();
    return Add(lastAppendStart_, std::move(tween));
}

std::shared_ptr<Sequence> Sequence::Join(TweenPtr tween) { return Add(lastAppendStart_, std::move(tween)); }

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, TweenPtr tween) {
    return Add(std::max(0.0f, atPosition), std::move(tween));
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    SetDuration(duration() + std::max(0.0f, seconds));
    return SelfSequence();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration(), std::move(callback));
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    items_.push_back({nullptr, std::max(0.0f, atPosition), std::move(callback), false});
    return SelfSequence();
}

void Sequence::Apply(float eased, float linear) {
    (void)linear;
    const float time = eased * duration();
    if (time < lastTime_) {
        // A new loop (or a jump back): callbacks may fire again.
        for (auto& item : items_) item.fired = false;
    }
    lastTime_ = time;
    const std::shared_ptr<Sequence> self = SelfSequence();
    for (std::size_t i = 0; i < items_.size() && IsActive(); ++i) {
        Item& item = items_[i];
        if (item.callback) {
            if (!item.fired && time >= item.start) {
                // Set before the call, so a callback that renders the sequence again does not fire
                // itself twice.
                item.fired = true;
                item.callback();
            }
            continue;
        }
        Tween& tween = *item.tween;
        if (!tween.IsActive()) continue;
        const float local = time - item.start - tween.delay();
        // A child whose turn has not come is left alone, so it reads its start value only then.
        // One already started is rendered at 0, which puts it back after a rewind.
        if (local < 0.0f && !tween.started_) continue;
        tween.Render(std::max(0.0f, local));
    }
}

void Sequence::OnKilled() {
    for (auto& item : items_) {
        if (item.tween) item.tween->Kill();
    }
}

}  // namespace engine
