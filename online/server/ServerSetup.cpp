/*
 * Connects the game's hooks to the server client and the host's bridge, so that game code can make
 * requests without knowing ServerManager. Most hooks look the client up when they are called and
 * hand their completions on to it; a few read a value or ask for an advertisement or notifications
 * instead. InstallServerHooks has to run before the first hook is used, and UninstallServerHooks
 * takes the hooks away again. RequestWoodCount is the one request built here rather than in
 * ServerManager.
 */
#include "online/server/ServerSetup.h"

#include "core/game/GameRequests.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/NotificationMgr.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/RecordHooks.h"
#include "core/settings/GameSetting.h"
#include "core/settings/PlatformHooks.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/crypto/CryptoPlugin.h"
#include "engine/json/JsonAccess.h"
#include "online/server/RequestText.h"
#include "online/server/ServerAnswer.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"
#include "core/world/TimeUtil.h"
#include "online/server/TransportSettings.h"

namespace {

// The server's wood count, read from the data answer of the reserved
// resource slot (which nothing writes), so that no slot the game holds is
// replaced; the answer's other members are left alone.
void RequestWoodCount(std::function<void(int wood)> answer) {
    // Without a client or before sign-in the answer function never runs, so the caller has to
    // manage without a count.
    ServerManager* server = ServerManager::Instance();
    if (!server || server->UID <= 0) return;
    RequestText request;
    // Type 2 is the reserved slot. Calling Send directly, not ReqData, brings the raw text here
    // instead of to SaveAnswers, which would treat it as a loaded slot.
    request.Add("uid", server->UID).Add("type", 2).Add("imei", GameSetting::IMEI());
    server->Send(request.Text(), "reqData", [answer = std::move(answer)](const std::string& text) {
        // Send delivers an empty text when no key could be had, or when sealing the request or
        // opening the answer failed; there is nothing to parse then.
        if (ServerAnswer::IsEmpty(text)) return;
        const std::optional<engine::json::JsonValue> parsed = ServerAnswer::Parse(text, "reqData");
        if (!parsed || engine::json::GetInt32(*parsed, "result") != 0) return;
        // The count is passed on only when the text parses, "result" is 0 and "wood" can be read
        // as an integer. Any other answer ends here without a call.
        if (const std::optional<std::int32_t> wood = ServerAnswer::RequireInt(*parsed, "reqData", "wood")) answer(*wood);
    });
}

}  // namespace

// The names are the keys under which scene files and templates refer to these components, so they
// must match the text used there.
void RegisterServerComponents() {
    engine::ComponentRegistry::Register<ServerManager>("ServerManager");
    engine::ComponentRegistry::Register<ServerLoadingPanel>("ServerLoadingPanel");
}

void InstallServerHooks() {
    RegisterServerComponents();
    // The cipher-key request is signed with this secret, so it is set before any request can
    // start. ServerManager sets it itself only when it finds the library not yet configured.
    engine::crypto::Configure(engine::crypto::CryptoSettings{std::string(TransportSettings::SigningSecret())});

    RecordHooks::serverTime = [] { return TimeUtil::GetCurrentTime(); };
    // Without a server client (between a restart's teardown and the new main
    // scene) a save goes nowhere, as one before sign-in does.
    RecordHooks::saveData = [](int slot, const std::string& json, std::function<void(bool)> callback) {
        // The client is looked up on each call and not captured, because the hook outlives a
        // client that a restart tears down.
        if (ServerManager* server = ServerManager::Instance()) server->SaveData(slot, json, std::move(callback));
    };
    GameRequests::reqTime = [] {
        if (ServerManager* server = ServerManager::Instance()) server->ReqTime();
    };
    // The game manager's requests; without a server client (mid-restart)
    // they go nowhere and their completions never run.
    GameRequests::reqMakeWood = [](int blank, int scent, int item, const std::string& state, GameRequests::Done done,
                                   GameRequests::Done refused) {
        if (ServerManager* server = ServerManager::Instance()) {
            // Exactly one object holds each completion from here on: the hook gives up both with
            // std::move and must not call them afterwards.
            server->ReqMakeWood(blank, scent, item, state, std::move(done), std::move(refused));
        }
    };
    GameRequests::reqUseItem = [](int item, const std::string& state, GameRequests::Done done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqUseItem(item, state, std::move(done));
    };
    GameRequests::reqBuyGood = [](int goodsId, GameRequests::Done done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqBuyGood(goodsId, std::move(done));
    };
    // One hook serves every advertisement reward, and the reward picks the request. Only BuyGoods
    // uses goodsId; the other rewards ignore it.
    GameRequests::watchAd = [](AdReward reward, int goodsId, GameRequests::Done done) {
        ServerManager* server = ServerManager::Instance();
        if (!server) return;
        // There is no default case: a reward added to the enum without a case here would send
        // nothing, and its done would never run.
        switch (reward) {
            case AdReward::GetWood: server->ReqAdGetWood(std::move(done)); break;
            case AdReward::FemaleTarrow: server->ReqGetFemaleTarrow(std::move(done)); break;
            case AdReward::SpeedUp: server->ReqAdSpeedUp(std::move(done)); break;
            case AdReward::BuyGoods: server->ReqAdBuyGoods(goodsId, std::move(done)); break;
            case AdReward::OpenMail: server->ReqAdOpenMail(std::move(done)); break;
            case AdReward::Free: server->ReqAdFree(std::move(done)); break;
            case AdReward::StoryWood: server->ReqGetStoryWood(std::move(done)); break;
        }
    };
    GameRequests::reqGetTarrowWood = [](GameRequests::Done done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqGetTarrowWood(std::move(done));
    };
    GameRequests::reqGetMonthly = [](GameRequests::MonthlyDone done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqGetMonthly(std::move(done));
    };
    GameRequests::reqGetMonthlyStatus = [](GameRequests::MonthlyDone done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqGetMonthlyStatus(std::move(done));
    };
    GameRequests::reqGetAuth18 = [](const std::string& name, const std::string& id, GameRequests::Done pass,
                                    GameRequests::Done end) {
        if (ServerManager* server = ServerManager::Instance()) {
            server->ReqGetAuth18(name, id, std::move(pass), std::move(end));
        }
    };
    GameRequests::reqGetAntiAddictSystem = [](std::function<void(int, int)> done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqGetAntiAddictSystem(std::move(done));
    };
    GameRequests::reqCDKey = [](const std::string& code, GameRequests::CDKeyDone done) {
        if (ServerManager* server = ServerManager::Instance()) server->ReqCDKey(code, std::move(done));
    };
    // The host's advertisement and notification permission (the bridge's
    // components on the main scene); without them no advertisement is watched.
    GameRequests::showAd = [](std::function<void(bool)> done) {
        // Unlike the server requests, this one answers even when its component is absent:
        // done(false) tells the caller that no advertisement was watched, so it is not left
        // waiting.
        if (AdManager* ads = AdManager::Instance()) {
            ads->ShowAd(std::move(done));
        } else if (done) {
            done(false);
        }
    };
    GameRequests::initNotification = [] {
        if (NotificationMgr* notifications = NotificationMgr::instance()) notifications->InitNotification();
    };
    ResourcesSystem::requestWoodCount = RequestWoodCount;
    // The id is read at each call, so it follows a sign-in made after the hooks were installed.
    // Without a client it is 0, which the code here treats as not signed in (UID <= 0).
    PlatformHooks::playerId = []() -> std::int64_t {
        const ServerManager* server = ServerManager::Instance();
        return server ? server->UID : 0;
    };
}

// Clears the hooks only. The component registrations and the signing secret stay as
// InstallServerHooks left them.
void UninstallServerHooks() {
    RecordHooks::serverTime = nullptr;
    RecordHooks::saveData = nullptr;
    GameRequests::Reset();
    ResourcesSystem::requestWoodCount = nullptr;
    PlatformHooks::playerId = nullptr;
}
