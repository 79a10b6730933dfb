#pragma once
// A cold stream: nothing runs until someone subscribes, and each subscription
// runs the source afresh. The operators are the few the samples use.
#include <functional>
#include <string>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "devtools/samples/reactive/Disposable.h"

namespace rx {

template <class T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;
    using SubscribeFunction = std::function<Disposable(Observer)>;

    explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

    Disposable Subscribe(Observer observer) const { return subscribe_(std::move(observer)); }

    Observable<T> Where(std::function<bool(const T&)> predicate) const {
        auto source = subscribe_;
        return Observable<T>([source, predicate](Observer observer) {
            return source([predicate, observer](const T& value) {
                if (predicate(value)) observer(value);
            });
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<U> Select(F selector) const {
        auto source = subscribe_;
        return Observable<U>([source, selector](typename Observable<U>::Observer observer) {
            return source([selector, observer](const T& value) { observer(selector(value)); });
        });
    }

    // The values gathered between two values of closing, as one list each time closing speaks.
    template <class U>
    Observable<std::vector<T>> Buffer(const Observable<U>& closing) const {
        auto source = subscribe_;
        return Observable<std::vector<T>>([source, closing](typename Observable<std::vector<T>>::Observer observer) {
            auto gathered = std::make_shared<std::vector<T>>();
            Disposable values = source([gathered](const T& value) { gathered->push_back(value); });
            Disposable closings = closing.Subscribe([gathered, observer](const U&) {
                std::vector<T> batch;
                batch.swap(*gathered);
                observer(batch);
            });
            return Disposable([values, closings] {
                values.Dispose();
                closings.Dispose();
            });
        });
    }

private:
    SubscribeFunction subscribe_;
};

// The value type of streams that carry no data.
struct Unit {
    bool operator==(const Unit&) const = default;
    std::string ToString() const { return "()"; }
};

}  // namespace rx
