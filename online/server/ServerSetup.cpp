#include "online/server/ServerSetup.h"

#include "core/game/GameRequests.h"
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
    ServerManager* server = ServerManager::Instance();
    if (!server || server->UID <= 0) return;
    RequestText request;
    request.Add("uid", server->UID).Add("type", 2).Add("imei", GameSetting::IMEI());
    server->Send(request.Text(), "reqData", [answer = std::move(answer)](const std::string& text) {
        if (ServerAnswer::IsEmpty(text)) return;
        const std::optional<engine::json::JsonValue> parsed = ServerAnswer::Parse(text, "reqData");
        if (!parsed || engine::json::GetInt32(*parsed, "result") != 0) return;
        if (const std::optional<std::int32_t> wood = ServerAnswer::RequireInt(*parsed, "reqData", "wood")) answer(*wood);
    });
}

}  // namespace

void RegisterServerComponents() {
    engine::ComponentRegistry::Register<ServerManager>("ServerManager");
    engine::ComponentRegistry::Register<ServerLoadingPanel>("ServerLoadingPanel");
}

void InstallServerHooks() {
    RegisterServerComponents();
    engine::crypto::Configure(engine::crypto::CryptoSettings{std::string(TransportSettings::SigningSecret())});

    RecordHooks::serverTime = [] { return TimeUtil::GetCurrentTime(); };
    // Without a server client (between a restart's teardown and the new main
    // scene) a save goes nowhere, as one before sign-in does.
    RecordHooks::saveData = [](int slot, const std::string& json, std::function<void(bool)> callback) {
        if (ServerManager* server = ServerManager::Instance()) server->SaveData(slot, json, std::move(callback));
    };
    GameRequests::reqTime = [] {
        if (ServerManager* server = ServerManager::Instance()) server->ReqTime();
    };
    ResourcesSystem::requestWoodCount = RequestWoodCount;
    PlatformHooks::playerId = []() -> std::int64_t {
        const ServerManager* server = ServerManager::Instance();
        return server ? server->UID : 0;
    };
}

void UninstallServerHooks() {
    RecordHooks::serverTime = nullptr;
    RecordHooks::saveData = nullptr;
    GameRequests::reqTime = nullptr;
    ResourcesSystem::requestWoodCount = nullptr;
    PlatformHooks::playerId = nullptr;
}
