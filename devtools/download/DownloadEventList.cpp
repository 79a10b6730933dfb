/*
 * Holds the queue between the thread that downloads and the thread that polls for events, with
 * every method taking the same mutex. BeginRun opens a run, Queue and Fail add to it until it
 * settles, and Take hands events out first in, first out. Settling stops new events but leaves the
 * waiting ones for Take.
 */
#include "devtools/download/DownloadEventList.h"

#include <algorithm>

namespace download {

void DownloadEventList::BeginRun(std::uint64_t run) {
    std::lock_guard lock(mutex_);
    events_.clear();
    errorMessage_.clear();
    run_ = run;
    settled_ = false;
}

bool DownloadEventList::Queue(std::uint64_t run, DownloadEvent event, std::int64_t bytes, std::int64_t length) {
    std::lock_guard lock(mutex_);
    // Run 0 is refused even after BeginRun(0), when it would equal run_.
    if (run == 0 || run != run_ || settled_) return false;
    switch (event) {
        case DownloadEvent::Progress:
            // A newer count replaces the waiting one: Begin, Progress 100 and then Progress 300
            // leaves Begin, Progress 300.
            std::erase_if(events_, [](const QueuedEvent& e) { return e.event == DownloadEvent::Progress; });
            break;
        case DownloadEvent::Finish:
        case DownloadEvent::Error:
            events_.clear();
            settled_ = true;
            break;
        // Unlike Finish, this keeps a waiting Begin, so that one is taken first.
        case DownloadEvent::DownloadOrExit:
            settled_ = true;
            break;
        case DownloadEvent::Begin:
            break;
    }
    events_.push_back(QueuedEvent{event, bytes, length});
    return true;
}

bool DownloadEventList::Fail(std::uint64_t run, const std::string& message) {
    std::lock_guard lock(mutex_);
    if (run == 0 || run != run_ || settled_) return false;
    events_.clear();
    events_.push_back(QueuedEvent{DownloadEvent::Error, 0, 0});
    errorMessage_ = message;
    settled_ = true;
    return true;
}

std::optional<QueuedEvent> DownloadEventList::Take() {
    std::lock_guard lock(mutex_);
    if (events_.empty()) return std::nullopt;
    QueuedEvent first = events_.front();
    events_.pop_front();
    return first;
}

std::string DownloadEventList::ErrorMessage() const {
    std::lock_guard lock(mutex_);
    return errorMessage_;
}

bool DownloadEventList::IsSettled() const {
    std::lock_guard lock(mutex_);
    return settled_;
}

std::size_t DownloadEventList::Waiting() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

}  // namespace download
