#pragma once
// The events a download hands to the main thread, behind their own lock.
// Every event belongs to one run of the downloader: events of a run that is
// no longer the current one are refused, so nothing of an aborted download
// reaches the next one. At most one Progress waits; Finish and Error replace
// whatever waits and settle the run, after which it queues nothing more.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace download {

enum class DownloadEvent : int { Begin = 0, Error = 1, Progress = 2, Finish = 3, DownloadOrExit = 4 };

struct QueuedEvent {
    DownloadEvent event = DownloadEvent::Begin;
    std::int64_t bytes = 0;   // bytes present so far, counted from the file's start
    std::int64_t length = 0;  // the whole file's length, -1 when unknown
};

class DownloadEventList {
public:
    // Empties the list and makes run the current one; 0 accepts nothing.
    void BeginRun(std::uint64_t run);

    // Each is refused (false) for a run that is not current or already settled.
    bool Queue(std::uint64_t run, DownloadEvent event, std::int64_t bytes, std::int64_t length);
    bool Fail(std::uint64_t run, const std::string& message);

    // The first waiting event of the current run.
    std::optional<QueuedEvent> Take();
    std::string ErrorMessage() const;
    bool IsSettled() const;
    std::size_t Waiting() const;

private:
    mutable std::mutex mutex_;
    std::deque<QueuedEvent> events_;
    std::string errorMessage_;
    std::uint64_t run_ = 0;
    bool settled_ = false;
};

}  // namespace download
