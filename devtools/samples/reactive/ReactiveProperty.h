#pragma once
// A value that tells its observers when it changes (setting the same value
// again is no change).
#include "devtools/samples/reactive/Observable.h"
#include "devtools/samples/reactive/Subject.h"

namespace rx {

template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T value) : value_(std::move(value)) {}

    const T& Value() const { return value_; }
    void SetValue(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        changes_->OnNext(value_);
    }

    // The stream of new values; it ends nothing when the property goes away.
    Observable<T> AsObservable() const {
        std::weak_ptr<Subject<T>> changes = changes_;
        return Observable<T>([changes](typename Observable<T>::Observer observer) {
            auto subject = changes.lock();
            return subject ? subject->Subscribe(std::move(observer)) : Disposable();
        });
    }
    Disposable Subscribe(typename Observable<T>::Observer observer) const { return changes_->Subscribe(std::move(observer)); }

private:
    T value_{};
    std::shared_ptr<Subject<T>> changes_ = std::make_shared<Subject<T>>();
};

}  // namespace rx
