#pragma once
// Work handed from worker threads (HTTP exchanges, the downloader) to the main
// thread. The frame loop drains it once per frame, before input, so every
// answer reaches game code on the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& Instance();

    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted while draining waits
    // for the next drain. Returns how many items ran.
    std::size_t Drain();
    std::size_t Pending() const;

    // An Application's teardown: what is waiting is dropped unrun, so that
    // nothing posted during one application's life runs inside the next one,
    // and a new generation begins. Returns how many items were dropped.
    std::size_t DiscardPending();
    // Work begun under one generation whose result arrives under another has
    // no one left to take it: workers note this when they begin and drop the
    // late result (see HttpExchange).
    std::uint64_t Generation() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
