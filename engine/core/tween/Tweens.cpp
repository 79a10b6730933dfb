/*
 * Builds the ready-made tweens and registers them with the current application's runner, which
 * then steps them. Moves and scales are value tweens over a getter and a setter, while rotations,
 * shakes and paths have classes of their own. Registering stamps the default time-scale setting on
 * a tween, so settings made afterwards win. Without a current application a tween is still
 * returned, but no runner advances it.
 */
#include "engine/core/tween/Tweens.h"

#include "engine/core/app/Application.h"
#include "engine/core/object/Transform.h"
#include "engine/core/tween/TweenRunner.h"

namespace engine {
namespace {

// A tween that changes no value and serves as a timer: its duration is the wait, and the end of
// each loop is the signal.
class DelayedCallTween final : public Tween {
public:
    explicit DelayedCallTween(float delay) : Tween(delay) { InitEase(Ease::Linear); }

protected:
    void Apply(float eased, float linear) override {
        (void)eased;
        (void)linear;
    }
};

class RotationTween final : public Tween {
public:
    RotationTween(Transform* transform, Quaternion end, float duration)
        : Tween(duration), transform_(transform), end_(end) {
        // The fluent SetTarget needs a shared pointer to this tween, which does not exist during
        // construction.
        InitTarget(transform);
    }

protected:
    // Read at the first render rather than at creation, so a delayed turn starts from the rotation
    // the transform has by then.
    void Begin() override { start_ = transform_->localRotation(); }
    void Apply(float eased, float linear) override {
        (void)linear;
        transform_->SetLocalRotation(Quaternion::Slerp(start_, end_, eased));
    }

private:
    Transform* transform_;
    Quaternion start_;
    Quaternion end_;
};

}  // namespace

void Tweens::Register(const TweenPtr& tween) {
    if (Application* application = Application::TryCurrent()) application->tweens().Add(tween);
}

TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback, std::optional<bool> ignoreTimeScale) {
    auto tween = std::make_shared<DelayedCallTween>(delay);
    Register(tween);
    // Tied to the end of a loop rather than to completion, so a repeating call fires each time:
    // three loops of 0.5 seconds run it at 0.5, 1 and 1.5.
    tween->OnStepComplete(std::move(callback));
    // Has to follow Register, which would otherwise put the default back over the explicit choice.
    if (ignoreTimeScale) tween->SetIgnoreTimeScale(*ignoreTimeScale);
    return tween;
}

std::shared_ptr<Sequence> Tweens::MakeSequence() {
    auto sequence = std::make_shared<Sequence>();
    // Only the sequence needs the runner. Tweens later added to it are registered too when made
    // here, and the runner drops them once they are marked as taken.
    Register(sequence);
    return sequence;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Move(Transform* transform, Vector3 end, float duration) {
    auto tween = To<Vector3>([transform] { return transform->position(); },
                             [transform](const Vector3& v) { transform->SetPosition(v); }, end, duration);
    // Both lambdas hold the bare transform pointer. The target lets the tween see that the
    // transform is gone before it calls them.
    tween->SetTarget(transform);
    // The typed pointer is returned, not SetTarget's result, so callers can still chain From and
    // SetRelative.
    return tween;
}

// Works in the parent's space, so the transform still follows its parent while it moves.
std::shared_ptr<ValueTween<Vector3>> Tweens::LocalMove(Transform* transform, Vector3 end, float duration) {
    auto tween = To<Vector3>([transform] { return transform->localPosition(); },
                             [transform](const Vector3& v) { transform->SetLocalPosition(v); }, end, duration);
    tween->SetTarget(transform);
    return tween;
}

std::shared_ptr<ValueTween<float>> Tweens::LocalMoveX(Transform* transform, float end, float duration) {
    auto tween = To<float>([transform] { return transform->localPosition().x; },
                           [transform](const float& x) {
                               // The whole position is read afresh at each step and only x is
                               // replaced, so a LocalMoveY or other change to y and z can run at
                               // the same time.
                               Vector3 p = transform->localPosition();
                               p.x = x;
                               transform->SetLocalPosition(p);
                           },
                           end, duration);
    tween->SetTarget(transform);
    return tween;
}

std::shared_ptr<ValueTween<float>> Tweens::LocalMoveY(Transform* transform, float end, float duration) {
    auto tween = To<float>([transform] { return transform->localPosition().y; },
                           [transform](const float& y) {
                               // Like LocalMoveX, keeps the current x and z instead of the ones
                               // from the start.
                               Vector3 p = transform->localPosition();
                               p.y = y;
                               transform->SetLocalPosition(p);
                           },
                           end, duration);
    tween->SetTarget(transform);
    return tween;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform* transform, Vector3 end, float duration) {
    auto tween = To<Vector3>([transform] { return transform->localScale(); },
                             [transform](const Vector3& v) { transform->SetLocalScale(v); }, end, duration);
    tween->SetTarget(transform);
    return tween;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform* transform, float end, float duration) {
    // One factor for all three axes: 2 becomes the end scale (2, 2, 2), whatever proportions the
    // transform starts with.
    return Scale(transform, Vector3{end, end, end}, duration);
}

TweenPtr Tweens::LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration) {
    // The angles become a quaternion once, here, and the tween blends between two orientations.
    // Whole extra turns are therefore lost: 360 degrees ends at the same orientation as 0.
    auto tween = std::make_shared<RotationTween>(transform, Quaternion::Euler(eulerDegrees), duration);
    Register(tween);
    return tween;
}

std::shared_ptr<ShakeTween> Tweens::ShakePosition(Transform* transform, float duration, ShakeSettings settings) {
    // The shake takes the transform as its target in its constructor, so no SetTarget call
    // follows.
    auto tween = std::make_shared<ShakeTween>(transform, duration, settings);
    Register(tween);
    return tween;
}

std::shared_ptr<PathTween> Tweens::Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                                        bool local) {
    auto tween = std::make_shared<PathTween>(transform, std::move(waypoints), duration, local);
    Register(tween);
    return tween;
}

int Tweens::Kill(const Object* target, bool complete) {
    Application* application = Application::TryCurrent();
    // Tweens inside a sequence are not matched by target and do not count; they end with their
    // sequence. Without an application the result is 0.
    return application ? application->tweens().KillTarget(target, complete) : 0;
}

void Tweens::SetDefaultIgnoreTimeScale(bool ignore) {
    // Affects tweens registered from now on. Those already in the runner keep the setting they
    // were given.
    if (Application* application = Application::TryCurrent()) application->tweens().SetDefaultIgnoreTimeScale(ignore);
}

bool Tweens::DefaultIgnoreTimeScale() {
    Application* application = Application::TryCurrent();
    // Reads as false, meaning scaled time, when there is no current application.
    return application && application->tweens().defaultIgnoreTimeScale();
}

}  // namespace engine
