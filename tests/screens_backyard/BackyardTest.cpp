/*
 * Brings the yard fixture up to a signed-in guest with loaded places, and takes it down again.
 * Set-up runs in a fixed order: bridge components and hooks, scripted dialogs, server, sign-in,
 * the server's records and clock, the places, and last the event listeners. Each wait pumps the
 * game until a callback has stored its answer in a local variable. The helpers then store a
 * visitor on both sides, open or hide the panel and read the wood from the server's storage,
 * relying on the uid and the systems that set-up leaves behind.
 */
#include "BackyardTest.h"

#include <optional>

#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/RandomDraw.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/host/HostMessages.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"
#include "online/bridge/BridgeSetup.h"
#include "screens/backyard/WorkPanel.h"

namespace backyardtest {

void BackyardTest::SetUp() {
    YardTest::SetUp();
    // The host answers the object of this name, as in the main scene.
    engine::GameObject* bridge = engine::GameObject::Create(std::string(engine::host::HostMessages::kBridgeObject));
    bridge->AddComponent<AndroidController>();
    bridge->AddComponent<AdManager>();
    engine::DontDestroyOnLoad(bridge);
    InstallBridgeHooks();
    // Three of the four hooks stay empty. The last reads the counter when it is called, so a test
    // that changes adtotaltimes later is heeded, and it gives 0 while there is no game manager.
    BridgeGame::Install({{}, {}, {}, [] {
                             const GameManager* game = GameManager::Instance();
                             return game ? game->adtotaltimes : 0;
                         }});
    dialogs = std::make_shared<engine::host::ScriptedDialogs>();
    InstallDesktopHost(dialogs);

    StartServer();
    uid = SignInGuest();
    ASSERT_GT(uid, 0);
    Game();  // the answers hand the counters and the bag to it
    // An empty optional means "no answer yet", which a plain bool could not tell apart from an
    // answer of false.
    std::optional<bool> loaded;
    Server().ReqData(-1, [&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(Pump([&loaded] { return loaded.has_value(); }));
    bool timed = false;
    Server().ReqTime([&timed] { timed = true; });
    ASSERT_TRUE(Pump([&timed] { return timed; }));
    LoadPlaces({});
    ASSERT_TRUE(ResourcesSystem::Existing());
    ASSERT_TRUE(VisitorSystem::Existing());
    // As start-up takes it from the sign-in answer.
    Resources().Wooden = ServerWood();

    // Other panels send the same event, so the name is compared before recording; tests can then
    // compare the whole announced list.
    onShow_ = [this](int, const engine::Payload& param) {
        auto name = engine::PayloadGet<std::string>(param, 0);
        if (name == WorkPanel::kCuttingViewName) announced.push_back({GameSystemEvents::OnPanelShow, *name});
    };
    onHide_ = [this](int, const engine::Payload& param) {
        auto name = engine::PayloadGet<std::string>(param, 0);
        if (name == WorkPanel::kCuttingViewName) announced.push_back({GameSystemEvents::OnPanelHide, *name});
    };
    onCollect_ = [this](int, const engine::Payload&) { ++canCollectUpdates; };
    // Registered after everything is loaded, so that nothing sent during set-up ends up in the
    // lists and counters.
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, onShow_);
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelHide, onHide_);
    KEventSystem::RegisterEvent(GameSystemEvents::CanCollectUpdate, onCollect_);
}

void BackyardTest::TearDown() {
    // The handlers capture this fixture, so they are taken off before the rest is torn down.
    KEventSystem::UnRegisterEvent(GameSystemEvents::OnPanelShow, onShow_);
    KEventSystem::UnRegisterEvent(GameSystemEvents::OnPanelHide, onHide_);
    KEventSystem::UnRegisterEvent(GameSystemEvents::CanCollectUpdate, onCollect_);
    YardTest::TearDown();
    // The draw source is static and outlives the test; left in place, it would decide the draws of
    // the next one.
    RandomDraw::SetSource(nullptr);
    engine::host::HostMessages::Install(nullptr);
    BridgeGame::Reset();
    UninstallBridgeHooks();
}

VisitorDetail BackyardTest::Merchant(std::vector<int> goodsIds, int exp) {
    VisitorDetail detail;
    detail.totalDayIndex = 11;
    detail.exsit = 1;
    detail.type = VisitorSystem::kMerchant;
    detail.exp = exp;
    for (int id : goodsIds) detail.goodsList.push_back(Goods{id, 1, 0});
    return detail;
}

void BackyardTest::SetVisitor(const VisitorDetail& detail) {
    Visitor()._VisitorDetail = detail;
    std::optional<bool> saved;
    GameSaveUtil::Save(detail, SaveDataType::Visitor, [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(Pump([&saved] { return saved.has_value(); }));
    ASSERT_TRUE(*saved);
}

WorkPanel& BackyardTest::OpenBackyard() {
    WorkPanel* panel = UIMgr::OpenPanel<WorkPanel>();
    EXPECT_TRUE(panel);
    // Opening the panel asks the server for the pile, so the frames come first and then the wait
    // for the answer.
    Step(2);
    Answered();
    return *panel;
}

void BackyardTest::HideBackyard() {
    UIMgr::HidePanel<WorkPanel>();
    Step(2);
}

int BackyardTest::ServerWood() {
    const std::optional<server::PlayerRecord> player = storage_->FindPlayer(uid);
    // -1 stands for an unknown player, so that it cannot be taken for a player with no wood.
    return player ? player->wood : -1;
}

}  // namespace backyardtest
