/*
 * Checks the text that the log's formatter builds and the severity with which each line reaches
 * the engine's sink. The formatter is tested alone through a table of cases, and the whole path
 * through a LogCapture that collects the lines. Both halves rest on one rule: a placeholder that
 * cannot be filled is written as it stands and does not raise an error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/base/LogSink.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/log/Log.h"

namespace {

struct FormatCase {
    const char* format;
    std::vector<std::string> args;
    const char* expected;
};

class LogFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LogFormat, FillsPlaceholdersAndNeverFails) {
    EXPECT_EQ(Log::Format(GetParam().format, GetParam().args), GetParam().expected);
}

std::string FormatCaseName(const ::testing::TestParamInfo<FormatCase>& test) {
    // The names are matched to the cases by position, so a new case needs its name at the same
    // place in this list. An index past the end falls back to a numbered name, such as Case11.
    static const char* const kNames[] = {"TwoArguments",     "RepeatedPlaceholder", "TextBeforeIt",
                                         "StrayOpeningBrace", "LoneBraces",          "DoubledBraces",
                                         "MissingArgument",  "FormatAndAlignment",  "NotAPlaceholder",
                                         "HugeIndex",        "EmptyFormat"};
    return test.index < std::size(kNames) ? std::string(kNames[test.index]) : "Case" + std::to_string(test.index);
}

// Doubled braces turn into single ones and are not filled, so {{0}} {0} with 5 gives {0} 5. Format
// and alignment parts are accepted but have no effect: {0:F2} with 1.5 stays 1.5. The twenty-digit
// index is too large for a 64-bit integer and must be left as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogFormat,
    ::testing::Values(FormatCase{"{0} and {1}", {"3", "x"}, "3 and x"},
                      FormatCase{"{1}{0}{1}", {"a", "b"}, "bab"},
                      FormatCase{"On Hide:{0}", {"MainPanel"}, "On Hide:MainPanel"},
                      FormatCase{"stray { brace {0}", {"1"}, "stray { brace 1"},
                      FormatCase{"} lone {0", {"1"}, "} lone {0"},
                      FormatCase{"{{0}} {0}", {"5"}, "{0} 5"},
                      FormatCase{"{2} missing", {"1"}, "{2} missing"},
                      FormatCase{"{0:F2} {1,5}", {"1.5", "x"}, "1.5 x"},
                      FormatCase{"{x} {} {-1}", {"1"}, "{x} {} {-1}"},
                      FormatCase{"{99999999999999999999}", {"1"}, "{99999999999999999999}"},
                      FormatCase{"", {"1"}, ""}),
    FormatCaseName);

TEST(LogTest, LinesGoToTheSinkWithTheirSeverity) {
    engine::LogCapture log;
    // Without arguments the message is not formatted, so {0} stays in the text.
    Log::I("{0} apples");
    Log::I("{0} apples", 3);
    Log::I("createNew:{0}", false);
    Log::I("{0}|{1}|{2}", 0.5, GameSystemEvents::OnPanelShow, std::string("txt"));
    Log::W("always formatted {0}");
    Log::W("count {0}", 2);
    Log::E("bad {");
    Log::E("bad {0}", engine::Payload{std::any(7)});
    Log::E(std::runtime_error("boom"));

    const auto lines = log.Lines();
    // Stops the test on a wrong count, since the loop below uses the line index to read an array
    // of nine entries.
    ASSERT_EQ(lines.size(), 9u);
    const std::pair<engine::LogSeverity, std::string> expected[] = {
        {engine::LogSeverity::Info, "{0} apples"},
        {engine::LogSeverity::Info, "3 apples"},
        {engine::LogSeverity::Info, "createNew:False"},
        {engine::LogSeverity::Info, "0.5|OnPanelShow|txt"},
        {engine::LogSeverity::Warning, "always formatted {0}"},
        {engine::LogSeverity::Warning, "count 2"},
        {engine::LogSeverity::Error, "bad {"},
        {engine::LogSeverity::Error, "bad 7"},
        {engine::LogSeverity::Error, "boom"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].severity, expected[i].first) << i;
        EXPECT_EQ(lines[i].text, expected[i].second) << i;
    }
}

// An empty payload counts as no arguments, and one that is too short fills what it can: with a
// single 1, {0} {1} becomes 1 {1}.
TEST(LogTest, AnEmptyArgumentListWritesTheMessageAsGiven) {
    engine::LogCapture log;
    Log::I("{0} kept", engine::Payload{});
    Log::I("{0} {1}", engine::Payload{std::any(1)});
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"{0} kept", "1 {1}"}));
    EXPECT_EQ(Log::Level(), LogLevel::Normal);
}

}  // namespace
