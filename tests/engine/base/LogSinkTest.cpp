#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

TEST(LogCaptureTest, RecordsLinesAndRestoresThePreviousWriter) {
    LogCapture outer;
    {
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

TEST(MainThreadQueueTest, WorkPostedFromAWorkerRunsOnDrain) {
    auto& queue = MainThreadQueue::Instance();
    queue.Drain();
    int ran = 0;
    std::thread worker([&] { queue.Post([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    auto& queue = MainThreadQueue::Instance();
    queue.Drain();
    int second = 0;
    queue.Post([&] { queue.Post([&] { ++second; }); });
    queue.Drain();
    EXPECT_EQ(second, 0);
    queue.Drain();
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace engine
