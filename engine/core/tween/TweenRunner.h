#pragma once
// Steps every running tween and delayed call once per frame, in the order
// they were made; scaled or real time as each tween asks.
#include <memory>
#include <vector>

#include "engine/core/tween/Tween.h"

namespace engine {

class Application;

class TweenRunner {
public:
    explicit TweenRunner(Application& application) : application_(application) {}
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void Add(TweenPtr tween);
    void Update();
    // Kills the tweens whose target is this object; returns how many.
    int KillTarget(const Object* target, bool complete);
    void KillAll();
    std::size_t ActiveCount() const;

    // What new tweens and delayed calls take unless told otherwise.
    void SetDefaultIgnoreTimeScale(bool ignore) { defaultIgnoreTimeScale_ = ignore; }
    bool defaultIgnoreTimeScale() const { return defaultIgnoreTimeScale_; }

private:
    Application& application_;
    std::vector<TweenPtr> tweens_;
    bool defaultIgnoreTimeScale_ = false;
    bool updating_ = false;
};

}  // namespace engine
