#include "online/server/ServerSetup.h"

#include "core/records/RecordHooks.h"
#include "core/settings/PlatformHooks.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/crypto/CryptoPlugin.h"
#include "online/server/ServerLoadingPanel.h"
#include "online/server/ServerManager.h"
#include "core/world/TimeUtil.h"
#include "online/server/TransportSettings.h"

void InstallServerHooks() {
    engine::ComponentRegistry::Register<ServerManager>("ServerManager");
    engine::ComponentRegistry::Register<ServerLoadingPanel>("ServerLoadingPanel");
    engine::crypto::Configure(engine::crypto::CryptoSettings{std::string(TransportSettings::SigningSecret())});

    RecordHooks::serverTime = [] { return TimeUtil::GetCurrentTime(); };
    // Without a server client (between a restart's teardown and the new main
    // scene) a save goes nowhere, as one before sign-in does.
    RecordHooks::saveData = [](int slot, const std::string& json, std::function<void(bool)> callback) {
        if (ServerManager* server = ServerManager::Instance()) server->SaveData(slot, json, std::move(callback));
    };
    PlatformHooks::playerId = []() -> std::int64_t {
        const ServerManager* server = ServerManager::Instance();
        return server ? server->UID : 0;
    };
}

void UninstallServerHooks() {
    RecordHooks::serverTime = nullptr;
    RecordHooks::saveData = nullptr;
    PlatformHooks::playerId = nullptr;
}
