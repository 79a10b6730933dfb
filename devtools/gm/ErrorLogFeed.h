#pragma once
// Error lines of the log, handed to the main thread. Lines written on any
// thread while the feed is started reach its sink at the next drain of the
// main-thread queue, never in the middle of the call that logged them; lines
// still on their way when the feed stops are dropped. Start, Stop and the
// sink belong to the main thread.
#include <functional>
#include <memory>
#include <string>

class ErrorLogFeed {
public:
    using Sink = std::function<void(const std::string& line)>;

    ErrorLogFeed() = default;
    ~ErrorLogFeed() { Stop(); }
    // A copy (a panel made from its template) starts stopped: the listener
    // belongs to the feed that started it.
    ErrorLogFeed(const ErrorLogFeed&) {}
    ErrorLogFeed& operator=(const ErrorLogFeed& other) {
        if (this != &other) Stop();
        return *this;
    }

    // A running feed is stopped first, so there is never a second listener.
    void Start(Sink sink);
    void Stop();
    bool IsStarted() const { return listener_ != 0; }

private:
    // Read and changed on the main thread only; workers merely carry it to
    // the queue (shared ownership is safe to copy across threads).
    struct State {
        bool open = false;
        Sink sink;
    };
    std::shared_ptr<State> state_;
    int listener_ = 0;
};
