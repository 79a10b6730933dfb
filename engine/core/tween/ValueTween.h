#pragma once
// Tweens any value through a getter and a setter: floats, ints (rounded),
// vectors and colours. The start value is read when the tween first runs
// (after its delay), so a tween made now starts from where the value is then.
#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/core/tween/Tween.h"

namespace engine {

template <class T>
T LerpValue(const T& from, const T& to, float t) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::llround(static_cast<double>(from) + (static_cast<double>(to) - from) * t));
    } else {
        return from + (to - from) * t;
    }
}

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // The end value counts from the start value.
    std::shared_ptr<ValueTween> SetRelative(bool relative = true) {
        relative_ = relative;
        return std::static_pointer_cast<ValueTween>(shared_from_this());
    }
    // Starts from this value instead of the getter's.
    std::shared_ptr<ValueTween> From(T start) {
        start_ = start;
        hasFrom_ = true;
        return std::static_pointer_cast<ValueTween>(shared_from_this());
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Begin() override {
        if (!hasFrom_ && getter_) start_ = getter_();
        if (relative_) end_ = start_ + end_;
    }
    void Apply(float eased, float linear) override {
        (void)linear;
        if (setter_) setter_(LerpValue(start_, end_, eased));
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    bool relative_ = false;
    bool hasFrom_ = false;
};

}  // namespace engine
