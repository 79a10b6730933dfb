#pragma once
// A callable with an identity, so that lists of handlers can refuse an equal
// one and remove a listener before adding it again. Identity is either the
// target object plus member function, or an explicit key; a delegate made
// from a plain lambda is equal only to its own copies, never to another.
// A delegate bound to an engine::Object does nothing once that object is gone.
#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/object/Object.h"

namespace engine {

namespace detail {

struct DelegateIdentity {
    enum class Kind { None, Unique, Member, Key };
    Kind kind = Kind::None;
    const void* target = nullptr;
    const std::type_info* methodType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::string key;
    std::uint64_t serial = 0;

    bool operator==(const DelegateIdentity& o) const {
        if (kind != o.kind) return false;
        switch (kind) {
            case Kind::None: return true;
            case Kind::Unique: return serial == o.serial;
            case Kind::Member:
                return target == o.target && methodType && o.methodType && *methodType == *o.methodType &&
                       method == o.method;
            case Kind::Key: return target == o.target && key == o.key;
        }
        return false;
    }
};

inline std::uint64_t NextDelegateSerial() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

template <class T>
std::shared_ptr<ObjectControl> ControlOf(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return target ? target->Control() : nullptr;
    } else {
        return nullptr;
    }
}

}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}  // NOLINT: an empty delegate, like an empty function

    // From any callable: a new identity of its own.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable) : function_(std::forward<F>(callable)) {  // NOLINT: lambdas convert implicitly
        identity_.kind = detail::DelegateIdentity::Kind::Unique;
        identity_.serial = detail::NextDelegateSerial();
    }

    // target->method: equal to every other delegate of the same target and method.
    template <class T, class M>
    static Delegate Bind(T* target, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Bind takes a member function");
        Delegate d;
        d.function_ = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
        d.identity_.kind = detail::DelegateIdentity::Kind::Member;
        d.identity_.target = static_cast<const void*>(target);
        d.identity_.methodType = &typeid(M);
        static_assert(sizeof(M) <= sizeof(d.identity_.method), "member function pointer too large");
        std::memcpy(d.identity_.method.data(), &method, sizeof(M));
        d.guard_ = detail::ControlOf(target);
        return d;
    }

    // An explicit identity: equal to every delegate with the same owner and key.
    template <class F>
    static Delegate Keyed(const void* owner, std::string key, F&& callable) {
        Delegate d;
        d.function_ = std::forward<F>(callable);
        d.identity_.kind = detail::DelegateIdentity::Kind::Key;
        d.identity_.target = owner;
        d.identity_.key = std::move(key);
        return d;
    }
    template <class F>
    static Delegate Keyed(std::string key, F&& callable) {
        return Keyed(nullptr, std::move(key), std::forward<F>(callable));
    }

    // Guards a delegate with an object's life: once the object is destroyed
    // calls do nothing (and return a default value).
    Delegate& GuardedBy(const Object* object) {
        guard_ = object ? object->Control() : nullptr;
        return *this;
    }

    bool Equals(const Delegate& other) const { return identity_ == other.identity_; }
    bool operator==(const Delegate& other) const { return Equals(other); }

    explicit operator bool() const { return static_cast<bool>(function_); }
    // False once a bound or guarding object was destroyed.
    bool IsTargetAlive() const { return !guard_ || guard_->alive; }

    R operator()(Args... args) const {
        if (!function_ || !IsTargetAlive()) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return function_(std::forward<Args>(args)...);
    }

private:
    std::function<R(Args...)> function_;
    detail::DelegateIdentity identity_;
    std::shared_ptr<ObjectControl> guard_;
};

}  // namespace engine
