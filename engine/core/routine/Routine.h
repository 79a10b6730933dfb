#pragma once
// Frame-stepped routines as C++20 coroutines. A member function returning
// engine::Routine may co_await the waits of Waits.h, an AsyncOperation (as a
// shared_ptr) or another Routine (which then runs to completion first):
//
//   engine::Routine Panel::FadeLater() {
//       co_await engine::WaitForSeconds{0.5};
//       co_await LoadSomething();            // nested routine
//       co_await someOperation;              // std::shared_ptr<AsyncOperation>
//   }
//   StartCoroutine(FadeLater());
//
// A Routine that is never started or awaited is destroyed unrun. A lambda
// that captures must not be a routine itself: its captures die with the
// lambda object while the routine still waits; make it a member function.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/AsyncOperation.h"
#include "engine/core/routine/Waits.h"

namespace engine {

struct RoutineEntry;

// Identifies one started routine; stays valid (and reads not running) after it ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct RoutineWaitRequest;
void SuspendOn(RoutineEntry* entry, std::coroutine_handle<> handle, const RoutineWaitRequest& request);
void SetCurrent(RoutineEntry* entry, std::coroutine_handle<> handle);
void MarkFinished(RoutineEntry* entry);
void ReportRoutineException();
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

private:
    friend class RoutineScheduler;
    struct ChildAwaiter;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) std::exchange(handle_, nullptr).destroy();
    }

    Handle handle_;
};

namespace detail {

struct RoutineWaitRequest {
    enum class Kind { NextFrame, Frames, EndOfFrame, ScaledSeconds, RealSeconds, Until, While, Async };
    Kind kind = Kind::NextFrame;
    int frames = 1;
    double seconds = 0.0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
};

struct WaitAwaiter {
    RoutineEntry* entry;
    RoutineWaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { SuspendOn(entry, handle, request); }
    void await_resume() const noexcept {}
};

}  // namespace detail

struct Routine::ChildAwaiter {
    RoutineEntry* entry;
    Routine child;
    bool await_ready() const noexcept { return child.IsDone(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept {
            promise_type& promise = handle.promise();
            if (promise.continuation) {
                detail::SetCurrent(promise.entry, promise.continuation);
                return promise.continuation;
            }
            detail::MarkFinished(promise.entry);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // An exception ends the routine (and the routines awaiting it carry on);
    // it never reaches the frame loop.
    void unhandled_exception() { detail::ReportRoutineException(); }

    using Request = detail::RoutineWaitRequest;
    static Request Make(Request::Kind kind) {
        Request r;
        r.kind = kind;
        return r;
    }
    detail::WaitAwaiter await_transform(NextFrame) { return {entry, Make(Request::Kind::NextFrame)}; }
    detail::WaitAwaiter await_transform(WaitFrames wait) {
        Request r = Make(Request::Kind::Frames);
        r.frames = wait.frames;
        return {entry, std::move(r)};
    }
    detail::WaitAwaiter await_transform(WaitForEndOfFrame) { return {entry, Make(Request::Kind::EndOfFrame)}; }
    detail::WaitAwaiter await_transform(WaitForSeconds wait) {
        Request r = Make(Request::Kind::ScaledSeconds);
        r.seconds = wait.seconds;
        return {entry, std::move(r)};
    }
    detail::WaitAwaiter await_transform(WaitForSecondsRealtime wait) {
        Request r = Make(Request::Kind::RealSeconds);
        r.seconds = wait.seconds;
        return {entry, std::move(r)};
    }
    detail::WaitAwaiter await_transform(WaitUntil wait) {
        Request r = Make(Request::Kind::Until);
        r.predicate = std::move(wait.predicate);
        return {entry, std::move(r)};
    }
    detail::WaitAwaiter await_transform(WaitWhile wait) {
        Request r = Make(Request::Kind::While);
        r.predicate = std::move(wait.predicate);
        return {entry, std::move(r)};
    }
    template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
    detail::WaitAwaiter await_transform(std::shared_ptr<Op> operation) {
        Request r = Make(Request::Kind::Async);
        r.operation = std::move(operation);
        return {entry, std::move(r)};
    }
    ChildAwaiter await_transform(Routine child) { return {entry, std::move(child)}; }
};

inline std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> parent) {
    promise_type& promise = child.handle_.promise();
    promise.entry = entry;
    promise.continuation = parent;
    detail::SetCurrent(entry, child.handle_);
    return child.handle_;
}

}  // namespace engine
