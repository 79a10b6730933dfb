/*
 * Collects work under a mutex and runs it in posting order on the thread that calls Drain, or
 * drops it in DiscardPending, which also advances the generation.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The swap lets work run unlocked, so an item may post another without deadlocking; that
        // one lands in the emptied items_.
        batch.swap(items_);
    }
    for (auto& work : batch) {
        if (work) work();
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

std::size_t MainThreadQueue::DiscardPending() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
        ++generation_;
    }
    // Freed outside the lock: what the dropped work holds may use the queue as it goes.
    return dropped.size();
}

std::uint64_t MainThreadQueue::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

}  // namespace engine
