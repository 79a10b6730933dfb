/*
 * Turns one HTTP exchange into a file on disk and a sequence of events. Prepare opens the
 * temporary file and fixes the resume position, OnHead decides from the answer whether and from
 * where to write, OnChunk adds the body, and Complete checks the total and moves the file into
 * place. OnHead, OnChunk and Complete report failures through Fail. Where the run's lock and the
 * event list's are both held, the run's is taken first.
 */
#include "devtools/download/DownloadRun.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/io/FileSystem.h"
#include "framework/log/Log.h"

namespace download {

namespace {

// Finds a header by name without regard to case and returns the first match; a null list counts as
// having none.
std::optional<std::string> HeaderValue(const engine::HttpHeaders* headers, std::string_view name) {
    if (headers == nullptr) return std::nullopt;
    for (const auto& header : *headers) {
        if (header.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(header.name[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) return header.value;
    }
    return std::nullopt;
}

// The first byte of "bytes 100-199/200"; nothing when the text is not that.
std::optional<std::int64_t> ContentRangeStart(std::string_view value) {
    constexpr std::string_view unit = "bytes ";
    if (!value.starts_with(unit)) return std::nullopt;
    value.remove_prefix(unit.size());
    std::int64_t start = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
    if (error != std::errc() || end == value.data() || end == value.data() + value.size() || *end != '-') {
        return std::nullopt;
    }
    return start;
}

}  // namespace

DownloadRun::DownloadRun(std::uint64_t id, std::string uri, std::shared_ptr<DownloadEventList> events, bool useWifi)
    : id_(id), uri_(std::move(uri)), events_(std::move(events)), useWifi_(useWifi) {}

// Returns false so that OnHead and OnChunk can report and stop the exchange in one statement. It
// does not take the run's lock, since callers may already hold it.
bool DownloadRun::Fail(const std::string& message) {
    events_->Fail(id_, message);
    return false;
}

std::int64_t DownloadRun::Prepare(const std::filesystem::path& tmpFile) {
    std::lock_guard lock(mutex_);
    bool existed = false;
    startPosition_ = file_.Open(tmpFile, existed);
    if (startPosition_ < 0) {
        Log::E("CheckLocalFile error:" + file_.error());
    } else if (existed) {
        Log::I("exist tmp file:" + tmpFile.string() + ", m_StartPosition:" + std::to_string(startPosition_) +
               ", IsAsync:True");
    } else {
        Log::I("NOT exist tmp file:" + tmpFile.string() + ", IsAsync:True");
    }
    return startPosition_;
}

bool DownloadRun::OnHead(const engine::HttpResponseHead& head) {
    lifeSigns_.fetch_add(1, std::memory_order_relaxed);
    Log::I("[HttpDownload]connect responed.");
    if (head.responseCode >= 300) {
        const std::string code = std::to_string(head.responseCode);
        Log::E("StatusCode=" + code + ", desc=" + head.reasonPhrase);
        return Fail(head.reasonPhrase.empty() ? "StatusCode=" + code : head.reasonPhrase);
    }
    std::lock_guard lock(mutex_);
    std::int64_t position = startPosition_;
    if (head.responseCode == 206) {
        const auto range = HeaderValue(head.headers, "Content-Range");
        const auto start = range ? ContentRangeStart(*range) : std::nullopt;
        // A Content-Range that cannot be read leaves start empty, which also differs from the
        // position and fails. A 206 without the header is taken to start where asked.
        if (range && start != startPosition_) {
            return Fail("Content-Range \"" + *range + "\" does not start at " + std::to_string(startPosition_));
        }
    } else if (startPosition_ > 0) {
        // The whole file came instead of its tail: appending it would corrupt the file.
        Log::I("[HttpDownload]range not honoured, downloading from the start:" + uri_);
        if (!file_.Restart()) return Fail(file_.error());
        position = 0;
    }
    answered_ = true;
    // For a partial answer the content length covers just the rest: resuming at 100 with 100 bytes
    // to come makes a file length of 200.
    fileLength_ = head.contentLength ? position + *head.contentLength : -1;
    currentDownloadByte_ = position;
    events_->Queue(id_, DownloadEvent::Begin, currentDownloadByte_, fileLength_);
    // The whole length counts, also when resuming. Exactly 1048576 bytes still goes on, and so
    // does an unknown length of -1.
    if (!useWifi_ && fileLength_ > kMobileDataLimit) {
        events_->Queue(id_, DownloadEvent::DownloadOrExit, currentDownloadByte_, fileLength_);
        return false;
    }
    return true;
}

bool DownloadRun::OnChunk(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (!file_.Write(bytes)) return Fail(file_.error());
    currentDownloadByte_ += static_cast<std::int64_t>(bytes.size());
    lifeSigns_.fetch_add(1, std::memory_order_relaxed);
    events_->Queue(id_, DownloadEvent::Progress, currentDownloadByte_, fileLength_);
    return true;
}

void DownloadRun::Complete(const std::filesystem::path& tmpFile, const std::filesystem::path& saveFile) {
    std::lock_guard lock(mutex_);
    if (!answered_) {
        Fail("No answer from the server");
        return;
    }
    if (!file_.Close()) {
        Fail(file_.error());
        return;
    }
    // Too many bytes fail as well as too few. With length -1 there is nothing to compare, and the
    // count becomes the length that Finish reports.
    if (fileLength_ >= 0 && currentDownloadByte_ != fileLength_) {
        Fail("Download incomplete: " + std::to_string(currentDownloadByte_) + " of " + std::to_string(fileLength_) +
             " bytes");
        return;
    }
    if (fileLength_ < 0) fileLength_ = currentDownloadByte_;
    // The old file is deleted after the checks above, so a download that fails one of them leaves
    // it in place.
    if (engine::FileSystem::Exists(saveFile) && !engine::FileSystem::Delete(saveFile)) {
        Fail("Cannot replace " + saveFile.string());
        return;
    }
    if (!engine::FileSystem::Move(tmpFile, saveFile)) {
        Fail("Cannot move the download to " + saveFile.string());
        return;
    }
    Log::I("Finished!! fileLength:" + std::to_string(fileLength_) + ",Download byte:" +
           std::to_string(currentDownloadByte_));
    events_->Queue(id_, DownloadEvent::Finish, currentDownloadByte_, fileLength_);
}

void DownloadRun::CloseFile() {
    std::lock_guard lock(mutex_);
    file_.Close();
}

std::int64_t DownloadRun::fileLength() const {
    std::lock_guard lock(mutex_);
    return fileLength_;
}

std::int64_t DownloadRun::currentDownloadByte() const {
    std::lock_guard lock(mutex_);
    return currentDownloadByte_;
}

}  // namespace download
