#pragma once
// Something that finishes later on the main thread's watch: an HTTP exchange,
// a scene load. Frame-stepped routines wait on it by polling IsDone once per
// frame; whoever owns the work marks it done on the main thread.
#include <memory>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return done_; }
    // Progress from 0 to 1 where the work knows it; 1 once done.
    virtual float Progress() const { return done_ ? 1.0f : 0.0f; }

protected:
    void MarkDone() { done_ = true; }

private:
    bool done_ = false;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
