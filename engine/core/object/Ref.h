#pragma once
// Weak handle to an engine::Object. It reads null once the object has been
// destroyed (deferred destruction flips it at the end of the frame), so it is
// the only kind of reference that may be kept across frames.
#include <compare>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/object/Object.h"

namespace engine {

// Type-erased part shared by every Ref<T>; clones use it to retarget
// references without knowing T.
class RefBase {
public:
    Object* GetObject() const { return (control_ && control_->alive) ? object_ : nullptr; }
    // What the handle was last bound to, alive or not (identity only: never dereference).
    const Object* RawTarget() const { return object_; }
    void ResetTarget() {
        control_.reset();
        object_ = nullptr;
    }

protected:
    RefBase() = default;
    explicit RefBase(Object* object) : control_(object ? object->Control() : nullptr), object_(object) {}
    void Bind(Object* object) {
        control_ = object ? object->Control() : nullptr;
        object_ = object;
    }
    friend class ReferenceRemap;

    std::shared_ptr<ObjectControl> control_;
    Object* object_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, like a pointer
    Ref(T* object) : RefBase(ToObject(object)) {}  // NOLINT: pointers convert implicitly
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(ToObject(static_cast<T*>(other.Get()))) {}  // NOLINT

    Ref& operator=(T* object) {
        Bind(ToObject(object));
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ResetTarget();
        return *this;
    }

    T* Get() const {
        Object* object = GetObject();
        return object ? FromObject(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two handles are equal when they point at the same live object, or are both null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(GetObject()) == static_cast<const void*>(other.GetObject());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // A handle to a base type narrowed to a derived one; null when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    // Checked here rather than on the class so a Ref may name a type that is only declared.
    static Object* ToObject(T* object) {
        static_assert(std::is_base_of_v<Object, T>, "Ref points at engine::Object types only");
        return object;
    }
    static T* FromObject(Object* object) { return static_cast<T*>(object); }
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine
