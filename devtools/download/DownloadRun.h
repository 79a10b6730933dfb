#pragma once
// One download as the HTTP thread sees it: the temporary file, the byte
// counts and the sign of life, all behind the run's own lock, and the event
// list the results go to. The HTTP client runs OnHead and OnChunk on its
// worker thread; the main thread takes over the file only once the exchange
// has ended or was aborted, after which the worker never calls again.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "devtools/download/DownloadEventList.h"
#include "devtools/download/TempFile.h"
#include "engine/net/HttpRequest.h"

namespace download {

// Bytes a download may take on mobile data without asking the user.
inline constexpr std::int64_t kMobileDataLimit = 1048576;

class DownloadRun {
public:
    DownloadRun(std::uint64_t id, std::string uri, std::shared_ptr<DownloadEventList> events, bool useWifi);

    std::uint64_t id() const { return id_; }
    const std::string& uri() const { return uri_; }

    // Main thread, before the request: prepares the temporary file; the
    // resume position, -1 when that failed.
    std::int64_t Prepare(const std::filesystem::path& tmpFile);
    std::int64_t startPosition() const { return startPosition_; }

    // HTTP worker thread. False stops the exchange.
    bool OnHead(const engine::HttpResponseHead& head);
    bool OnChunk(std::span<const std::uint8_t> bytes);

    // Main thread, after the exchange ended without a network error: checks
    // the length, closes the file and moves it over the final one, then
    // queues Finish; anything wrong is queued as an Error instead.
    void Complete(const std::filesystem::path& tmpFile, const std::filesystem::path& saveFile);
    // Main thread: closes the file (the temporary file keeps what it has).
    void CloseFile();

    // Bumped by the worker at every answer and chunk; the main thread notes
    // the time whenever it changed, so the clock is only read there.
    std::uint64_t lifeSigns() const { return lifeSigns_.load(std::memory_order_relaxed); }
    std::int64_t fileLength() const;
    std::int64_t currentDownloadByte() const;

private:
    bool Fail(const std::string& message);

    const std::uint64_t id_;
    const std::string uri_;
    const std::shared_ptr<DownloadEventList> events_;
    const bool useWifi_;
    // Written by Prepare before the request exists, read-only afterwards.
    std::int64_t startPosition_ = -1;

    mutable std::mutex mutex_;
    TempFile file_;
    std::int64_t fileLength_ = -1;
    std::int64_t currentDownloadByte_ = 0;
    bool answered_ = false;
    std::atomic<std::uint64_t> lifeSigns_{0};
};

}  // namespace download
