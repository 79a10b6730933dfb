#pragma once
// Making tweens and delayed calls on the current application:
//   engine::Tweens::To<float>([&] { return alpha; }, [&](const float& v) { alpha = v; }, 1.0f, 0.3f);
//   engine::Tweens::LocalMoveX(transform, 50.0f, 1.5f)->SetEase(engine::Ease::InBack);
//   auto call = engine::Tweens::DelayedCall(0.1f, [] { ... });   // call->Kill() cancels
//   engine::Tweens::MakeSequence()->Append(a)->Join(b)->AppendInterval(0.6f)->Append(c);
// Tweens of a transform take it as their target and die with it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/Sequence.h"
#include "engine/core/tween/ShakeTween.h"
#include "engine/core/tween/Tween.h"
#include "engine/core/tween/ValueTween.h"

namespace engine {

class Transform;

class Tweens {
public:
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                             float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        Register(tween);
        return tween;
    }

    // Runs the callback after the delay; with loops it repeats each delay.
    // ignoreTimeScale unset takes the default.
    static TweenPtr DelayedCall(float delay, std::function<void()> callback,
                                std::optional<bool> ignoreTimeScale = std::nullopt);
    static std::shared_ptr<Sequence> MakeSequence();

    static std::shared_ptr<ValueTween<Vector3>> Move(Transform* transform, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalMove(Transform* transform, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveX(Transform* transform, float end, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveY(Transform* transform, float end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform* transform, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform* transform, float end, float duration);
    // Turns the shortest way to the local euler angles.
    static TweenPtr LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration);
    static std::shared_ptr<ShakeTween> ShakePosition(Transform* transform, float duration, ShakeSettings settings = {});
    static std::shared_ptr<PathTween> Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                                           bool local = false);

    // Kills every tween whose target is the object; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static void SetDefaultIgnoreTimeScale(bool ignore);
    static bool DefaultIgnoreTimeScale();

private:
    static void Register(const TweenPtr& tween);
};

}  // namespace engine
