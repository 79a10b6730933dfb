// The game-action requests against the real server: chopping, carving,
// items, the merchant, the advertisement rewards with their retry box, the
// mate, system mails, the monthly card and gift codes. Each answer's effects
// are checked on the live state, and a refusal is checked to change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/GameSaveUtil.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "framework/message/MessageTipsItem.h"
#include "online/server/ServerLoadingPanel.h"
#include "server/realname/LocalCalendar.h"

namespace onlinetest {
namespace {

// The expected counts below are computed from this, and SetUp stops the test if the server's count
// differs.
constexpr int kStartingWood = 60;  // constant 1019
// A blank and a scent are paid together, so an order of these two costs 10 + 10 = 20 and leaves 40
// of the 60.
constexpr int kBlank = 101;        // season 1, price 10
constexpr int kScent = 201;        // season 1, price 10
// With the scent it comes to 60 + 10 = 70, just more than a new player's 60, so the order cannot
// be paid.
constexpr int kDearBlank = 105;    // price 60
constexpr int kUsableItem = 40001;
constexpr int kBagItem = 10001;
constexpr int kMatePrice = 300;  // constant 1056

// Whole seconds since 1970 from the real system clock. Moving serverClockAhead_ does not change
// it, so a time computed from it can already be past for the server.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Every test gets a server, a new guest and three event recorders. Requests go out through
// Server(), their effects are read from the live game state, and storage_ gives a direct look at
// what the server itself has kept.
class ActionRequestsTest : public OnlineTest {
protected:
    // The steps depend on each other: the guest needs the running server, and the data request
    // needs the signed-in guest. A failed ASSERT here also keeps the test body from running.
    void SetUp() override {
        OnlineTest::SetUp();
        StartServer();
        uid_ = SignInGuest();
        ASSERT_GT(uid_, 0);
        // The sign-in data: the wood count and the bag as the server has them.
        std::optional<bool> loaded;
        // The optional tells "no answer yet" apart from "answered with false". Pump waits for the
        // first, and the check after it catches the second.
        Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
        ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
        ASSERT_EQ(true, loaded);
        Game();
        ASSERT_EQ(kStartingWood, GameSaveUtil::AllData.wood);
        // The live count is set by hand from the loaded record, so that the differences checked
        // later start from the same 60 the server has.
        Resources().Wooden = GameSaveUtil::AllData.wood;
        // Registered only after the data has been loaded, so nothing raised while signing in gets
        // into the recorders.
        KEventSystem::RegisterEvent(GameSystemEvents::WoodenUpdate, woodEvents_);
        KEventSystem::RegisterEvent(GameSystemEvents::GetAdWood, adWoodEvents_);
        KEventSystem::RegisterEvent(GameSystemEvents::SysMailStateUpdate, mailEvents_);
    }

    static ResourcesSystem& Resources() { return *ResourcesSystem::Instance(); }
    std::vector<Attachment> Bag() { return Game().GetAttachmentList(true); }

    // Wood and items given on the server's side, as a grant of the operator.
    void Grant(int wood, std::vector<server::ItemDelta> items = {}) {
        // The change goes straight into the storage and no request is sent. The wood is added to
        // the live count as well, because both sides must agree before the next request. The items
        // are written to the storage only, and the tests see them in the bag once an answer has
        // brought it.
        server::GameChange change;
        change.uid = uid_;
        change.now = Now();
        change.reason = "test grant";
        change.woodDelta = wood;
        change.items = std::move(items);
        storage_->CommitGameChange(change);
        Resources().Wooden += wood;
    }

    // Sends, then waits until its answer has been handled.
    void Await(const std::function<void()>& send) {
        send();
        Settle();
    }

    // A panel that does not exist counts as not shown, so this can be asked before any request has
    // opened the overlay.
    static bool OverlayShown() {
        const ServerLoadingPanel* overlay = UIMgr::GetPanel<ServerLoadingPanel>();
        return overlay && overlay->gameObject()->activeInHierarchy();
    }

    // The toasts standing now.
    static std::vector<std::string> Toasts() {
        // Without a tips instance the list is simply empty, so the result does not tell "never
        // opened" from "nothing standing".
        std::vector<std::string> shown;
        MessageTips* tips = MessageTips::MessageTipsInstance();
        if (!tips) return shown;
        for (auto* line : tips->gameObject()->GetComponentsInChildren<MessageTipsItem>(false)) {
            shown.push_back(line->content->text());
        }
        return shown;
    }

    // Keeps the payload of each event in order of arrival. The handler captures this, so a
    // recorder must stay where it is: the handler of a copy would still write into the original.
    struct Recorder {
        std::vector<engine::Payload> payloads;
        OnEvent handler{[this](int, const engine::Payload& payload) { payloads.push_back(payload); }};
        // Lets a recorder be passed to RegisterEvent directly, as SetUp does.
        operator const OnEvent&() const { return handler; }
        // Reads the first value of each payload as an int. An event without values gives 0, and a
        // first value of another type makes any_cast throw, which fails the test.
        std::vector<int> Ints() const {
            std::vector<int> values;
            for (const engine::Payload& payload : payloads) {
                values.push_back(payload.empty() ? 0 : std::any_cast<int>(payload[0]));
            }
            return values;
        }
    };

    int uid_ = 0;
    Recorder woodEvents_;
    Recorder adWoodEvents_;
    Recorder mailEvents_;
};

// Only the two given fields are set, the others keep their defaults. The same text is sent to the
// server and later compared with the stored slot as a whole, so the tests need no parsing of their
// own.
std::string StateText(int omState, int level) {
    GameSystemInfo state;
    state.OMState = omState;
    state.Level = level;
    return engine::json::WriteRecord(state);
}

// ---- wood at the chopping block ----

TEST_F(ActionRequestsTest, ChopsAreCountedByTheServerAndTheirWoodIsLeftToTheBackyard) {
    int states = 0;
    Await([&] { Server().ReqWoodState([&states] { ++states; }); });
    EXPECT_EQ(1, states);
    EXPECT_EQ(3, Resources().CanClickTimes);

    // Pairs of the wood won and the chops left. Judgement 1 gives 10 while 2 and 3 give 5, and the
    // count runs down 2, 1, 0 from the three reported above.
    std::vector<std::pair<int, int>> chops;
    for (int judge : {1, 2, 3}) {
        Await([&] { Server().ReqGetWood(judge, [&chops](int num, int left) { chops.emplace_back(num, left); }); });
    }
    EXPECT_EQ((std::vector<std::pair<int, int>>{{10, 2}, {5, 1}, {5, 0}}), chops);
    // With the last chop spent, the answer has set a time in the future for the next one.
    EXPECT_GT(Resources().nexttime, Now());
    EXPECT_EQ(kStartingWood, Resources().Wooden) << "the chop's wood is added by the backyard";
    EXPECT_TRUE(woodEvents_.payloads.empty());

    // The pile is empty, and a judgement outside 1 to 3 is no chop at all.
    for (int judge : {1, 0, 4}) {
        Await([&] { Server().ReqGetWood(judge, [&chops](int num, int left) { chops.emplace_back(num, left); }); });
    }
    // A refused chop does not run its callback, so the list still has only the three real ones.
    EXPECT_EQ(3u, chops.size());
}

// ---- carving and items ----

TEST_F(ActionRequestsTest, ACarvingOrderTakesItsPriceStoresTheStateAndReplacesTheBag) {
    // Two are given and the order uses one, so the bag must come back with the entry still there
    // and its number at 1. An answer that was ignored or added to the old bag would show another
    // number.
    Grant(0, {{kBagItem, 2}});
    const std::string state = StateText(1, 4);
    int done = 0;
    // Sent without Await, because the overlay has to be seen between the sending and the answer.
    Server().ReqMakeWood(kBlank, kScent, kBagItem, state, [&done] { ++done; });
    EXPECT_TRUE(OverlayShown());
    Settle();
    EXPECT_EQ(1, done);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(kStartingWood - 20, Resources().Wooden);
    // The event carries the change, not the new count: -20, while the live count goes from 60 to
    // 40.
    EXPECT_EQ(std::vector<int>{-20}, woodEvents_.Ints());
    EXPECT_EQ(state, GameSaveUtil::AllData.allData[0]);
    EXPECT_EQ(4, Game().GameInfo->Level) << "the live record is read from the server's copy";
    ASSERT_EQ(1u, Bag().size());
    EXPECT_EQ(kBagItem, Bag()[0].itemid);
    EXPECT_EQ(1, Bag()[0].num);

    // He works now: a second order is refused and not charged.
    Await([&] { Server().ReqMakeWood(kBlank, kScent, -1, StateText(1, 5), [&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_EQ(kStartingWood - 20, Resources().Wooden);
    EXPECT_EQ(4, Game().GameInfo->Level);
    // Both sides are looked at, since a second charge made only by the server would not show in
    // the live count.
    EXPECT_EQ(kStartingWood - 20, storage_->FindPlayer(uid_)->wood);
}

TEST_F(ActionRequestsTest, AnOrderWithoutAStateRecordLeavesTheStateYetTakesTheWoodAndTheBag) {
    // The slot and the live level are set to matching values the order does not carry. If the
    // empty state text were stored or read as a record, one of the two would change.
    GameSaveUtil::AllData.allData.assign(1, StateText(3, 2));
    Game().GameInfo->Level = 2;
    Grant(0, {{kBagItem, 1}});
    int done = 0;
    Await([&] { Server().ReqMakeWood(kBlank, kScent, kBagItem, "", [&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_EQ(StateText(3, 2), GameSaveUtil::AllData.allData[0]);
    EXPECT_EQ(2, Game().GameInfo->Level);
    EXPECT_EQ(kStartingWood - 20, Resources().Wooden);
    // The only item went into the order, so the bag that came back has no entry left.
    EXPECT_TRUE(Bag().empty());
}

TEST_F(ActionRequestsTest, AnOrderThePlayerCannotPayForChangesNothing) {
    int done = 0;
    Await([&] { Server().ReqMakeWood(kDearBlank, kScent, -1, StateText(1, 3), [&done] { ++done; }); });
    EXPECT_EQ(0, done);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(kStartingWood, Resources().Wooden);
    EXPECT_TRUE(woodEvents_.payloads.empty());
    // The server must have kept no state either, or the next load would bring back an order that
    // was never paid.
    EXPECT_TRUE(storage_->LoadSlots(uid_)[0].empty());
}

TEST_F(ActionRequestsTest, AnItemIsUsedOnceFromTheBag) {
    // Exactly one item is given, so the first use empties the bag and the second has nothing to
    // take.
    Grant(0, {{kUsableItem, 1}});
    int done = 0;
    const std::string state = StateText(1, 6);
    Await([&] { Server().ReqUseItem(kUsableItem, state, [&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_TRUE(Bag().empty());
    EXPECT_EQ(state, GameSaveUtil::AllData.allData[0]);
    EXPECT_EQ(6, Game().GameInfo->Level);

    // Carries level 7, so a refused use that still applied its state would show in the level,
    // which has to stay 6.
    Await([&] { Server().ReqUseItem(kUsableItem, StateText(1, 7), [&done] { ++done; }); });
    EXPECT_EQ(1, done) << "the item is no longer in the bag";
    EXPECT_EQ(6, Game().GameInfo->Level);
}

// ---- the merchant ----

TEST_F(ActionRequestsTest, GoodsOnTheOfferAreSoldOnceAtTheTablesPrice) {
    std::optional<bool> saved;
    // The offer lies in save slot 3, and the server sells only what it finds there, so it has to
    // be saved before anything is bought. The goods start with state 0, which is still for sale.
    Server().SaveData(3, R"({"exsit":1,"type":1,"totalDayIndex":5,"goodsList":[{"goodsItemId":1,"state":0}]})",
                      [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    int done = 0;
    Await([&] { Server().ReqBuyGood(1, [&done] { ++done; }); });
    EXPECT_EQ(1, done);
    // The price of 30 is taken on the server's side and the request names only the goods: 60 - 30
    // = 30.
    EXPECT_EQ(kStartingWood - 30, Resources().Wooden);
    ASSERT_EQ(1u, Bag().size());
    EXPECT_EQ(kBagItem, Bag()[0].itemid);

    // Three refusals in a row with no callback. The count and the overlay are checked after the
    // last one, so none of them may leave a charge or a standing overlay behind.
    for (int goods : {1, 2, -1}) Await([&] { Server().ReqBuyGood(goods, [&done] { ++done; }); });
    EXPECT_EQ(1, done) << "sold already, not on the offer, unknown";
    EXPECT_EQ(kStartingWood - 30, Resources().Wooden);
    EXPECT_FALSE(OverlayShown());
}

// ---- advertisement rewards ----

struct AdCase {
    const char* name;
    int adId;
    // Wood reaches the game by two different events, and a row fills at most one of these two
    // lists. An empty list means that the event must not be raised at all.
    std::vector<int> woodChanges;   // WoodenUpdate payloads
    std::vector<int> adWood;        // GetAdWood payloads
    int woodTimes, speedUpTimes, buyGoodsTimes, begTimes, totalTimes;
};

// Each row runs as a test of its own with its own SetUp, so the counters start from their full
// values every time.
class AdRewardTest : public ActionRequestsTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdRewardTest, AppliesItsRewardAndTheFiveCounters) {
    const AdCase& c = GetParam();
    // The mate costs 300 and a new player has 60. The grant is given for every row, which does no
    // harm because the other rows check only changes and counters.
    Grant(kMatePrice);
    int done = 0;
    ServerManager& server = Server();
    const ServerManager::Done count = [&done] { ++done; };
    // There is no case for 4. The reward for goods needs a saved offer first and has its own test
    // below. FAIL leaves the test for an id that is not listed.
    switch (c.adId) {
        case 1: server.ReqAdGetWood(count); break;
        case 2: server.ReqGetFemaleTarrow(count); break;
        case 3: server.ReqAdSpeedUp(count); break;
        case 5: server.ReqAdOpenMail(count); break;
        case 6: server.ReqAdFree(count); break;
        case 7: server.ReqGetStoryWood(count); break;
        default: FAIL();
    }
    // Looked at before Settle, while the answer is still to come.
    EXPECT_TRUE(OverlayShown());
    Settle();
    EXPECT_EQ(1, done);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(c.woodChanges, woodEvents_.Ints());
    EXPECT_EQ(c.adWood, adWoodEvents_.Ints());
    const GameManager& game = Game();
    EXPECT_EQ(c.woodTimes, game.getwoodtimes);
    EXPECT_EQ(c.speedUpTimes, game.speeduptimes);
    EXPECT_EQ(c.buyGoodsTimes, game.buygoodstimes);
    EXPECT_EQ(c.begTimes, game.begtimes);
    EXPECT_EQ(c.totalTimes, game.adtotaltimes);
    EXPECT_EQ(c.adId == 2 ? 1 : 0, game.ExsitFemaleTarrow);
}

// Before a reward the counters stand at 5, 3, 3, 2 and 29. The total drops to 28 in every row, but
// only wood, speed-up and the free gift also take one from a counter of their own: 5 to 4, 3 to 2
// and 2 to 1.
INSTANTIATE_TEST_SUITE_P(Table, AdRewardTest,
                         ::testing::Values(AdCase{"Wood", 1, {}, {20}, 4, 3, 3, 2, 28},
                                           AdCase{"Mate", 2, {-kMatePrice}, {}, 5, 3, 3, 2, 28},
                                           AdCase{"SpeedUp", 3, {}, {}, 5, 2, 3, 2, 28},
                                           AdCase{"SealedLetter", 5, {30}, {}, 5, 3, 3, 2, 28},
                                           AdCase{"Free", 6, {}, {}, 5, 3, 3, 1, 28},
                                           AdCase{"StoryWood", 7, {}, {15}, 5, 3, 3, 2, 28}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ActionRequestsTest, ARewardPastItsDailyLimitIsRefusedAndChangesNothing) {
    int done = 0;
    // The third request is the one past the limit. The total goes from 29 to 27 and not to 26, so
    // the refused one was not counted.
    for (int i = 0; i < 3; ++i) Await([&] { Server().ReqAdFree([&done] { ++done; }); });
    EXPECT_EQ(2, done) << "two free gifts a day";
    EXPECT_EQ(0, Game().begtimes);
    EXPECT_EQ(27, Game().adtotaltimes);
}

TEST_F(ActionRequestsTest, GoodsPaidByAnAdvertisementTakeTheLowerPrice) {
    std::optional<bool> saved;
    // The same offer as in the merchant's test, where these goods cost 30 wood. Here they cost 15,
    // and one of the three daily purchases is used.
    Server().SaveData(3, R"({"exsit":1,"type":1,"totalDayIndex":5,"goodsList":[{"goodsItemId":1,"state":0}]})",
                      [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    int done = 0;
    Await([&] { Server().ReqAdBuyGoods(1, [&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_EQ(std::vector<int>{-15}, woodEvents_.Ints());
    ASSERT_EQ(1u, Bag().size());
    EXPECT_EQ(2, Game().buygoodstimes);
    Await([&] { Server().ReqAdBuyGoods(1, [&done] { ++done; }); });
    EXPECT_EQ(1, done) << "sold already";
}

TEST_F(ActionRequestsTest, RetryOffersTheRewardAgainOnlyForTheRewardsThatAskForIt) {
    // The working host is kept, because the test breaks the connection twice and has to restore it
    // each time.
    const std::string host = gameSetting_->HOST;
    // Nothing is expected to answer there, so the request fails in sending and no refusal from the
    // server is involved.
    UseHost("http://127.0.0.1:1/");
    int done = 0;
    Await([&] { Server().ReqAdFree([&done] { ++done; }); });
    EXPECT_FALSE(MessageBox::IsShow()) << "a failed free gift is only logged";
    EXPECT_FALSE(OverlayShown());

    Await([&] { Server().ReqAdSpeedUp([&done] { ++done; }); });
    // Waited for with Pump, since the box may need further frames after the failed request has
    // settled.
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); })) << "no retry box";
    MessageBox* box = MessageBox::MessageBoxInstance();
    ASSERT_TRUE(box && box->Current());
    EXPECT_EQ("网络异常", box->Current()->mTitleTxt);
    EXPECT_EQ("发送数据失败", box->Current()->mContentTxt);
    EXPECT_EQ("取消", box->Current()->mCancelTxt);
    EXPECT_FALSE(OverlayShown());

    // The host has to be restored before OK is pressed, because pressing it sends the request at
    // once.
    UseHost(host);
    box->OnOKBtnClick();
    EXPECT_TRUE(OverlayShown()) << "the request again under a new overlay";
    ASSERT_TRUE(Pump([&done] { return done == 1; }));
    Settle();
    // One of three is used: the failed attempt never reached the server, and only the repeated one
    // counts.
    EXPECT_EQ(2, Game().speeduptimes);

    // Cancel ends the action.
    UseHost("http://127.0.0.1:1/");
    Await([&] { Server().ReqGetStoryWood([&done] { ++done; }); });
    ASSERT_TRUE(Pump([] { return MessageBox::IsShow(); }));
    // The host works again before Cancel is pressed. If Cancel sent the request after all, it
    // would now succeed, and done would go to 2 and the wood event would arrive.
    UseHost(host);
    MessageBox::MessageBoxInstance()->OnCancelBtnClick();
    Settle();
    EXPECT_EQ(1, done);
    EXPECT_TRUE(adWoodEvents_.payloads.empty());
    EXPECT_FALSE(OverlayShown());
}

// ---- the mate ----

TEST_F(ActionRequestsTest, TheMatesWoodIsCollectedWithAToast) {
    int done = 0;
    Await([&] { Server().ReqGetTarrowWood([&done] { ++done; }); });
    EXPECT_EQ(0, done) << "no mate";

    // Covers the mate's price exactly, so the count is back at 60 before any wood is collected.
    Grant(kMatePrice);
    Await([&] { Server().ReqGetFemaleTarrow({}); });
    ASSERT_EQ(1, Game().ExsitFemaleTarrow);
    // The mate's wood grows with the server's time, and an hour brings 10. The clock is moved so
    // that the test need not wait.
    serverClockAhead_ += 3600;
    // Buying the mate has recorded -300, which would otherwise stand before the 10 in the list.
    woodEvents_.payloads.clear();
    Await([&] { Server().ReqGetTarrowWood([&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_EQ(std::vector<int>{10}, woodEvents_.Ints());
    // 60 + 300 - 300 + 10 = 70.
    EXPECT_EQ(kStartingWood + 10, Resources().Wooden);
    EXPECT_NE(0, Game().ExsitFemaleTarrow);
    EXPECT_TRUE(Game().GameInfo->HasWife);
    const std::vector<std::string> toasts = Toasts();
    ASSERT_EQ(1u, toasts.size());
    EXPECT_EQ(DocModel::Instance().GetFormat(923, 10), toasts[0]);
}

// ---- system mails ----

class MailRequestsTest : public ActionRequestsTest {
protected:
    // Puts a mail for this guest alone into the storage and returns its id for claiming. The third
    // text is left empty. The time limit counts from the real clock, so a test makes a mail expire
    // by moving the server's clock past validFor.
    std::int64_t CreateMail(const std::string& english, const std::string& simplified, int wood,
                            std::vector<server::ItemRecord> items, std::int64_t validFor = 86400) {
        server::NewSystemMail mail;
        mail.title = {english, simplified, ""};
        mail.content = {english + " body", simplified + " 正文", ""};
        mail.wood = wood;
        mail.items = std::move(items);
        mail.createdAt = Now();
        mail.validUntil = Now() + validFor;
        return storage_->CreateSystemMail(mail, {uid_}).id;
    }
    // Gives a copy of the list, empty as long as no mail answer has been stored, so callers need
    // no null check.
    std::vector<SystemMailDetail> Mails() {
        return Game()._SystemMail ? Game()._SystemMail->mailList : std::vector<SystemMailDetail>{};
    }
};

TEST_F(MailRequestsTest, MailsComeInTheRequestsLanguageAndAreClaimedOnce) {
    const std::int64_t first = CreateMail("Thanks", "谢谢", 5, {{kBagItem, 2}});
    const std::int64_t second = CreateMail("Spring", "春天", 0, {});
    // Set before the request is sent, because the texts that come back are already in one language
    // and are not chosen again on the client.
    GameInnerSetting::Instance().Language(static_cast<int>(LanguageType::ZH_CN));
    int done = 0;
    Server().ReqMail([&done] { ++done; });
    EXPECT_TRUE(OverlayShown());
    Settle();
    EXPECT_EQ(1, done);
    EXPECT_FALSE(OverlayShown());
    ASSERT_EQ(2u, Mails().size());
    EXPECT_EQ("春天", Mails()[0].title) << "newest first";
    EXPECT_EQ("谢谢 正文", Mails()[1].content);
    EXPECT_EQ(5, Mails()[1].wood);

    // Cleared by hand so that the true below can only come from the claim's answer.
    Game().IsNewSysMail = false;
    Await([&] { Server().ReadMail(static_cast<int>(first), [&done] { ++done; }); });
    EXPECT_EQ(2, done);
    EXPECT_EQ(std::vector<int>{5}, woodEvents_.Ints());
    EXPECT_TRUE(Game().IsNewSysMail) << "the other mail still waits";
    EXPECT_EQ(1u, mailEvents_.payloads.size());
    ASSERT_EQ(1u, Bag().size());
    EXPECT_EQ(2, Bag()[0].num);

    // A second claim must add nothing: the wood stays at 60 + 5 = 65 and the completion does not
    // run.
    Await([&] { Server().ReadMail(static_cast<int>(first), [&done] { ++done; }); });
    EXPECT_EQ(2, done) << "claimed already";
    EXPECT_EQ(kStartingWood + 5, Resources().Wooden);

    // The last one: the flag clears and the update is still sent.
    Await([&] { Server().ReadMail(static_cast<int>(second), [&done] { ++done; }); });
    EXPECT_EQ(3, done);
    EXPECT_FALSE(Game().IsNewSysMail);
    EXPECT_EQ(2u, mailEvents_.payloads.size());

    // Ids that belong to no mail: zero, a negative one and one far above any created here. Each is
    // refused without running the completion.
    for (int id : {0, -1, 2'000'000'000}) Await([&] { Server().ReadMail(id, [&done] { ++done; }); });
    EXPECT_EQ(3, done);
}

TEST_F(MailRequestsTest, TheMailStateRequestSetsTheFlagFromTheServer) {
    int done = 0;
    // Set to the opposite of what the server will say, so that the false below proves the answer
    // was applied.
    Game().IsNewSysMail = true;
    Await([&] { Server().ReqMailState([&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_FALSE(Game().IsNewSysMail);
    CreateMail("Hello", "你好", 0, {});
    Await([&] { Server().ReqMailState([&done] { ++done; }); });
    EXPECT_EQ(2, done);
    EXPECT_TRUE(Game().IsNewSysMail);
    // One event for each request, also for the first, which had no mail to tell of.
    EXPECT_EQ(2u, mailEvents_.payloads.size());
}

TEST_F(MailRequestsTest, AMailPastItsTimeIsNeitherShownNorClaimable) {
    // Valid for 60 seconds while the server's clock moves on by 120, so the mail is a minute past
    // its time. Its 50 wood would show in the count if it were still claimed.
    const std::int64_t gone = CreateMail("Old", "旧", 50, {}, 60);
    serverClockAhead_ += 120;
    int done = 0;
    Await([&] { Server().ReqMail([&done] { ++done; }); });
    // The request itself succeeds, only with an empty list. The claim after it is what gets
    // refused.
    EXPECT_EQ(1, done);
    EXPECT_TRUE(Mails().empty());
    Await([&] { Server().ReadMail(static_cast<int>(gone), [&done] { ++done; }); });
    EXPECT_EQ(1, done);
    EXPECT_EQ(kStartingWood, Resources().Wooden);
}

// ---- monthly card ----

TEST_F(ActionRequestsTest, TheMonthlyCardRunsItsCompletionForEveryCode) {
    std::vector<std::vector<int>> rewards;
    std::vector<std::vector<int>> statuses;
    Await([&] { Server().ReqGetMonthly([&rewards](std::vector<int> v) { rewards.push_back(std::move(v)); }); });
    ASSERT_EQ(1u, rewards.size());
    // Without a card both values are 0 and the completion still runs, so a caller always gets two
    // values to show.
    EXPECT_EQ((std::vector<int>{0, 0}), rewards[0]);
    EXPECT_EQ(std::vector<std::string>{DocModel::Instance().GetDocFastById(403001, GameInnerSetting::Instance().Language())},
              Toasts());

    // A card bought today.
    const server::LocalCalendar calendar(settings_.rules.utcOffsetMinutes);
    server::GameChange change;
    change.uid = uid_;
    change.now = Now();
    change.reason = "test card";
    // The stored state is loaded and changed, not built anew, so that committing it keeps whatever
    // else the player has. A player without one starts from an empty state.
    change.state = storage_->LoadGameState(uid_).value_or(server::GameState{});
    // The last day counts as a card day, so today + 29 makes 30 days with today included, and the
    // answer reports the 29 after today.
    change.state->cardLastDay = calendar.Day(Now()) + 29;
    storage_->CommitGameChange(change);

    Await([&] { Server().ReqGetMonthly([&rewards](std::vector<int> v) { rewards.push_back(std::move(v)); }); });
    ASSERT_EQ(2u, rewards.size());
    EXPECT_EQ(29, rewards[1][0]);
    EXPECT_GT(rewards[1][1], 0);
    EXPECT_EQ(std::vector<int>{settings_.rules.monthlyCardDailyWood}, woodEvents_.Ints());

    Await([&] { Server().ReqGetMonthly([&rewards](std::vector<int> v) { rewards.push_back(std::move(v)); }); });
    ASSERT_EQ(3u, rewards.size()) << "1301 still completes";
    EXPECT_EQ(rewards[1], rewards[2]);
    // Still the one event from the first collection, so the same day pays only once.
    EXPECT_EQ(1u, woodEvents_.payloads.size());
    const std::string collected =
        DocModel::Instance().GetDocFastById(403002, GameInnerSetting::Instance().Language());
    const std::vector<std::string> shown = Toasts();
    // Searched for in the list, because toasts of the earlier requests may still be standing
    // beside it.
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), collected));

    // Enough frames for the old toasts to go. Without this the last check could not tell whether
    // the status request had shown one.
    app_->StepFrames(120);
    ASSERT_TRUE(Toasts().empty()) << "the toasts have faded";
    Await([&] { Server().ReqGetMonthlyStatus([&statuses](std::vector<int> v) { statuses.push_back(std::move(v)); }); });
    ASSERT_EQ(1u, statuses.size());
    EXPECT_EQ(rewards[2], statuses[0]);
    EXPECT_TRUE(Toasts().empty()) << "the status shows no toast";
}

// ---- gift codes ----

TEST_F(ActionRequestsTest, AGiftCodeSetsTheWoodToTheServersCountOnce) {
    // Two codes with the same reward, since a code works once for a player and the second grant
    // below needs a fresh one.
    for (const char* name : {"SPRING26", "SUMMER26"}) {
        server::GiftCodeRecord code;
        code.code = name;
        code.name = name;
        code.wood = 20;
        code.items = {{kBagItem, 1}};
        code.validUntil = Now() + 86400;
        code.createdAt = Now();
        ASSERT_TRUE(storage_->CreateGiftCode(code));
    }
    std::vector<int> statuses;
    std::optional<CDKeyRspData> granted;
    // Overwrites granted on every answer, so a refusal, which comes without a reward, also clears
    // the one from before. The EXPECT_FALSE further down relies on that.
    const auto record = [&](int status, std::optional<CDKeyRspData> reward) {
        statuses.push_back(status);
        granted = std::move(reward);
    };
    // In step with the server: 60 -> 80 adds 20.
    Await([&] { Server().ReqCDKey(" spring26 ", record); });
    ASSERT_EQ(std::vector<int>{1}, statuses);
    ASSERT_TRUE(granted);
    EXPECT_EQ("SPRING26", granted->name);
    EXPECT_EQ(kStartingWood + 20, granted->data.wood);
    EXPECT_EQ(std::vector<int>{20}, woodEvents_.Ints());
    ASSERT_EQ(1u, Bag().size());
    EXPECT_EQ(1, Bag()[0].num);

    // The local count has drifted 40 above the server's: the answer carries
    // the count after the code, so the change is the difference, -20.
    Resources().Wooden = kStartingWood + 20 + 40;
    // The live count is 120 and the server goes from 80 to 100, so the event says -20 although the
    // code gave 20.
    Await([&] { Server().ReqCDKey("SUMMER26", record); });
    EXPECT_EQ((std::vector<int>{20, -20}), woodEvents_.Ints());
    EXPECT_EQ(kStartingWood + 40, Resources().Wooden);
    EXPECT_EQ(2, Bag()[0].num);

    Await([&] { Server().ReqCDKey("SPRING26", record); });
    EXPECT_FALSE(granted);
    Await([&] { Server().ReqCDKey("NOSUCHCODE", record); });
    // The two grants gave 1, the code used before gave 2 and the unknown one 0. The callback runs
    // for refusals too, unlike the completions of the other actions.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 0}), statuses);
    EXPECT_EQ(kStartingWood + 40, Resources().Wooden);
}

}  // namespace
}  // namespace onlinetest
