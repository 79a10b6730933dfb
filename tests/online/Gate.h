#pragma once
// A one-shot gate between a server thread and the test: the thread that
// reaches a closed gate waits (at most a few seconds, so a broken test fails
// instead of hanging) until the test opens it.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace onlinetest {

class Gate {
public:
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void Pass() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
};

}  // namespace onlinetest
