/*
 * Runs HTTP exchanges on one background thread that drives a libcurl multi handle, and posts their
 * results to the main-thread queue. Start builds a transfer, prepares its easy handle on the
 * caller's thread and queues it under the mutex; Run takes the queue over, hands the transfer to
 * libcurl and owns it until it finishes, is cancelled or the worker stops. While it runs, libcurl
 * calls OnHeader and OnBody, which fill the result or feed the request's readers. Finish settles
 * status and error, and Post sends the result on.
 */
#include "engine/net/HttpWorker.h"

#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine::detail {

struct HttpExchangeAccess {
    static void Deliver(HttpExchange& exchange, HttpResult result) { exchange.Deliver(std::move(result)); }
};

// Everything one exchange needs while libcurl works on it. libcurl keeps raw pointers to this
// object, its error buffer, header list and request body, so it must stay at one address, hence no
// copies and ownership through unique_ptr.
struct HttpTransfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpResult result;
    // Weak, so an exchange nobody holds any more is simply not told its result.
    std::weak_ptr<HttpExchange> exchange;
    std::shared_ptr<HttpTransferShared> shared;
    std::string setupError;
    // Set by the callbacks when they stop the transfer; Finish prefers it to libcurl's own
    // message.
    std::string stopReason;
    std::string reasonPhrase;  // of the answer whose headers are coming in
    // The main-thread queue's generation when the exchange began.
    std::uint64_t generation = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() {
        // The handle goes first, as it still points to the header list.
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headerList != nullptr) curl_slist_free_all(headerList);
    }
};

namespace {

constexpr std::string_view kAborted = "Request aborted";

// A line break would end the header and let the rest of the text pass as another one; a NUL would
// cut the line short, as it goes to libcurl as a C string.
bool IsSafeHeaderText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [name](const HttpHeader& header) {
        return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The end of a final answer's headers: tell the head reader, if any.
bool HeadersEnded(HttpTransfer& transfer) {
    long code = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200) return true;  // an interim answer such as 100 Continue
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // -1 stands for a length the server did not state, whereas 0 is a real, empty body.
    transfer.shared->expected = length >= 0 ? static_cast<std::int64_t>(length) : -1;
    if (!transfer.request.onResponseHead) return true;
    // The gate stays held through the reader's call, so a thread that needs it to set closed waits
    // until the reader returns.
    std::lock_guard gate(transfer.shared->gate);
    if (transfer.shared->closed) {
        transfer.stopReason = kAborted;
        return false;
    }
    HttpResponseHead head;
    head.responseCode = code;
    if (length >= 0) head.contentLength = static_cast<std::int64_t>(length);
    head.headers = &transfer.result.headers;
    head.reasonPhrase = transfer.reasonPhrase;
    if (!transfer.request.onResponseHead(head)) {
        transfer.stopReason = "Stopped by the response reader";
        return false;
    }
    return true;
}

// libcurl calls this once per header line, with no terminating NUL. Returning anything but n makes
// it end the transfer with an error, so 0 is the way to stop. Exceptions are caught here because
// they must not pass through libcurl's C code.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t n = size * count;
    try {
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            transfer.result.headers.clear();  // a new answer begins (after an interim one)
            transfer.reasonPhrase.clear();
            // "HTTP/1.1 404 Not Found": the text after the code.
            const auto code = line.find(' ');
            // Without a second space, as in "HTTP/2 200", there is no text and the phrase stays
            // empty.
            const auto text = code == std::string_view::npos ? code : line.find(' ', code + 1);
            if (text != std::string_view::npos) transfer.reasonPhrase = std::string(Trim(line.substr(text + 1)));
            return n;
        }
        line = Trim(line);
        if (line.empty()) return HeadersEnded(transfer) ? n : 0;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return n;
        transfer.result.headers.push_back(
            HttpHeader{std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
        return n;
    } catch (const std::exception& e) {
        transfer.stopReason = std::string("Response reader failed: ") + e.what();
    } catch (...) {
        transfer.stopReason = "Response reader failed";
    }
    return 0;
}

// Same contract as OnHeader: a short return stops the transfer. Bytes are counted in received
// before a reader sees them, so a refused piece counts too.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t n = size * count;
    try {
        transfer.shared->received += static_cast<std::int64_t>(n);
        // Collected bodies need no gate, since only this thread touches the result until Post
        // moves it away.
        if (!transfer.request.onBodyChunk) {
            transfer.result.body.insert(transfer.result.body.end(), data, data + n);
            return n;
        }
        std::lock_guard gate(transfer.shared->gate);
        if (transfer.shared->closed) {
            transfer.stopReason = kAborted;
            return 0;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        if (!transfer.request.onBodyChunk(std::span<const std::uint8_t>(bytes, n))) {
            transfer.stopReason = "Stopped by the body reader";
            return 0;
        }
        return n;
    } catch (const std::exception& e) {
        transfer.stopReason = std::string("Body reader failed: ") + e.what();
    } catch (...) {
        transfer.stopReason = "Body reader failed";
    }
    return 0;
}

// Hands the result to the main thread and leaves transfer.result moved from, so it is called last.
// Once closed is set, nothing is posted.
void Post(HttpTransfer& transfer) {
    {
        std::lock_guard gate(transfer.shared->gate);
        if (transfer.shared->closed) return;
    }
    auto result = std::make_shared<HttpResult>(std::move(transfer.result));
    MainThreadQueue::Instance().Post([exchange = transfer.exchange, result, generation = transfer.generation] {
        // Begun under an application that has been torn down since: dropped
        // like everything else that application left in the queue.
        if (MainThreadQueue::Instance().Generation() != generation) return;
        if (auto alive = exchange.lock()) HttpExchangeAccess::Deliver(*alive, std::move(*result));
    });
}

// Ends an exchange that never got going in libcurl: responseCode stays 0 and the failure travels
// through the queue like an ordinary answer.
void FailWithoutSending(HttpTransfer& transfer, std::string reason) {
    transfer.result.networkError = true;
    transfer.result.error = std::move(reason);
    Post(transfer);
}

// Everything that can be refused is refused here, before any byte is sent.
void Prepare(HttpTransfer& transfer) {
    // Failure is reported through setupError, which Start checks. A handle or header list already
    // made by then is left to the transfer's destructor.
    const HttpRequest& request = transfer.request;
    if (!(request.url.starts_with("http://") || request.url.starts_with("https://"))) {
        transfer.setupError = "Only http and https addresses can be requested";
        return;
    }
    for (const auto& header : request.headers) {
        if (header.name.empty() || header.name.find(':') != std::string::npos || !IsSafeHeaderText(header.name) ||
            !IsSafeHeaderText(header.value)) {
            transfer.setupError = "Refused a request header with a line break or a bad name";
            return;
        }
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        transfer.setupError = "Could not create an HTTP handle";
        return;
    }
    transfer.easy = easy;

    const auto addHeader = [&](const std::string& line) {
        // On failure curl_slist_append returns null and leaves the old list intact, so the list is
        // replaced only on success and can still be freed.
        curl_slist* grown = curl_slist_append(transfer.headerList, line.c_str());
        if (grown != nullptr) transfer.headerList = grown;
        return grown != nullptr;
    };
    bool headersOk = true;
    for (const auto& header : request.headers) {
        // "Name:" alone would tell libcurl to drop the header; "Name;" sends it empty.
        headersOk &= addHeader(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    }
    if (request.method == HttpMethod::Post) {
        if (!HasHeader(request.headers, "Content-Type")) headersOk &= addHeader("Content-Type: application/octet-stream");
        // An Expect line without a value removes libcurl's own "Expect: 100-continue", which can
        // hold back larger bodies until the server replies.
        if (!HasHeader(request.headers, "Expect")) headersOk &= addHeader("Expect:");
    }
    if (!request.keepAlive) headersOk &= addHeader("Connection: close");
    if (!headersOk) {
        transfer.setupError = "Out of memory for request headers";
        return;
    }

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Neither the list nor the POST body below is copied, so both live in the transfer until the
    // handle is gone.
    if (transfer.headerList != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    if (request.method == HttpMethod::Post) {
        static const char kEmpty[1] = {0};
        // A null body pointer would make libcurl read the body from stdin.
        const char* body = request.body.empty() ? kEmpty : reinterpret_cast<const char*>(request.body.data());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (request.rangeStart) {
        if (*request.rangeStart < 0) {
            transfer.setupError = "A range cannot start before the body";
            return;
        }
        // An offset of 500 gives "500-", sent as "Range: bytes=500-".
        const std::string range = std::to_string(*request.rangeStart) + "-";
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());  // libcurl copies it
    }
    if (!request.keepAlive) curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    if (request.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
    if (request.receiveBufferSize > 0) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, request.receiveBufferSize);
}

// Runs once libcurl is done with the transfer. The status is kept even on failure, so an answer
// cut off in its body can show 200 together with networkError.
void Finish(HttpTransfer& transfer, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.result.responseCode = status;
    if (code != CURLE_OK) {
        transfer.result.networkError = true;
        // A callback that stops the transfer surfaces in libcurl only as a write error, so the
        // recorded reason is more exact; next comes the detailed buffer, then the generic text for
        // the code.
        if (!transfer.stopReason.empty()) {
            transfer.result.error = transfer.stopReason;
        } else if (transfer.errorBuffer[0] != '\0') {
            transfer.result.error = transfer.errorBuffer;
        } else {
            transfer.result.error = curl_easy_strerror(code);
        }
    }
    Post(transfer);
}

std::once_flag& GlobalInit() {
    static std::once_flag flag;
    return flag;
}

}  // namespace

HttpWorker::HttpWorker() {
    // Answers are posted to the queue until the worker stops; making sure it
    // exists first makes it outlive the worker at exit.
    MainThreadQueue::Instance();
    std::call_once(GlobalInit(), [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        LogSink::Write(LogSeverity::Error, "HTTP client could not start: no multi handle");
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

// Stops the thread before anything it uses is torn down. Exchanges still queued or running end
// without a result being posted.
HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    // Freed here rather than with the members, because their easy handles have to be cleaned up
    // before curl_global_cleanup.
    pendingAdds_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

// Returns an exchange even when the request is refused; the failure is then posted as its result.
// The worker must be owned by a shared_ptr, or weak_from_this gives the exchange an empty pointer.
HttpExchangePtr HttpWorker::Start(HttpRequest request, HttpExchange::Completion completion) {
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->shared = std::make_shared<HttpTransferShared>();
    std::string url = request.url;
    transfer->request = std::move(request);
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
    }
    transfer->id = id;
    transfer->generation = MainThreadQueue::Instance().Generation();
    HttpExchangePtr exchange(new HttpExchange(id, std::move(url), weak_from_this(), transfer->shared));
    exchange->completion_ = std::move(completion);
    // Set before the transfer can fail, since Post needs it to find the exchange.
    transfer->exchange = exchange;

    Prepare(*transfer);
    if (!transfer->setupError.empty() || multi_ == nullptr) {
        LogSink::Write(LogSeverity::Error,
                       "HTTP request not sent: " + (transfer->setupError.empty() ? std::string("no HTTP client")
                                                                                 : transfer->setupError));
        FailWithoutSending(*transfer, transfer->setupError.empty() ? "No HTTP client" : transfer->setupError);
        return exchange;
    }
    {
        std::lock_guard lock(mutex_);
        pendingAdds_.push_back(std::move(transfer));
    }
    Wake();
    return exchange;
}

// Only queues the id. Run ignores one whose transfer has already finished.
void HttpWorker::Cancel(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        pendingCancels_.push_back(id);
    }
    Wake();
}

std::size_t HttpWorker::InFlight() const {
    std::lock_guard lock(mutex_);
    // Run moves transfers from the queue to the count under this mutex, so one in transit is
    // neither missed nor counted twice.
    return pendingAdds_.size() + activeCount_.load();
}

void HttpWorker::Wake() {
    // May be called from any thread; a wake-up sent before the poll starts makes the next poll
    // return at once, so none is lost.
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
}

void HttpWorker::Run() {
    for (;;) {
        std::vector<std::unique_ptr<HttpTransfer>> adds;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            adds.swap(pendingAdds_);
            cancels.swap(pendingCancels_);
            for (auto& transfer : adds) {
                if (curl_multi_add_handle(multi_, transfer->easy) == CURLM_OK) {
                    active_[transfer->id] = std::move(transfer);
                } else {
                    FailWithoutSending(*transfer, "Could not start the HTTP exchange");
                }
            }
            activeCount_ = active_.size();
        }
        // Cancels come after adds, so one queued right behind its Start finds the transfer in
        // active_. It leaves without a result being posted.
        for (const auto id : cancels) {
            const auto it = active_.find(id);
            if (it == active_.end()) continue;
            // An easy handle has to leave the multi handle before the transfer's destructor cleans
            // it up.
            curl_multi_remove_handle(multi_, it->second->easy);
            active_.erase(it);
        }

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;  // read before the handle leaves
            HttpTransfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            curl_multi_remove_handle(multi_, easy);
            if (transfer == nullptr) continue;
            // An exception escaping here would end the program, as nothing above it on this thread
            // catches.
            try {
                Finish(*transfer, code);
            } catch (const std::exception& e) {
                LogSink::Write(LogSeverity::Error, std::string("HTTP answer lost: ") + e.what());
            }
            active_.erase(transfer->id);
        }
        activeCount_ = active_.size();
        // Sleeps at most a second; socket activity, libcurl's own timers or Wake end it sooner.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, transfer] : active_) curl_multi_remove_handle(multi_, transfer->easy);
    active_.clear();
    activeCount_ = 0;
}

}  // namespace engine::detail
