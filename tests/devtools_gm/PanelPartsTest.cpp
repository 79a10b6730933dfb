// The developer panel's pieces on their own: number fields, the play-time
// text, the bounded log, the outcome counts and the error-line feed.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "devtools/gm/ChanceRolls.h"
#include "devtools/gm/ErrorLogFeed.h"
#include "devtools/gm/PanelLog.h"
#include "devtools/gm/PlayTimeText.h"
#include "devtools/gm/WholeNumber.h"
#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

namespace {

// Spaces around the number are dropped and a single sign is accepted, but any other leftover
// character gives nullopt rather than the digits read so far. Empty, blank and sign-only texts
// also give nullopt, so a caller can tell them apart from a typed 0.
TEST(WholeNumberTest, TakesTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"-3", -3},
        {"+4", 4},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},  // beyond int
        {"12abc", std::nullopt},       // digits first are not enough
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the text of the failing case, since every case fails on the same line below.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, ParseWholeNumber(c.text));
    }
}

// The day number starts at 1 and the hours wrap at 24. For 90061 seconds, one whole day of 86400
// leaves 3661, which is 1 hour, 1 minute and 1 second on day 2.
TEST(PlayTimeTextTest, ShowsHoursOfTheDayMinutesSecondsAndTheDayNumber) {
    struct Case {
        std::int64_t elapsed;
        const char* text;
    };
    // The last case relies on integer division rounding toward zero: -61 seconds is 0 hours, -1
    // minute and -1 second, and the whole days stay 0, so the text still says day 1.
    const Case cases[] = {
        {0, "00:00:00 - 1day"},
        {59, "00:00:59 - 1day"},
        {3599, "00:59:59 - 1day"},
        {86399, "23:59:59 - 1day"},
        {86400, "00:00:00 - 2day"},
        {90061, "01:01:01 - 2day"},
        {10 * 86400 + 5 * 3600 + 7, "05:00:07 - 11day"},
        {-61, "00:-01:-01 - 1day"},  // a start ahead of the clock counts down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(c.text, PlayTimeText(c.elapsed));
    }
}

TEST(PanelLogTest, PutsNewEntriesInFrontAndDropsTheOldestWholeLines) {
    PanelLog log;
    log.Prepend("first\n");
    log.Prepend("second\n");
    EXPECT_EQ("second\nfirst\n", log.text());

    // These lines add up to 78,890 bytes, so the two short lines from above fall off the end as
    // long as kMaxBytes is smaller than that.
    for (int i = 0; i < 5000; ++i) log.Prepend("error line " + std::to_string(i) + "\n");
    EXPECT_LE(log.text().size(), PanelLog::kMaxBytes);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(0u, log.text().rfind("error line 4999\n", 0)) << "the newest line is in front";
    EXPECT_EQ('\n', log.text().back()) << "only whole lines are kept";
    EXPECT_EQ(std::string::npos, log.text().find("first")) << "the oldest lines went";
}

TEST(PanelLogTest, ALineLongerThanTheLimitIsCutBetweenCharacters) {
    PanelLog log;
    // Without a line break there is no whole line to drop, so the log has to shorten the entry
    // itself.
    std::string huge;
    while (huge.size() < PanelLog::kMaxBytes + 10) huge += "天";  // three bytes each, no line break
    log.Prepend(huge);
    ASSERT_LE(log.text().size(), PanelLog::kMaxBytes);
    // The text holds nothing but three-byte characters, so a remainder here means that the cut
    // fell inside one.
    EXPECT_EQ(0u, log.text().size() % 3) << "a character was cut in half";
}

TEST(OutcomeCountsTest, CountsInTheOrderOutcomesFirstCameUp) {
    int draw = 0;
    const char* sequence[] = {"3", "1", "3", "3", "1", "7"};
    // The lambda moves through the array on each call, so Roll must call it exactly six times; a
    // seventh call would read past the end.
    const OutcomeCounts counts = OutcomeCounts::Roll(6, [&] { return std::string(sequence[draw++]); });
    EXPECT_EQ(6, counts.rolls);
    EXPECT_FALSE(counts.capped);
    // The order is that of first appearance, neither by value nor by count: 3 came first, then 1,
    // then 7.
    EXPECT_EQ("{\n    \"3\": 3,\n    \"1\": 2,\n    \"7\": 1\n}", counts.Json());
}

TEST(OutcomeCountsTest, NoRollsGiveAnEmptyObjectAndAHugeCountIsCapped) {
    int calls = 0;
    const auto outcome = [&] {
        ++calls;
        return std::string("x");
    };
    EXPECT_EQ("{}", OutcomeCounts::Roll(0, outcome).Json());
    // A negative count behaves like zero: the outcome function is not called at all.
    EXPECT_EQ("{}", OutcomeCounts::Roll(-5, outcome).Json());
    EXPECT_EQ(0, calls);

    const OutcomeCounts huge = OutcomeCounts::Roll(2000000000, outcome);
    EXPECT_TRUE(huge.capped);
    EXPECT_EQ(OutcomeCounts::kMaxRolls, huge.rolls);
    // The cap limits the work done and not just the number reported.
    EXPECT_EQ(OutcomeCounts::kMaxRolls, calls);
    ASSERT_EQ(1u, huge.counts.size());
    EXPECT_EQ(OutcomeCounts::kMaxRolls, huge.counts[0].second);
}

// The main thread queue is one instance shared by the whole process, so it is emptied on both
// sides of each test; otherwise a line queued by one test would arrive in the next.
class ErrorLogFeedTest : public ::testing::Test {
protected:
    void SetUp() override { engine::MainThreadQueue::Instance().Drain(); }
    // The test's local feed is gone by now but heard_ still exists, so queued calls that hold the
    // fixture run before the vector is destroyed.
    void TearDown() override { engine::MainThreadQueue::Instance().Drain(); }

    engine::LogCapture quiet_;  // keeps the lines off the test's output
    std::vector<std::string> heard_;
};

TEST_F(ErrorLogFeedTest, ErrorLinesOfAnyThreadArriveAtTheNextDrainAndNothingAfterStop) {
    ErrorLogFeed feed;
    feed.Start([this](const std::string& line) { heard_.push_back(line); });
    engine::LogSink::Write(engine::LogSeverity::Error, "main thread error");
    engine::LogSink::Write(engine::LogSeverity::Warning, "a warning");
    engine::LogSink::Write(engine::LogSeverity::Info, "some info");
    std::thread worker([] { engine::LogSink::Write(engine::LogSeverity::Error, "worker error"); });
    // Joining before the drain makes sure the worker's line is queued by then, and fixes its place
    // behind the main thread's line.
    worker.join();
    EXPECT_TRUE(heard_.empty()) << "never inside the call that logged";

    engine::MainThreadQueue::Instance().Drain();
    EXPECT_EQ((std::vector<std::string>{"main thread error", "worker error"}), heard_);

    // This line is already queued when Stop() runs. The count staying at 2 shows that Stop() also
    // discards lines waiting for a drain.
    engine::LogSink::Write(engine::LogSeverity::Error, "on its way when the feed stops");
    feed.Stop();
    engine::LogSink::Write(engine::LogSeverity::Error, "after the stop");
    engine::MainThreadQueue::Instance().Drain();
    EXPECT_EQ(2u, heard_.size());
    EXPECT_FALSE(feed.IsStarted());
}

TEST_F(ErrorLogFeedTest, StartingAgainKeepsOneListener) {
    ErrorLogFeed feed;
    feed.Start([this](const std::string& line) { heard_.push_back("old " + line); });
    // The second Start() replaces the first listener. Were both kept, heard_ would also hold "old
    // once".
    feed.Start([this](const std::string& line) { heard_.push_back(line); });
    engine::LogSink::Write(engine::LogSeverity::Error, "once");
    engine::MainThreadQueue::Instance().Drain();
    EXPECT_EQ((std::vector<std::string>{"once"}), heard_);
}

TEST_F(ErrorLogFeedTest, ListenersHearLinesWhateverWriterIsInstalled) {
    ErrorLogFeed feed;
    feed.Start([this](const std::string& line) { heard_.push_back(line); });
    {
        engine::LogCapture inner;  // replaces and then restores the writer
        engine::LogSink::Write(engine::LogSeverity::Error, "during a capture");
    }
    engine::LogSink::Write(engine::LogSeverity::Error, "after it");
    engine::MainThreadQueue::Instance().Drain();
    EXPECT_EQ((std::vector<std::string>{"during a capture", "after it"}), heard_);
}

}  // namespace
