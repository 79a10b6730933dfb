#pragma once
// Tweens laid out on one time line: Append places after everything so far,
// Join alongside the last appended one, Insert at a time. Tweens taken into a
// sequence are driven by it alone.
#include <functional>
#include <vector>

#include "engine/core/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    std::shared_ptr<Sequence> Append(TweenPtr tween);
    std::shared_ptr<Sequence> Join(TweenPtr tween);
    std::shared_ptr<Sequence> Insert(float atPosition, TweenPtr tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> callback);
    std::shared_ptr<Sequence> InsertCallback(float atPosition, std::function<void()> callback);

protected:
    void Apply(float eased, float linear) override;
    void OnKilled() override;

private:
    struct Item {
        TweenPtr tween;
        float start = 0.0f;
        std::function<void()> callback;
        bool fired = false;
    };
    std::shared_ptr<Sequence> Add(float start, TweenPtr tween);
    std::shared_ptr<Sequence> SelfSequence();

    std::vector<Item> items_;
    float lastAppendStart_ = 0.0f;
    float lastTime_ = -1.0f;
};

}  // namespace engine
