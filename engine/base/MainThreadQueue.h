#pragma once
// Work handed from worker threads (HTTP exchanges, the downloader) to the main
// thread. The frame loop drains it once per frame, before input, so every
// answer reaches game code on the main thread.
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

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

}  // namespace engine
