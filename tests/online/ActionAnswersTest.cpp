// Answers of the game actions that the real server never gives, handed
// straight to the handlers: an answer with any member missing, of another
// type or out of range changes nothing and runs no completion.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/GameSaveUtil.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "online/server/ActionAnswers.h"

namespace onlinetest {
namespace {

using Handler = std::function<void(const std::string& text, int& runs)>;

// This and the functions below give the action handlers one common shape, so that a table can hold
// them whatever their completions take. The completion only counts its runs. It holds the counter
// by reference, so the handler must be used while the caller's counter is alive.
Handler WoodState() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnWoodState(t, [&runs] { ++runs; }); };
}
// The two numbers handed to this completion are dropped: for a refused answer it matters only
// whether it ran.
Handler GetWood() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnGetWood(t, [&runs](int, int) { ++runs; }); };
}
Handler MakeWood() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnMakeWood(t, [&runs] { ++runs; }); };
}
Handler BuyGood() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnBuyGood(t, [&runs] { ++runs; }); };
}
Handler UseItem() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnUseItem(t, [&runs] { ++runs; }); };
}
// The ad id is fixed when the handler is made, because the members an answer must have depend on
// it: the table refuses ids 1, 5 and 7 without num and id 4 without itemList.
Handler WatchAd(int adId) {
    return [adId](const std::string& t, int& runs) { ActionAnswers::OnWatchAd(adId, t, [&runs] { ++runs; }); };
}
Handler TarrowWood() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnTarrowWood(t, [&runs] { ++runs; }); };
}
Handler ReqMail() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnReqMail(t, [&runs] { ++runs; }); };
}
Handler ReadMail() {
    return [](const std::string& t, int& runs) { ActionAnswers::OnReadMail(t, [&runs] { ++runs; }); };
}
// The flag is passed through to the handler; the table uses true for the reward answers and false
// for the status answer.
Handler Monthly(bool reward) {
    return [reward](const std::string& t, int& runs) {
        ActionAnswers::OnMonthly(reward, t, [&runs](std::vector<int>) { ++runs; });
    };
}
// The completion's status and optional record are ignored here; the last test of this file looks
// at them.
Handler CDKey() {
    return [](const std::string& t, int& runs) {
        ActionAnswers::OnCDKey(t, [&runs](int, std::optional<CDKeyRspData>) { ++runs; });
    };
}

// A piece of JSON without braces, to be placed after the result member. The values 4 and 28 are
// the ones the test of the mate answer expects to find in the game afterwards.
constexpr const char* kCounters =
    R"("wood_times":4,"speed_up_times":3,"buy_goods_times":3,"beg_times":2,"ad_total_times":28)";

// Builds an ad answer that has its result and counters, with extra members at the end. The extra
// text must be empty or start with a comma: passing ,"num":15 gives an object that ends in
// "ad_total_times":28,"num":15. A member that is already among the counters then stands in the
// text twice, as beg_times does in the negative counter case.
std::string Ad(const std::string& members) { return std::string("{\"result\":0,") + kCounters + members + "}"; }

// One row of the table. The name becomes part of the gtest test name, so it must be unique and
// made of letters and digits.
struct RefusedCase {
    const char* name;
    Handler handler;
    std::string answer;
};

class ActionAnswersTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Gives the game a known state that is not empty, so that a handler which clears or
        // overwrites something shows up in the snapshot as surely as one that adds to it.
        Game().UpdateItemList({{10001, 1}});
        Game().GameInfo->Level = 2;
        // Leaves exactly one save slot, the one Snapshot reads at index 0. Its level is 2, so the
        // level 7 carried by one refused answer would be seen if it were stored.
        GameSaveUtil::AllData.allData.assign(1, "{\"Level\":2}");
        ResourcesSystem::Instance()->Wooden = 100;
        ResourcesSystem::Instance()->CanClickTimes = 3;
        // One handler listens to three events, so raising one of them changes the count, even if
        // the values behind it stayed the same. Registration comes last, so the setup lines above
        // do not add to it.
        KEventSystem::RegisterEvent(GameSystemEvents::WoodenUpdate, count_);
        KEventSystem::RegisterEvent(GameSystemEvents::GetAdWood, count_);
        KEventSystem::RegisterEvent(GameSystemEvents::SysMailStateUpdate, count_);
    }

    // Everything an answer may change, as one text to compare.
    std::string Snapshot() {
        GameManager& game = Game();
        const ResourcesSystem& resources = *ResourcesSystem::Instance();
        std::string text;
        for (const Attachment& item : game.GetAttachmentList(true)) {
            text += std::to_string(item.itemid) + "x" + std::to_string(item.num) + " ";
        }
        // The five ad counters are written side by side without a separator: 4, 3, 3, 2 and 28
        // read as 433228. That is enough here, as the text is only compared with another snapshot.
        // A missing mail record counts as 0 mails, the same as an empty list.
        text += "wood " + std::to_string(resources.Wooden) + " chops " + std::to_string(resources.CanClickTimes) +
                " next " + std::to_string(resources.nexttime) + " slot0 " + GameSaveUtil::AllData.allData[0] +
                " level " + std::to_string(game.GameInfo->Level) + " ads " + std::to_string(game.getwoodtimes) +
                std::to_string(game.speeduptimes) + std::to_string(game.buygoodstimes) +
                std::to_string(game.begtimes) + std::to_string(game.adtotaltimes) + " mate " +
                std::to_string(game.ExsitFemaleTarrow) + " mail " + std::to_string(game.IsNewSysMail) + " mails " +
                std::to_string(game._SystemMail ? game._SystemMail->mailList.size() : 0) + " events " +
                std::to_string(events_);
        return text;
    }

    int events_ = 0;
    // Captures this, so the count belongs to one fixture object. gtest builds a new one for each
    // test, and the count starts at 0 again.
    OnEvent count_{[this](int, const engine::Payload&) { ++events_; }};
};

// Joins the prepared game state with gtest's parameter, so each row of the table runs on a fresh
// setup.
class RefusedAnswer : public ActionAnswersTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAnswer, ChangesNothingAndRunsNoCompletion) {
    // Taken before the handler runs and compared afterwards as a whole, so a failure prints both
    // states and shows which part moved.
    const std::string before = Snapshot();
    int runs = 0;
    GetParam().handler(GetParam().answer, runs);
    EXPECT_EQ(0, runs);
    EXPECT_EQ(before, Snapshot());
}

// Many rows pair one bad member with good ones, which shows that an answer is checked before it is
// applied. MakeWoodWithoutBag has a good num and a readable saveData but no itemList, and neither
// wood nor level may change. The number 4294967296 is 2 to the power 32: cut to 32 bits it would
// become 0 and look like a valid amount. To cover a new member, add a row in which only that
// member is wrong. The function at the end names the tests after the rows.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedAnswer,
    ::testing::Values(
        RefusedCase{"Empty", MakeWood(), ""},
        RefusedCase{"Retry", MakeWood(), "retry"},
        RefusedCase{"NotJson", MakeWood(), "{\"result\":0,"},
        RefusedCase{"NotAnObject", MakeWood(), "[0]"},
        RefusedCase{"WithoutResult", MakeWood(), R"({"num":5,"itemList":[]})"},
        RefusedCase{"ResultAsText", MakeWood(), R"({"result":"0","num":5,"itemList":[]})"},
        RefusedCase{"Refused", MakeWood(), R"({"result":1100,"num":5,"itemList":[]})"},
        RefusedCase{"MakeWoodWithoutNum", MakeWood(), R"({"result":0,"saveData":"","itemList":[]})"},
        RefusedCase{"MakeWoodNumAsText", MakeWood(), R"({"result":0,"num":"5","itemList":[]})"},
        RefusedCase{"MakeWoodNegativeNum", MakeWood(), R"({"result":0,"num":-5,"itemList":[]})"},
        RefusedCase{"MakeWoodHugeNum", MakeWood(), R"({"result":0,"num":4294967296,"itemList":[]})"},
        RefusedCase{"MakeWoodWithoutBag", MakeWood(), R"({"result":0,"num":5,"saveData":"{\"Level\":7}"})"},
        RefusedCase{"MakeWoodBagNotAList", MakeWood(), R"({"result":0,"num":5,"itemList":{}})"},
        RefusedCase{"MakeWoodItemOfNoId", MakeWood(), R"({"result":0,"num":5,"itemList":[{"itemid":0,"num":1}]})"},
        RefusedCase{"MakeWoodItemAsText", MakeWood(), R"({"result":0,"num":5,"itemList":[{"itemid":"x","num":1}]})"},
        RefusedCase{"MakeWoodStateNotARecord", MakeWood(), R"({"result":0,"num":5,"saveData":"{broken","itemList":[]})"},
        RefusedCase{"MakeWoodStateOfAnotherType", MakeWood(), R"({"result":0,"num":5,"saveData":7,"itemList":[]})"},
        RefusedCase{"MakeWoodItemWithoutCount", MakeWood(), R"({"result":0,"num":5,"itemList":[{"itemid":10001}]})"},
        RefusedCase{"BuyGoodWithoutNum", BuyGood(), R"({"result":0,"itemList":[]})"},
        RefusedCase{"UseItemNegativeCount", UseItem(), R"({"result":0,"itemList":[{"itemid":10001,"num":-1}]})"},
        RefusedCase{"WoodStateWithoutChops", WoodState(), R"({"result":0,"nexttime":5})"},
        RefusedCase{"WoodStateRefillAsText", WoodState(), R"({"result":0,"woodTimes":1,"nexttime":"5"})"},
        RefusedCase{"GetWoodWithoutChops", GetWood(), R"({"result":0,"num":10,"nexttime":5})"},
        RefusedCase{"AdWithoutACounter", WatchAd(3), R"({"result":0,"wood_times":4,"speed_up_times":3})"},
        RefusedCase{"AdCounterNegative", WatchAd(3), Ad(",\"beg_times\":-1")},
        RefusedCase{"AdWoodWithoutNum", WatchAd(1), Ad("")},
        RefusedCase{"StoryWoodWithoutNum", WatchAd(7), Ad("")},
        RefusedCase{"SealedLetterWithoutNum", WatchAd(5), Ad("")},
        RefusedCase{"AdGoodsWithoutBag", WatchAd(4), Ad(",\"num\":15")},
        RefusedCase{"MateOfUnknownState", WatchAd(2), Ad(",\"num\":300,\"tarrowState\":5")},
        RefusedCase{"MateNumAsText", WatchAd(2), Ad(",\"num\":\"300\"")},
        RefusedCase{"MateWoodWithoutState", TarrowWood(), R"({"result":0,"woodNum":10})"},
        RefusedCase{"MateWoodNegative", TarrowWood(), R"({"result":0,"woodNum":-10,"tarrowState":1})"},
        RefusedCase{"MailsWithoutList", ReqMail(), R"({"result":0})"},
        RefusedCase{"MailsNotAList", ReqMail(), R"({"result":0,"mailList":{}})"},
        RefusedCase{"MailOfBadItems", ReqMail(),
                    R"({"result":0,"mailList":[{"id":1,"title":"t","content":"c","validTime":9,"state":0,"wood":0,"itemList":[{"itemid":-3,"num":1}]}]})"},
        RefusedCase{"MailWithoutItsTime", ReqMail(),
                    R"({"result":0,"mailList":[{"id":1,"title":"t","content":"c","state":0,"wood":0,"itemList":[]}]})"},
        RefusedCase{"MailItemWithoutCount", ReqMail(),
                    R"({"result":0,"mailList":[{"id":1,"title":"t","content":"c","validTime":9,"state":0,"wood":0,"itemList":[{"itemid":10001}]}]})"},
        RefusedCase{"MailTitleAsNumber", ReqMail(), R"({"result":0,"mailList":[{"id":1,"title":5}]})"},
        RefusedCase{"ReadMailWithoutState", ReadMail(), R"({"result":0,"wood":5,"itemList":[]})"},
        RefusedCase{"ReadMailNegativeWood", ReadMail(), R"({"result":0,"wood":-5,"state":0,"itemList":[]})"},
        RefusedCase{"ReadMailWithoutItems", ReadMail(), R"({"result":0,"wood":5,"state":0})"},
        RefusedCase{"MonthlyWithoutResult", Monthly(true), R"({"left_days":3,"last_got_dt":9})"},
        RefusedCase{"MonthlyWithoutDays", Monthly(true), R"({"result":0,"num":30,"last_got_dt":9})"},
        RefusedCase{"MonthlyNumAsText", Monthly(true), R"({"result":0,"num":"30","left_days":3,"last_got_dt":9})"},
        RefusedCase{"MonthlyStatusWithoutLastDay", Monthly(false), R"({"result":1301,"left_days":3})"},
        RefusedCase{"CodeWithoutStatus", CDKey(), R"({"name":"x"})"},
        RefusedCase{"CodeStatusAsText", CDKey(), R"({"status":"1"})"},
        RefusedCase{"GrantedCodeWithoutData", CDKey(), R"({"status":1,"name":"x","item_list":[]})"},
        RefusedCase{"GrantedCodeWithoutWood", CDKey(), R"({"status":1,"data":{"item":[]}})"},
        RefusedCase{"GrantedCodeOfBadBag", CDKey(), R"({"status":1,"data":{"wood":5,"item":[{"itemid":0,"num":1}]}})"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ActionAnswersTest, AMateAnswerWithoutWoodOrStateStillSetsTheCountersAndCompletes) {
    int runs = 0;
    // For ad id 2 an answer with nothing but counters is accepted, while the table shows ids 1, 5
    // and 7 refused for the same text. Leaving out num and tarrowState is allowed here, but a num
    // sent as text or a state of 5 is still refused.
    WatchAd(2)(Ad(""), runs);
    EXPECT_EQ(1, runs);
    // Still the 100 from SetUp: without num no wood is added, though the counters below are taken
    // over.
    EXPECT_EQ(100, ResourcesSystem::Instance()->Wooden);
    EXPECT_EQ(4, Game().getwoodtimes);
    EXPECT_EQ(28, Game().adtotaltimes);
    EXPECT_EQ(0, Game().ExsitFemaleTarrow);
}

TEST_F(ActionAnswersTest, AnyOtherCodeStatusCompletesWithoutARecord) {
    std::vector<int> statuses;
    // The second answer has a data member that is not an object. It does no harm, because the
    // status is not 1, the one for which the table demands a readable record.
    for (const char* answer : {R"({"status":3})", R"({"status":4,"data":7})"}) {
        ActionAnswers::OnCDKey(answer, [&statuses](int status, std::optional<CDKeyRspData> reward) {
            EXPECT_FALSE(reward);
            statuses.push_back(status);
        });
    }
    // Checks that each answer completed once and in order. Without it the test would pass even if
    // the callback had not run, since the check on the record sits inside the callback.
    EXPECT_EQ((std::vector<int>{3, 4}), statuses);
    EXPECT_EQ(100, ResourcesSystem::Instance()->Wooden);
}

}  // namespace
}  // namespace onlinetest
