#pragma once
// Streams driven by the frame loop: a value every Update, throttling in game
// time, and values watched for changes every frame. They run on a hidden
// updater object, made on first use and kept across scene loads.
#include <functional>
#include <memory>
#include <optional>

#include "devtools/samples/reactive/Observable.h"
#include "devtools/samples/reactive/Subject.h"
#include "engine/core/app/Time.h"
#include "framework/singleton/MonoSingleton.h"

namespace rx {

class ReactiveUpdater : public MonoSingleton<ReactiveUpdater> {
public:
    Subject<long>& Updates() { return mUpdates; }

protected:
    void Update() override { mUpdates.OnNext(++mFrames); }

private:
    Subject<long> mUpdates;
    long mFrames = 0;
};

// The frame number, once per Update from the next one on.
inline Observable<long> EveryUpdate() {
    return Observable<long>([](Observable<long>::Observer observer) {
        ReactiveUpdater* updater = ReactiveUpdater::Instance();
        if (!updater) return Disposable();
        return updater->Updates().Subscribe(std::move(observer));
    });
}

// The last value of each burst, once no value came for the given seconds.
template <class T>
Observable<T> Throttle(const Observable<T>& source, double seconds) {
    return Observable<T>([source, seconds](typename Observable<T>::Observer observer) {
        struct State {
            std::optional<T> pending;
            double due = 0.0;
        };
        auto state = std::make_shared<State>();
        Disposable values = source.Subscribe([state, seconds](const T& value) {
            state->pending = value;
            state->due = engine::Time::TimeAsDouble() + seconds;
        });
        Disposable ticks = EveryUpdate().Subscribe([state, observer](const long&) {
            if (!state->pending || engine::Time::TimeAsDouble() < state->due) return;
            T value = std::move(*state->pending);
            state->pending.reset();
            observer(value);
        });
        return Disposable([values, ticks] {
            values.Dispose();
            ticks.Dispose();
        });
    });
}

// The getter's value at once, then again every frame in which it differs.
template <class T>
Observable<T> ObserveEveryValueChanged(std::function<T()> getter) {
    return Observable<T>([getter](typename Observable<T>::Observer observer) {
        auto last = std::make_shared<T>(getter());
        observer(*last);
        return EveryUpdate().Subscribe([getter, last, observer](const long&) {
            T now = getter();
            if (now == *last) return;
            *last = now;
            observer(now);
        });
    });
}

}  // namespace rx
