// Answers the real server never gives, handed straight to the handlers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "engine/base/LogSink.h"
#include "engine/json/RecordSerializer.h"
#include "core/records/GameSaveUtil.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "online/server/ClockAnswers.h"
#include "online/server/RealNameAnswers.h"
#include "online/server/SaveAnswers.h"
#include "core/game/systems/ResourcesSystem.h"
#include "framework/message/MessageBox.h"
#include "core/world/TimeUtil.h"
#include "online/server/ServerTime.h"

namespace {

// No server is started here. The handlers are static functions that take the answer's text, so a
// test calls them directly and then looks at the callback and the live state. The mail event is
// counted because some answers must raise it and others must not.
class AnswerHandlersTest : public onlinetest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        KEventSystem::RegisterEvent(GameSystemEvents::SysMailStateUpdate,
                                    OnEvent([this](int, const engine::Payload&) { ++mailEvents_; }));
    }

    int mailEvents_ = 0;
};

// One row is one answer text with what the callback must get.
struct SaveCase {
    const char* name;
    std::string answer;
    std::optional<bool> callback;  // nothing: no callback at all
};

class SaveDataAnswer : public AnswerHandlersTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveDataAnswer, ReachesTheCallbackAsListed) {
    // A list and not a flag, so a callback that ran twice would fail as well. It is checked right
    // after the call, which means the handler must call back before it returns.
    std::vector<bool> calls;
    SaveAnswers::OnSaveData(GetParam().answer, [&calls](bool saved) { calls.push_back(saved); });
    if (GetParam().callback) {
        EXPECT_EQ(std::vector<bool>{*GetParam().callback}, calls);
    } else {
        EXPECT_TRUE(calls.empty());
    }
}

// Only a readable whole number in "result" decides: 0 is true, another number is false. A text
// such as "0" counts as no result, and then the callback is not run at all. The word "retry" is
// the exception, as it is not JSON and still reports false.
INSTANTIATE_TEST_SUITE_P(Table, SaveDataAnswer,
                         ::testing::Values(SaveCase{"Saved", R"({"result":0})", true},
                                           SaveCase{"Refused", R"({"result":3})", false},
                                           SaveCase{"Retry", "retry", false},
                                           SaveCase{"Empty", "", std::nullopt},
                                           SaveCase{"WithoutResult", R"({"ok":1})", std::nullopt},
                                           SaveCase{"ResultOfAnotherType", R"({"result":"0"})", std::nullopt},
                                           SaveCase{"NotJson", "{\"result\":0", std::nullopt},
                                           SaveCase{"NotAnObject", "[0]", std::nullopt}),
                         [](const ::testing::TestParamInfo<SaveCase>& test) { return std::string(test.param.name); });

// The closing brace is left off on purpose: each user appends either the brace alone or one more
// member and then the brace. The member "ad_total_times" is the one that does not come.
constexpr const char* kLoadAnswer =
    R"({"result":0,"allData":["{}","","","","","","","",""],"time":1712345678,"wood":120,"tarrowState":2,)"
    R"("itemList":[{"itemid":3,"num":2}],"wood_times":1,"buy_goods_times":2,"speed_up_times":3,"beg_times":4)";

TEST_F(AnswerHandlersTest, ReqDataWithoutACounterSetsItToZero) {
    GameManager& game = Game();
    // A value other than 0, so that the 0 below shows the counter was set and not just left alone.
    game.adtotaltimes = 7;
    std::optional<bool> loaded;
    SaveAnswers::OnReqData(std::string(kLoadAnswer) + "}", [&loaded](bool ok) { loaded = ok; });
    EXPECT_EQ(true, loaded);
    EXPECT_EQ(0, game.adtotaltimes);
    EXPECT_EQ(1, game.getwoodtimes);
    EXPECT_EQ(2, game.buygoodstimes);
    EXPECT_EQ(3, game.speeduptimes);
    EXPECT_EQ(4, game.begtimes);
    EXPECT_EQ(1712345678, TimeUtil::ServerTime);
    EXPECT_EQ(120, GameSaveUtil::AllData.wood);
    // Both come from the one "tarrowState" of 2: the number is kept as it is, and a state other
    // than 0 also means there is a mate.
    EXPECT_TRUE(game.GameInfo->HasWife);
    EXPECT_EQ(2, game.ExsitFemaleTarrow);
    ASSERT_TRUE(game._AttachmentDetail);
    ASSERT_EQ(1u, game._AttachmentDetail->itemList.size());
    EXPECT_EQ(3, game._AttachmentDetail->itemList[0].itemid);
}

// A complete "reqData" answer with the given server time.
std::string TimedLoadAnswer(const std::string& time) {
    // The time is put in as raw text without quotes, so it reaches the parser as a number however
    // large or negative it is.
    return R"({"result":0,"allData":[],"time":)" + time + R"(,"wood":1,"tarrowState":0,"itemList":[]})";
}

TEST_F(AnswerHandlersTest, ReqDataTakesServerTimesUpToTheLastSecondOf9999) {
    // The two ends of the accepted range. 253402300799 is the last second of the year 9999 in UTC,
    // and the table of failures below holds the neighbours 0 and 253402300800.
    for (const std::int64_t time : {std::int64_t{1}, std::int64_t{253'402'300'799}}) {
        std::optional<bool> loaded;
        SaveAnswers::OnReqData(TimedLoadAnswer(std::to_string(time)), [&loaded](bool ok) { loaded = ok; });
        EXPECT_EQ(true, loaded) << time;
        EXPECT_EQ(time, TimeUtil::ServerTime);
    }
}

// An empty callback value means that no call is expected, as in SaveCase.
struct LoadFailure {
    const char* name;
    std::string answer;
    std::optional<bool> callback;
};

class ReqDataFailure : public AnswerHandlersTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(ReqDataFailure, ChangesNothing) {
    GameManager& game = Game();
    // No answer in the table carries 55, so the check below notices any write of the wood count.
    GameSaveUtil::AllData.wood = 55;
    std::vector<bool> calls;
    SaveAnswers::OnReqData(GetParam().answer, [&calls](bool ok) { calls.push_back(ok); });
    if (GetParam().callback) {
        EXPECT_EQ(std::vector<bool>{*GetParam().callback}, calls);
    } else {
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(55, GameSaveUtil::AllData.wood);
    EXPECT_EQ(0, TimeUtil::ServerTime);
    EXPECT_FALSE(game.GameInfo->HasWife);
    EXPECT_FALSE(game._AttachmentDetail);
}

// An answer has to be checked as a whole before anything is stored. In CounterOfAnotherType the
// time, the wood and the items are all good and only the last member is wrong, so a handler that
// stored while reading would leave 120 wood behind. Unlike saving, "retry" runs no callback here,
// and a missing result reports false.
INSTANTIATE_TEST_SUITE_P(
    Table, ReqDataFailure,
    ::testing::Values(LoadFailure{"Empty", "", std::nullopt}, LoadFailure{"Retry", "retry", std::nullopt},
                      LoadFailure{"Refused", R"({"result":13,"errcode":13})", false},
                      LoadFailure{"WithoutResult", R"({"allData":[]})", false},
                      LoadFailure{"NotJson", "nope", false},
                      LoadFailure{"WithoutTheSlots",
                                  R"({"result":0,"time":1,"wood":1,"tarrowState":1,"itemList":[]})", false},
                      LoadFailure{"TimeOfAnotherType",
                                  R"({"result":0,"allData":[],"time":"1","wood":1,"tarrowState":1,"itemList":[]})",
                                  false},
                      LoadFailure{"CounterOfAnotherType", std::string(kLoadAnswer) + R"(,"ad_total_times":"x"})",
                                  false},
                      LoadFailure{"TimeOfZero", TimedLoadAnswer("0"), false},
                      LoadFailure{"TimeBefore1970", TimedLoadAnswer("-1"), false},
                      LoadFailure{"TimeAfter9999", TimedLoadAnswer("253402300800"), false},
                      LoadFailure{"LargestTime", TimedLoadAnswer("9223372036854775807"), false}),
    [](const ::testing::TestParamInfo<LoadFailure>& test) { return std::string(test.param.name); });

// Brings handlers with different callbacks to one form that takes only the answer's text.
struct HandlerCase {
    const char* name;
    std::function<void(const std::string&)> handle;
};

class AnswerLog : public AnswerHandlersTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(AnswerLog, EndsWithTheAnswerEvenWhenItDoesNotParse) {
    // Three kinds of trouble: text that is not JSON, JSON that is not an object, and a proper
    // refusal.
    for (const std::string answer : {"not json {", "[1,2]", R"({"result":5,"errcode":5})"}) {
        // A new capture for each answer, so the last line cannot be left over from the one before.
        engine::LogCapture log;
        GetParam().handle(answer);
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(log.Lines().empty()) << answer;
        EXPECT_EQ(answer, log.Lines().back().text) << "the last line names the answer";
    }
}

// The callbacks are left empty since only the log is looked at. The handlers therefore have to
// cope with an empty one, also where a refusal would be reported through it.
INSTANTIATE_TEST_SUITE_P(
    Handlers, AnswerLog,
    ::testing::Values(
        HandlerCase{"SaveData", [](const std::string& text) { SaveAnswers::OnSaveData(text, {}); }},
        HandlerCase{"ReqData", [](const std::string& text) { SaveAnswers::OnReqData(text, {}); }},
        HandlerCase{"ReqTime", [](const std::string& text) { ClockAnswers::OnReqTime(text, {}); }},
        HandlerCase{"TarrowState", [](const std::string& text) { ClockAnswers::OnTarrowState(text, {}); }},
        HandlerCase{"VerifyIdName", [](const std::string& text) { RealNameAnswers::OnVerifyIdName(text, {}, {}); }},
        HandlerCase{"GameTimeState", [](const std::string& text) { RealNameAnswers::OnGameTimeState(text, {}); }}),
    [](const ::testing::TestParamInfo<HandlerCase>& test) { return std::string(test.param.name); });

TEST_F(AnswerHandlersTest, TheClockRecordKeepsA64BitTime) {
    ServerTime record;
    // The number is far above the 32-bit limit of 2147483647, so a narrower field would lose it or
    // refuse it.
    ASSERT_TRUE(engine::json::ReadRecord(R"({"time":253402300799})", record));
    EXPECT_EQ(253'402'300'799, record.time);
}

TEST_F(AnswerHandlersTest, ReqTimeWithATimeStampOfZeroChangesNothing) {
    Game();
    // Starts from 100 so that a written 0 would be noticed.
    TimeUtil::ServerTime = 100;
    bool called = false;
    ClockAnswers::OnReqTime(R"({"timeStamp":0,"woodResult":0,"woodTimes":5,"mailResult":0,"mailState":1})",
                            [&called] { called = true; });
    // A missing time stamp is treated like 0: the wood part is complete and valid here, and is
    // still not applied.
    ClockAnswers::OnReqTime(R"({"woodResult":0,"woodTimes":5})", [&called] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(100, TimeUtil::ServerTime);
    EXPECT_EQ(0, ResourcesSystem::Existing()->CanClickTimes);
    EXPECT_EQ(0, mailEvents_);
}

TEST_F(AnswerHandlersTest, ReqTimeSetsTheChopCountersWhenTheyCome) {
    Game();
    ResourcesSystem& resources = *ResourcesSystem::Existing();
    bool called = false;
    // Carries no mail members. The parts of an answer are independent, so the wood is taken and
    // the mail event stays silent.
    ClockAnswers::OnReqTime(R"({"timeStamp":1712345678,"woodResult":0,"woodTimes":5,"nexttime":1712349999})",
                            [&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(1712345678, TimeUtil::ServerTime);
    EXPECT_EQ(5, resources.CanClickTimes);
    EXPECT_EQ(1712349999, resources.nexttime);
    EXPECT_EQ(0, mailEvents_) << "no mail result, no announcement";

    // The answer as a whole is good, but its wood result is not 0, so the 9 is dropped and the
    // earlier 5 stays.
    ClockAnswers::OnReqTime(R"({"timeStamp":1712345679,"woodResult":1,"woodTimes":9})", {});
    EXPECT_EQ(5, resources.CanClickTimes) << "only a wood result of 0 counts";
}

TEST_F(AnswerHandlersTest, ReqTimeWithAMailStateOtherThanOneClearsTheFlagAndStillAnnounces) {
    GameManager& game = Game();
    game.IsNewSysMail = true;
    // Only a state of 1 sets the flag. With 2 it is cleared, and the event is sent all the same so
    // that listeners learn of the change.
    ClockAnswers::OnReqTime(R"({"timeStamp":1712345678,"mailResult":0,"mailState":2})", {});
    EXPECT_FALSE(game.IsNewSysMail);
    EXPECT_EQ(1, mailEvents_);
    ClockAnswers::OnReqTime(R"({"timeStamp":1712345678,"mailResult":0,"mailState":1})", {});
    EXPECT_TRUE(game.IsNewSysMail);
    EXPECT_EQ(2, mailEvents_);
}

TEST_F(AnswerHandlersTest, ReqTimeWithAMemberOfAnotherTypeChangesNothing) {
    bool called = false;
    // Besides wrong types there are answers that promise a part and leave it out: a wood result of
    // 0 without its times, and a mail result of 0 without its state. Either one spoils the whole
    // answer, even the good time stamp. The last time stamp is a number but too large for this
    // handler, although loading takes later times.
    for (const char* answer : {R"({"timeStamp":"1712345678"})", R"({"timeStamp":1712345678,"woodResult":0})",
                               R"({"timeStamp":1712345678,"nexttime":1.5})",
                               R"({"timeStamp":1712345678,"mailResult":0})", R"({"timeStamp":99999999999})"}) {
        ClockAnswers::OnReqTime(answer, [&called] { called = true; });
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(0, TimeUtil::ServerTime);
    EXPECT_EQ(0, mailEvents_);
}

TEST_F(AnswerHandlersTest, TheMatesStateNeedsItsValue) {
    GameManager& game = Game();
    bool called = false;
    // Each of the first two lacks one of the two conditions: a result of 0 without the state, then
    // a state with a result other than 0.
    ClockAnswers::OnTarrowState(R"({"result":0})", [&called] { called = true; });
    ClockAnswers::OnTarrowState(R"({"result":1,"tarrowState":1})", [&called] { called = true; });
    EXPECT_FALSE(called);
    ClockAnswers::OnTarrowState(R"({"result":0,"tarrowState":1})", [&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(game.GameInfo->HasWife);
    EXPECT_EQ(1, game.ExsitFemaleTarrow);
}

TEST_F(AnswerHandlersTest, ARealNameAnswerWithoutACodeShowsNothingAndEndsTheCheck) {
    int passed = 0;
    int ended = 0;
    // Every one of these must run the second callback exactly once, which gives 4 in all, or
    // whoever waits for the check would wait for ever.
    for (const char* answer : {R"({"msg":"?"})", "not json", "retry", ""}) {
        RealNameAnswers::OnVerifyIdName(answer, [&passed] { ++passed; }, [&ended] { ++ended; });
    }
    // One frame is run before looking, so that a box which needs a frame to appear would be found.
    app_->Step();
    EXPECT_FALSE(MessageBox::IsShow());
    EXPECT_EQ(0, passed);
    EXPECT_EQ(4, ended);
}

TEST_F(AnswerHandlersTest, ThePlayTimeStateNeedsBothValues) {
    int calls = 0;
    const auto count = [&calls](int, int) { ++calls; };
    // The three answers that must not count: one value missing, an error code other than 0
    // although both values are there, and no JSON at all.
    RealNameAnswers::OnGameTimeState(R"({"errcode":0,"id_verify_state":1})", count);
    RealNameAnswers::OnGameTimeState(R"({"errcode":2,"id_verify_state":1,"game_time_state":0})", count);
    RealNameAnswers::OnGameTimeState("retry", count);
    EXPECT_EQ(0, calls);
    // The values are passed on without a check of their range, so -1 is as good as any other
    // number.
    RealNameAnswers::OnGameTimeState(R"({"errcode":0,"id_verify_state":-1,"game_time_state":3})", count);
    EXPECT_EQ(1, calls);
}

TEST_F(AnswerHandlersTest, TheServerClockRunsOnWithTheRealTimeSinceItArrived) {
    // Time that passed before the answer came must not count, so the clock is moved first and has
    // to have no effect on the result.
    app_->manualClock()->Advance(5.0);
    TimeUtil::Receive(1000);
    // 1000 + 2.9 is cut to 1002. After 0.2 more the sum is 3.1 and gives 1003, which works only if
    // the fraction is kept between the two readings: cutting each step by itself would stay at
    // 1002.
    app_->manualClock()->Advance(2.9);
    EXPECT_EQ(1002, TimeUtil::GetCurrentTime()) << "whole seconds, truncated";
    app_->manualClock()->Advance(0.2);
    EXPECT_EQ(1003, TimeUtil::GetCurrentTime());
}

}  // namespace
