#include "devtools/gm/ErrorLogFeed.h"

#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

void ErrorLogFeed::Start(Sink sink) {
    Stop();
    state_ = std::make_shared<State>();
    state_->open = true;
    state_->sink = std::move(sink);
    listener_ = engine::LogSink::AddListener([state = state_](engine::LogSeverity severity, std::string_view text) {
        if (severity != engine::LogSeverity::Error) return;
        engine::MainThreadQueue::Instance().Post([state, line = std::string(text)] {
            if (state->open && state->sink) state->sink(line);
        });
    });
}

void ErrorLogFeed::Stop() {
    if (listener_ != 0) engine::LogSink::RemoveListener(listener_);
    listener_ = 0;
    if (state_) {
        // Cleared here, on the main thread: the last owner of the state may be
        // a worker that was still inside the listener.
        state_->open = false;
        state_->sink = nullptr;
        state_.reset();
    }
}
