/*
 * Exercises the two ways of reading the log, a capture that takes over as writer and a listener
 * that hears lines whoever the writer is, and then the queue that holds posted work until it is
 * drained. Captures nest: the inner one replaces the writer it finds and gives it back when it
 * ends. Writer, listeners and queue outlive a single test, so a test puts back what it replaced
 * and empties the queue before counting.
 */
#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(LogCaptureTest, RecordsLinesAndRestoresThePreviousWriter) {
    LogCapture outer;
    {
        // Without forwarding the inner capture keeps its lines to itself, so "inner line" must be
        // absent from the exact list expected of the outer one.
        LogCapture inner;
        LogSink::Write(LogSeverity::Warning, "inner line");
        EXPECT_TRUE(inner.Contains("inner"));
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].severity, LogSeverity::Warning);
    }
    LogSink::Write(LogSeverity::Info, "outer line");
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer line"});
}

TEST(LogCaptureTest, ForwardingCaptureStillReachesTheOuterWriter) {
    LogCapture outer;
    {
        LogCapture inner(/*forward=*/true);
        LogSink::Write(LogSeverity::Error, "both");
    }
    EXPECT_EQ(outer.Count("both"), 1u);
}

// Workers (HTTP, the server's threads) log while tests open and close captures.
TEST(LogCaptureTest, ACaptureMayEndWhileAnotherThreadIsWriting) {
    // The silent writer lies beneath the forwarding captures, so the worker's flood of lines ends
    // here and not in real output.
    LogSink::Writer previous = LogSink::SetWriter([](LogSeverity, std::string_view) {});
    std::atomic<bool> stop{false};
    std::thread writer([&stop] {
        while (!stop) LogSink::Write(LogSeverity::Info, "from a worker");
    });
    for (int i = 0; i < 2000; ++i) {
        auto capture = std::make_unique<LogCapture>(/*forward=*/true);
        std::this_thread::yield();
    }
    stop = true;
    // The worker reads stop by reference and may be in the middle of a write, so it has to end
    // before the writer is put back and the locals go.
    writer.join();
    LogSink::SetWriter(std::move(previous));
}

TEST(LogListenerTest, HearsEveryLineUnderAnyWriterUntilRemoved) {
    LogCapture quiet;
    std::vector<std::string> heard;
    const int id = LogSink::AddListener([&heard](LogSeverity, std::string_view text) { heard.emplace_back(text); });
    LogSink::Write(LogSeverity::Error, "one");
    {
        LogCapture inner;  // a writer that comes and goes beneath the listener
        LogSink::Write(LogSeverity::Info, "two");
    }
    LogSink::RemoveListener(id);
    LogSink::Write(LogSeverity::Error, "three");
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), heard);
}

TEST(LogListenerTest, AListenerMayLogAgainWithoutDeadlock) {
    LogCapture capture;
    thread_local int depth = 0;
    const int id = LogSink::AddListener([](LogSeverity, std::string_view text) {
        // The nested write calls this listener again on the same thread; depth is 1 by then, so
        // that call returns and just one extra line results.
        if (depth > 0 || text != "first") return;
        ++depth;
        LogSink::Write(LogSeverity::Info, "from the listener");
        --depth;
    });
    LogSink::Write(LogSeverity::Info, "first");
    LogSink::RemoveListener(id);
    EXPECT_EQ((std::vector<std::string>{"first", "from the listener"}), capture.Texts());
}

TEST(LogListenerTest, ListenersComeAndGoWhileAnotherThreadIsWriting) {
    LogSink::Writer previous = LogSink::SetWriter([](LogSeverity, std::string_view) {});
    std::atomic<bool> stop{false};
    std::thread writer([&stop] {
        while (!stop) LogSink::Write(LogSeverity::Error, "from a worker");
    });
    std::atomic<int> calls{0};
    for (int i = 0; i < 2000; ++i) {
        const int id = LogSink::AddListener([&calls](LogSeverity, std::string_view) { ++calls; });
        std::this_thread::yield();
        LogSink::RemoveListener(id);
    }
    stop = true;
    writer.join();
    LogSink::SetWriter(std::move(previous));
}

TEST(MainThreadQueueTest, WorkPostedFromAWorkerRunsOnDrain) {
    auto& queue = MainThreadQueue::Instance();
    queue.Drain();
    int ran = 0;
    std::thread worker([&] { queue.Post([&] { ++ran; }); });
    worker.join();
    // Posting alone runs nothing. The drain below runs the work on this thread, so ran can be a
    // plain int.
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    auto& queue = MainThreadQueue::Instance();
    queue.Drain();
    int second = 0;
    // The first drain runs the outer work, which posts the inner one. That one stays queued, so
    // work that reposts itself cannot keep a drain from ending.
    queue.Post([&] { queue.Post([&] { ++second; }); });
    queue.Drain();
    EXPECT_EQ(second, 0);
    queue.Drain();
    EXPECT_EQ(second, 1);
}

TEST(MainThreadQueueTest, DiscardDropsWaitingWorkUnrunAndStartsAGeneration) {
    auto& queue = MainThreadQueue::Instance();
    queue.Drain();
    const std::uint64_t before = queue.Generation();
    int ran = 0;
    auto held = std::make_shared<int>(0);
    queue.Post([&ran, held] { ++ran; });
    queue.Post([&ran] { ++ran; });
    EXPECT_EQ(queue.DiscardPending(), 2u);
    // The queued closure held a second reference; the count is back to 1 only because discarding
    // destroys the closure, not just skips it.
    EXPECT_EQ(held.use_count(), 1) << "what the dropped work held is freed";
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran, 0);
    EXPECT_NE(queue.Generation(), before);
}

}  // namespace
}  // namespace engine
