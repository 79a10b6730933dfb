/*
 * Drives the HTTP client against a real loopback peer and checks what an exchange reports once it
 * ends. The test thread plays the main thread: a transfer runs on a worker, its answer is posted
 * to MainThreadQueue, and the exchange becomes done when the test drains that queue. Reader
 * callbacks are the exception, as they run on the worker and need locked or atomic state. Client
 * and queue are shared by the whole process, so the fixture waits for transfers to end and empties
 * the queue between tests. Dropping the exchange pointer cancels the request, so a test holds it
 * for as long as it wants an answer.
 */
#include "engine/net/HttpClient.h"

#include "LoopbackServer.h"
#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackServer;

// The frame loop's part: drain the main-thread queue until something holds.
bool DrainUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    // A steady clock keeps the limit right even if the system time is changed. The deadline is
    // looked at after a drain, so the queue is drained at least once unless the condition already
    // holds.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        MainThreadQueue::Instance().Drain();
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Needs the caller to keep draining on this thread: sleeping or blocking alone would never make an
// answered exchange done. False means the time limit ran out.
bool Finish(const HttpExchangePtr& exchange) {
    return DrainUntil([&] { return exchange->IsDone(); });
}

class HttpClientTest : public testing::Test {
protected:
    void TearDown() override {
        // Released first, because a "/hold" handler still waiting would keep its transfer in
        // flight until its own timeout.
        server_.Release();
        // Every transfer, aborted ones included, must be gone before the next test.
        EXPECT_TRUE(DrainUntil([] { return HttpClient::Instance().InFlight() == 0; }));
        // DrainUntil returns without draining when nothing is in flight, so whatever is still
        // queued is run off here and not in the next test.
        MainThreadQueue::Instance().Drain();
    }

    // The client is the shared instance, while the server is new for each test, so hit counts
    // start at zero and "/hold" starts unreleased.
    HttpClient& client_ = HttpClient::Instance();
    LoopbackServer server_;
};

TEST_F(HttpClientTest, StatusCodesAndBodiesComeBackAsTheyAre) {
    struct Case {
        int status;
        const char* body;
    };
    // 404 and 500 are answers like any other: they carry a status and a body and are not network
    // errors. 204 has no body by definition, so the expected text is empty.
    for (const Case c : {Case{200, "status 200"}, Case{204, ""}, Case{404, "status 404"}, Case{500, "status 500"}}) {
        auto exchange = client_.Get(server_.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(Finish(exchange)) << c.status;
        EXPECT_FALSE(exchange->IsNetworkError()) << exchange->Error();
        EXPECT_EQ(exchange->ResponseCode(), c.status);
        EXPECT_EQ(exchange->BodyText(), c.body);
        EXPECT_EQ(exchange->Result().IsHttpError(), c.status >= 400);
        // Progress must end at 1 for the empty 204 answer too, where there are no bytes to measure
        // it by.
        EXPECT_FLOAT_EQ(exchange->Progress(), 1.0f);
    }
}

TEST_F(HttpClientTest, BinaryBodiesRoundTripWithZeroBytes) {
    std::vector<std::uint8_t> body(4096 + 72);
    // The cast wraps at 256, so i = 37 gives 259 and is stored as 3. As 7 is odd, all 256 byte
    // values occur in the 4168 bytes.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    body[0] = 0;
    // Index 100 would hold 188 (700 modulo 256). The zero near the start shows a body handled as a
    // C string, which would be cut there.
    body[100] = 0;
    auto exchange = client_.Post(server_.Url("/echo"), body);
    ASSERT_TRUE(Finish(exchange));
    EXPECT_EQ(exchange->ResponseCode(), 200);
    EXPECT_EQ(exchange->Body(), body);
    // The server sends this header as "X-Content-Type-Seen", so finding it in lower case shows
    // that the lookup ignores case.
    EXPECT_EQ(exchange->Result().Header("x-content-type-seen"), "application/octet-stream");

    // A POST without any bytes is still a complete request and gets a normal 200, not an error.
    auto empty = client_.Post(server_.Url("/echo"), {});
    ASSERT_TRUE(Finish(empty));
    EXPECT_EQ(empty->ResponseCode(), 200);
    EXPECT_TRUE(empty->Body().empty());
}

TEST_F(HttpClientTest, RequestHeadersArriveAndHeadersWithLineBreaksAreRefused) {
    auto exchange = client_.Get(server_.Url("/headers"), {{"appver", "1.0"}, {"channel", "3"}, {"language", "1"}});
    ASSERT_TRUE(Finish(exchange));
    EXPECT_EQ(exchange->BodyText(), "appver=1.0\nchannel=3\nlanguage=1\nempty=<none>\nRange=<none>\nConnection=<none>\n");

    LogCapture log;
    // The CR LF in the value would end the header line and begin a second header. The client
    // refuses the whole request before sending, so the hit count below stays at the 1 of the first
    // request.
    auto injected = client_.Get(server_.Url("/headers"), {{"appver", "1.0\r\nX-Evil: 1"}});
    ASSERT_TRUE(Finish(injected));
    EXPECT_TRUE(log.Contains("not sent"));
    EXPECT_TRUE(injected->IsNetworkError());
    EXPECT_NE(injected->Error().find("line break"), std::string::npos);
    EXPECT_EQ(server_.Hits("/headers"), 1);
}

TEST_F(HttpClientTest, PostSendsExactlyTheGivenHeadersAndBody) {
    testing_support::RawPeer peer;
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "ab".
    const std::string body("ab\0cd", 5);
    auto exchange = client_.Post(peer.Url("/getCipher"), std::vector<std::uint8_t>(body.begin(), body.end()),
                                 {{"appver", ""}, {"channel", "0"}});
    // Blocks this thread without draining, which works because the worker does the sending. The
    // exchange itself is finished afterwards.
    const std::string request = peer.Request();
    ASSERT_TRUE(Finish(exchange));
    EXPECT_EQ(exchange->BodyText(), "ok");
    EXPECT_TRUE(request.starts_with("POST /getCipher HTTP/1.1\r\n")) << request;
    // A header with an empty value must still go out, as the name and a colon with nothing behind
    // it.
    EXPECT_NE(request.find("\r\nappver:\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nchannel: 0\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/octet-stream\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nContent-Length: 5\r\n"), std::string::npos) << request;
    // With an Expect header the client would hold the body back for an interim answer, which this
    // peer does not give.
    EXPECT_EQ(request.find("Expect"), std::string::npos) << request;
    // The match at the very end shows that the five bytes follow the blank line unchanged and that
    // nothing comes after them.
    EXPECT_TRUE(request.ends_with("\r\n\r\n" + body)) << request;
}

TEST_F(HttpClientTest, RedirectIsReportedAndNotFollowed) {
    auto exchange = client_.Get(server_.Url("/redirect"));
    ASSERT_TRUE(Finish(exchange));
    EXPECT_FALSE(exchange->IsNetworkError());
    // The 302 goes to the caller as the final result, with the target left in Location. Zero hits
    // on the target prove that no second request was made.
    EXPECT_EQ(exchange->ResponseCode(), 302);
    EXPECT_EQ(exchange->Result().Header("Location"), "/status/200");
    EXPECT_EQ(server_.Hits("/status/200"), 0);
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkErrorWithAText) {
    auto exchange = client_.Get("http://127.0.0.1:" + std::to_string(testing_support::UnusedPort()) + "/setting");
    ASSERT_TRUE(Finish(exchange));
    EXPECT_TRUE(exchange->IsNetworkError());
    EXPECT_FALSE(exchange->Error().empty());
    // Code 0 stands for no HTTP status at all, which tells a failed connection from an error
    // answer such as 500.
    EXPECT_EQ(exchange->ResponseCode(), 0);
}

TEST_F(HttpClientTest, OnlyWebAddressesAreRequested) {
    LogCapture log;
    // Refused by its scheme, and reported through the exchange like a failed transfer. The empty
    // body shows that no local file was read.
    auto exchange = client_.Get("file:///etc/passwd");
    ASSERT_TRUE(Finish(exchange));
    EXPECT_TRUE(log.Contains("Only http and https"));
    EXPECT_TRUE(exchange->IsNetworkError());
    EXPECT_TRUE(exchange->Body().empty());
}

TEST_F(HttpClientTest, RangeRequestGetsTheTailOfTheBody) {
    HttpRequest request;
    request.url = server_.Url("/file");
    // The file has 1000 bytes, so starting at 990 leaves the ten bytes 990 to 999, and the server
    // answers 206 for a partial body.
    request.rangeStart = 990;
    auto exchange = client_.Send(std::move(request));
    ASSERT_TRUE(Finish(exchange));
    EXPECT_EQ(exchange->ResponseCode(), 206);
    EXPECT_EQ(exchange->BodyText(), LoopbackServer::FilePayload().substr(990));

    HttpRequest ask;
    ask.url = server_.Url("/headers");
    // A start of 0 is not the same as no range: it still sends "bytes=0-", while a request that
    // leaves the field alone sends no Range header.
    ask.rangeStart = 0;
    ask.keepAlive = false;
    auto echoed = client_.Send(std::move(ask));
    ASSERT_TRUE(Finish(echoed));
    EXPECT_NE(echoed->BodyText().find("Range=bytes=0-\n"), std::string::npos);
    EXPECT_NE(echoed->BodyText().find("Connection=close\n"), std::string::npos);
}

TEST_F(HttpClientTest, StreamedReadsHandOverChunksOnTheWorkerThread) {
    // Written by the reader callbacks on the worker and read by the test, hence the mutex. The
    // callbacks share ownership, so it lives on even if an assertion ends the test early.
    struct Seen {
        std::mutex mutex;
        std::string body;
        int chunks = 0;
        long headCode = 0;
        // Empty means that the answer gave no length, which must stay distinct from a length of 0.
        std::optional<std::int64_t> headLength;
        bool onMainThread = false;
    };
    auto seen = std::make_shared<Seen>();
    const auto mainThread = std::this_thread::get_id();
    const auto streamFrom = [&](const std::string& path) {
        HttpRequest request;
        request.url = server_.Url(path);
        request.onResponseHead = [seen, mainThread](const HttpResponseHead& head) {
            std::lock_guard lock(seen->mutex);
            seen->headCode = head.responseCode;
            seen->headLength = head.contentLength;
            // Collected with |=, so a single call on the main thread is enough to fail the check
            // later.
            seen->onMainThread |= std::this_thread::get_id() == mainThread;
            return true;
        };
        request.onBodyChunk = [seen, mainThread](std::span<const std::uint8_t> chunk) {
            std::lock_guard lock(seen->mutex);
            seen->body.append(chunk.begin(), chunk.end());
            ++seen->chunks;
            seen->onMainThread |= std::this_thread::get_id() == mainThread;
            // True asks for more; the head reader of the next test returns false and ends the
            // exchange.
            return true;
        };
        return client_.Send(std::move(request));
    };

    auto chunked = streamFrom("/stream");
    ASSERT_TRUE(Finish(chunked));
    EXPECT_FALSE(chunked->IsNetworkError()) << chunked->Error();
    // With a chunk reader set, the bytes go to the reader and are not also gathered in the
    // exchange.
    EXPECT_TRUE(chunked->Body().empty());
    {
        std::lock_guard lock(seen->mutex);
        EXPECT_EQ(seen->body.size(), 5000u);
        // The server sends 1000 letters each of a to e, so offset 4000 is the first "e".
        EXPECT_EQ(seen->body.substr(4000, 3), "eee");
        // The pieces seen need not match the server's five writes, but a count of 1 would mean the
        // body was gathered before it was handed over.
        EXPECT_GE(seen->chunks, 2);
        EXPECT_EQ(seen->headCode, 200);
        // A chunked answer has no Content-Length, so there is no length to report.
        EXPECT_FALSE(seen->headLength.has_value());
        EXPECT_FALSE(seen->onMainThread);
        // Both streams append to the same string; without this the 5000 letters would stand in
        // front of the file's bytes.
        seen->body.clear();
    }

    auto sized = streamFrom("/file");
    ASSERT_TRUE(Finish(sized));
    std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->headLength, 1000);
    EXPECT_EQ(seen->body, LoopbackServer::FilePayload());
}

TEST_F(HttpClientTest, AReaderCanStopTheExchange) {
    HttpRequest request;
    request.url = server_.Url("/file");
    // "/file" announces 1000 bytes, so the test against 100 is false and the transfer stops. An
    // answer without a length would pass, because an empty optional compares less than a number.
    request.onResponseHead = [](const HttpResponseHead& head) { return head.contentLength <= 100; };
    auto exchange = client_.Send(std::move(request));
    ASSERT_TRUE(Finish(exchange));
    EXPECT_TRUE(exchange->IsNetworkError());
    EXPECT_EQ(exchange->Error(), "Stopped by the response reader");
    // The status had already arrived with the head, so it is kept although the exchange ends as a
    // network error.
    EXPECT_EQ(exchange->ResponseCode(), 200);
}

TEST_F(HttpClientTest, TheHeadReaderHearsTheStatusText) {
    struct Case {
        int status;
        const char* text;
    };
    for (const Case c : {Case{200, "OK"}, Case{404, "Not Found"}, Case{500, "Internal Server Error"}}) {
        // The marker stays in place if the head reader is never called, so that case cannot be
        // mistaken for an empty status text.
        auto text = std::make_shared<std::string>("<none>");
        auto mutex = std::make_shared<std::mutex>();
        HttpRequest request;
        request.url = server_.Url("/status/" + std::to_string(c.status));
        request.onResponseHead = [text, mutex](const HttpResponseHead& head) {
            std::lock_guard lock(*mutex);
            *text = head.reasonPhrase;
            return true;
        };
        auto exchange = client_.Send(std::move(request));
        ASSERT_TRUE(Finish(exchange));
        std::lock_guard lock(*mutex);
        EXPECT_EQ(*text, c.text) << c.status;
    }
}

TEST_F(HttpClientTest, CompletionRunsOnceOnTheMainThread) {
    int runs = 0;
    std::thread::id ranOn;
    // The callback writes to locals by reference. They are declared before the exchange and so
    // outlive it, even when an assertion leaves the test early.
    auto exchange = client_.Get(server_.Url("/status/200"), {}, [&](HttpExchange& done) {
        ++runs;
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(done.IsDone());
        EXPECT_EQ(done.ResponseCode(), 200);
    });
    ASSERT_TRUE(Finish(exchange));
    // One more drain would bring out a completion that had been queued twice.
    MainThreadQueue::Instance().Drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    int late = 0;
    exchange->OnComplete([&](HttpExchange&) { ++late; });  // already done: runs at once
    EXPECT_EQ(late, 1);
}

TEST_F(HttpClientTest, ExchangesRunSideBySide) {
    auto held = client_.Get(server_.Url("/hold"));
    // Makes sure the first request is really blocked in the server before the second starts. A
    // client that ran one transfer at a time would finish the quick one only after the held one.
    ASSERT_TRUE(server_.WaitForHeld());
    auto quick = client_.Get(server_.Url("/status/200"));
    ASSERT_TRUE(Finish(quick));
    EXPECT_FALSE(held->IsDone());
    server_.Release();
    ASSERT_TRUE(Finish(held));
    EXPECT_EQ(held->BodyText(), "held");
}

TEST_F(HttpClientTest, AbortEndsTheExchangeAtOnceAndNothingFollows) {
    bool completed = false;
    auto exchange = client_.Get(server_.Url("/hold"), {}, [&](HttpExchange&) { completed = true; });
    ASSERT_TRUE(server_.WaitForHeld());
    // Takes effect within the call: the checks below pass without a drain in between. The worker's
    // transfer ends a little later, so InFlight is polled.
    exchange->Abort();
    EXPECT_TRUE(exchange->IsDone());
    EXPECT_TRUE(exchange->IsNetworkError());
    EXPECT_TRUE(exchange->Result().aborted);
    EXPECT_EQ(exchange->Error(), "Request aborted");
    EXPECT_TRUE(DrainUntil([&] { return client_.InFlight() == 0; }));
    // Now the server may answer. The pause gives a stray answer time to reach the queue, so the
    // drain would run it if it had not been dropped.
    server_.Release();
    std::this_thread::sleep_for(50ms);
    MainThreadQueue::Instance().Drain();
    EXPECT_FALSE(completed);
    // A late answer must not overwrite the result that the abort has set.
    EXPECT_EQ(exchange->Error(), "Request aborted");
    exchange->Abort();  // twice is harmless

    // Aborted before the worker even picked it up.
    auto early = client_.Get(server_.Url("/status/200"), {}, [&](HttpExchange&) { completed = true; });
    early->Abort();
    EXPECT_TRUE(DrainUntil([&] { return client_.InFlight() == 0; }));
    std::this_thread::sleep_for(20ms);
    MainThreadQueue::Instance().Drain();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(early->Result().aborted);
}

TEST_F(HttpClientTest, DroppingAnExchangeInFlightCancelsItSafely) {
    bool completed = false;
    auto held = client_.Get(server_.Url("/hold"), {}, [&](HttpExchange&) { completed = true; });
    ASSERT_TRUE(server_.WaitForHeld());
    // The transfer in flight does not keep the exchange alive, so letting go of the last pointer
    // is what cancels it.
    held.reset();
    EXPECT_TRUE(DrainUntil([&] { return client_.InFlight() == 0; }));

    // Dropped while chunks stream in: the reader is never called afterwards.
    auto calls = std::make_shared<std::atomic<int>>(0);
    HttpRequest request;
    request.url = server_.Url("/stream");
    request.onBodyChunk = [calls](std::span<const std::uint8_t>) {
        ++*calls;
        return true;
    };
    auto streaming = client_.Send(std::move(request));
    // Waits for a first chunk so that the drop falls in the middle of the stream, which the server
    // paces with short pauses.
    ASSERT_TRUE(DrainUntil([&] { return calls->load() > 0; }));
    streaming.reset();
    // Read after reset() has returned. Any reader call from then on would raise the count above
    // this value and fail the comparison below.
    const int atDrop = calls->load();
    EXPECT_TRUE(DrainUntil([&] { return client_.InFlight() == 0; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(calls->load(), atDrop);
    EXPECT_FALSE(completed);
}

TEST_F(HttpClientTest, AnAnswerForAnExchangeNobodyHoldsIsDropped) {
    bool completed = false;
    auto exchange = client_.Get(server_.Url("/status/200"), {}, [&](HttpExchange&) { completed = true; });
    // Let the worker finish and post the answer, but do not drain it yet.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (MainThreadQueue::Instance().Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    // Without a queued answer the rest would pass without testing anything, so the test stops here
    // if the wait timed out.
    ASSERT_GT(MainThreadQueue::Instance().Pending(), 0u);
    // The answer is already in the queue, so cancelling the transfer is not enough: the queued
    // entry must notice at drain time that its exchange is gone.
    exchange.reset();
    MainThreadQueue::Instance().Drain();
    EXPECT_FALSE(completed);
}

// An application torn down while an exchange it began is in flight: the
// answer must not reach the next application's frame loop.
TEST_F(HttpClientTest, AnAnswerArrivingAfterADiscardIsDropped) {
    bool staleCompleted = false;
    auto stale = client_.Get(server_.Url("/hold"), {}, [&](HttpExchange&) { staleCompleted = true; });
    ASSERT_TRUE(server_.WaitForHeld());
    // Nothing has been answered yet at this point, so the discard must also cover what earlier
    // work posts later, not just the entries now in the queue.
    MainThreadQueue::Instance().DiscardPending();
    server_.Release();
    EXPECT_TRUE(DrainUntil([&] { return client_.InFlight() == 0; }));
    std::this_thread::sleep_for(20ms);
    MainThreadQueue::Instance().Drain();
    EXPECT_FALSE(staleCompleted);
    // Its answer was thrown away, so this exchange stays unfinished. Waiting for it with Finish
    // would run into the time limit.
    EXPECT_FALSE(stale->IsDone());

    // The discard must not shut the queue for good: an exchange begun after it completes as usual.
    bool freshCompleted = false;
    auto fresh = client_.Get(server_.Url("/status/200"), {}, [&](HttpExchange&) { freshCompleted = true; });
    ASSERT_TRUE(Finish(fresh));
    EXPECT_TRUE(freshCompleted);
}

TEST_F(HttpClientTest, ACompletionThatThrowsDoesNotEscapeTheDrain) {
    LogCapture log;
    auto exchange =
        client_.Get(server_.Url("/status/200"), {}, [](HttpExchange&) { throw std::runtime_error("handler bug"); });
    // The exception is caught inside the drain and its text logged, and the exchange still counts
    // as done.
    EXPECT_NO_THROW(EXPECT_TRUE(Finish(exchange)));
    EXPECT_TRUE(log.Contains("handler bug"));
}

}  // namespace
}  // namespace engine
