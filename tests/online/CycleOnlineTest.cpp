// The carving and visit cycle against the real server: a new player's first
// story, the first carving, the work and away times seen by the next runs,
// the visitor's story; the request wrappers with their answers; the
// merchant's offer paid by an advertisement that was watched or skipped.
// A "run" is what a restart brings: a new game manager that reads the
// server's slots again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "core/game/GameRequests.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "core/world/TimeUtil.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"

namespace onlinetest {
namespace {

constexpr int kStartingWood = 60;  // constant 1019
constexpr int kFirstCarvingSeconds = 60;  // constant 1020

class CycleOnlineTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        StartServer();
        uid_ = SignInGuest();
        ASSERT_GT(uid_, 0);
    }

    // The next run: the old game manager goes with its sub-systems, a new one
    // reads the server's slots and starts up.
    GameManager& NextRun() {
        if (GameManager* old = GameManager::Instance()) engine::DestroyImmediate(old->gameObject());
        app_->Step();
        GameManager& game = Game();
        game.GameInfo.reset();
        std::optional<bool> loaded;
        Server().ReqData(-1, [&](bool ok) {
            loaded = ok;
            if (ok) game.InitGameData();
        });
        EXPECT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
        EXPECT_TRUE(Pump([&game] { return game.GameInitOver; })) << "start-up never finished";
        Settle();
        return game;
    }

    // Time passes for the client's clock and the server's alike.
    void Later(std::int64_t seconds) {
        serverClockAhead_ += seconds;
        TimeUtil::Receive(TimeUtil::GetCurrentTime() + seconds);
    }

    void Order(int blank, int scent) {
        const WoodCarving* b = WoodCarvingModel::Instance().GetWoodCarvingById(blank);
        const WoodCarving* s = WoodCarvingModel::Instance().GetWoodCarvingById(scent);
        ASSERT_TRUE(b && s);
        KEventSystem::SendEvent(GameSystemEvents::MakeWooden, {*b, *s, std::any{}, b->price + s->price, 1});
    }

    int Count(GameSystemEvents id) {
        auto& counter = counters_[static_cast<int>(id)];
        if (!counter) {
            counter = std::make_shared<int>(0);
            KEventSystem::RegisterEvent(id, OnEvent([c = counter](int, const engine::Payload&) { ++*c; }));
        }
        return *counter;
    }

    std::string Slot(int slot) { return storage_->LoadSlots(uid_)[static_cast<std::size_t>(slot)]; }

    int uid_ = 0;
    std::map<int, std::shared_ptr<int>> counters_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(CycleOnlineTest, TheWholeCycleAcrossRestartsAtEveryStage) {
    GameManager* game = &NextRun();
    ASSERT_EQ(3, game->GameInfo->OMState) << "a new player listens to the first story";

    game->ConfirmInAdvance();
    ASSERT_TRUE(Pump([&] { return Has(Slot(5), "\"isadv\":true"); })) << Slot(5);
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    ASSERT_TRUE(Pump([&] { return Has(Slot(0), "\"OMState\":0") && Has(Slot(5), "\"isadv\":false"); }));

    // Restarted before the first carving: the clock still stands.
    game = &NextRun();
    EXPECT_EQ(0, game->GameInfo->OMState);
    EXPECT_TRUE(game->HasCollected(101));
    EXPECT_EQ(-1, game->GetCurrentTime());

    Count(GameSystemEvents::SendMakeEventSuccess);
    Order(101, 201);
    Order(101, 201);
    ASSERT_TRUE(Pump([&] { return Count(GameSystemEvents::SendMakeEventSuccess) == 1; }));
    Settle();
    EXPECT_EQ(1, Count(GameSystemEvents::SendMakeEventSuccess)) << "one order only";
    EXPECT_EQ(1, game->GameInfo->OMState);
    EXPECT_EQ(kStartingWood - 20, ResourcesSystem::Existing()->Wooden);
    EXPECT_TRUE(Has(Slot(0), "\"OMState\":1")) << Slot(0);
    const std::int64_t back = game->GameInfo->TarrowBackTime;
    EXPECT_EQ(game->GameInfo->OMMakeStartTime + 2 * kFirstCarvingSeconds, back);

    // Should the old man's state be lost locally, the server still refuses a
    // second carving: nothing changes and no wood is taken.
    game->GameInfo->OMState = 0;
    Order(101, 201);
    Settle();
    EXPECT_EQ(1, Count(GameSystemEvents::SendMakeEventSuccess));
    EXPECT_EQ(0, game->GameInfo->OMState);
    EXPECT_EQ(kStartingWood - 20, ResourcesSystem::Existing()->Wooden);

    game = &NextRun();
    EXPECT_EQ(1, game->GameInfo->OMState) << "still carving";
    EXPECT_EQ(kStartingWood - 20, ResourcesSystem::Existing()->Wooden);
    Later(kFirstCarvingSeconds + 5);
    game = &NextRun();
    EXPECT_EQ(2, game->GameInfo->OMState) << "the Tarrow is out";
    EXPECT_EQ(1, game->GameInfo->OState);
    Later(kFirstCarvingSeconds + 5);
    game = &NextRun();
    EXPECT_EQ(3, game->GameInfo->OMState) << "the visitor waits";
    EXPECT_EQ(1, game->GameInfo->VState);
    EXPECT_EQ(back, game->GetCurrentTime());
    Later(1000);
    game = &NextRun();
    EXPECT_EQ(back, game->GetCurrentTime()) << "the clock stands until the story is done";

    const int story = game->GameInfo->RandomStoryId;
    game->ConfirmInAdvance();
    ASSERT_TRUE(Pump([&] { return Has(Slot(5), "\"isadv\":true"); })) << Slot(5);
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    ASSERT_TRUE(Pump([&] { return Has(Slot(0), "\"RandomStoryId\":-1") && !Has(Slot(5), "\"isadv\":true"); }));
    game = &NextRun();
    EXPECT_EQ(0, game->GameInfo->OMState);
    EXPECT_TRUE(game->HasCollected(story));
    EXPECT_FALSE(game->GameInfo->GamePause);
    // Running on from the return: only the few seconds of the saves and the
    // restart have passed. The pause is measured in whole seconds at its
    // start and at its end, so the clock may stand one second short.
    EXPECT_GE(game->GetCurrentTime(), back - 1);
    EXPECT_LE(game->GetCurrentTime(), back + 30);
}

TEST_F(CycleOnlineTest, AnAdvertisementRewardRunsItsCallbackAndRefreshesTheCounters) {
    NextRun();
    GameManager& game = *GameManager::Instance();
    Count(GameSystemEvents::AdTimesRefresh);
    Count(GameSystemEvents::GetAdWood);
    bool done = false;
    game.RequestAdGetWood([&done] { done = true; });
    ASSERT_TRUE(Pump([&done] { return done; }));
    EXPECT_EQ(1, Count(GameSystemEvents::AdTimesRefresh));
    EXPECT_EQ(1, Count(GameSystemEvents::GetAdWood));
    EXPECT_GT(game.adtotaltimes, 0);

    bool sped = false;
    game.RequestAdSpeedUp([&sped] { sped = true; });
    ASSERT_TRUE(Pump([&sped] { return sped; }));
    EXPECT_EQ(2, Count(GameSystemEvents::AdTimesRefresh));
}

TEST_F(CycleOnlineTest, AFailedRewardRunsNothing) {
    NextRun();
    GameManager& game = *GameManager::Instance();
    Count(GameSystemEvents::AdTimesRefresh);
    const std::string host = gameSetting_->HOST;
    UseHost("http://127.0.0.1:1/");
    bool done = false;
    game.RequestAdFree([&done] { done = true; });
    ASSERT_TRUE(Pump([this] { return networkErrors_ > 0; }));
    Settle();
    UseHost(host);
    EXPECT_FALSE(done);
    EXPECT_EQ(0, Count(GameSystemEvents::AdTimesRefresh));
}

class MerchantOnlineTest : public CycleOnlineTest,
                           public ::testing::WithParamInterface<std::optional<bool>> {};

// The merchant is here with offer 1 (an item bought for 15 wood after an
// advertisement); the advertisement is watched (true), skipped (false) or
// there is no host to show one (none).
TEST_P(MerchantOnlineTest, AnOfferPaidByAnAdvertisement) {
    const std::optional<bool> watched = GetParam();
    GameManager& game = NextRun();
    VisitorSystem& visitor = *VisitorSystem::Existing();
    visitor._VisitorDetail.exsit = 1;
    visitor._VisitorDetail.type = VisitorSystem::kMerchant;
    visitor._VisitorDetail.goodsList = {Goods{1, 1, 0}};
    std::optional<bool> saved;
    GameSaveUtil::Save(visitor._VisitorDetail, SaveDataType::Visitor, [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    if (watched) {
        GameRequests::showAd = [answer = *watched](std::function<void(bool)> done) { done(answer); };
    }
    const int wood = ResourcesSystem::Existing()->Wooden;

    KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, {Goods{1, 1, 0}});
    Settle();
    if (watched == true) {
        ASSERT_TRUE(Pump([&visitor] { return visitor._VisitorDetail.goodsList[0].state == 1; }));
        EXPECT_EQ(wood - 15, ResourcesSystem::Existing()->Wooden);
        ASSERT_TRUE(game._AttachmentDetail);
        EXPECT_EQ(1u, game._AttachmentDetail->itemList.size());
        // Sold: a second tap asks nothing.
        KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, {Goods{1, 1, 0}});
        Settle();
        EXPECT_EQ(wood - 15, ResourcesSystem::Existing()->Wooden);
    } else {
        EXPECT_EQ(0, visitor._VisitorDetail.goodsList[0].state);
        EXPECT_EQ(wood, ResourcesSystem::Existing()->Wooden);
    }
}

INSTANTIATE_TEST_SUITE_P(Ad, MerchantOnlineTest,
                         ::testing::Values(std::optional<bool>(true), std::optional<bool>(false), std::nullopt),
                         [](const ::testing::TestParamInfo<std::optional<bool>>& test) {
                             return std::string(!test.param ? "NoHost" : *test.param ? "Watched" : "Skipped");
                         });

}  // namespace
}  // namespace onlinetest
