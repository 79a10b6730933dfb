#pragma once
// A client frame loop (manual clock) with the main scene's bridge objects:
// the application settings, the server client and the bridge, the
// advertisements and the notification on one object named as the host
// addresses it, texts by id from the game's packed tables, a persistent data
// folder of its own, and a scripted host unless a test installs another.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/settings/GameSetting.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Ref.h"
#include "engine/host/ScriptedHost.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/NotificationMgr.h"
#include "online/server/ServerManager.h"

namespace bridgetest {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1) { app_->StepFrames(frames); }
    // Steps frames until done holds; false when it still does not after a
    // few seconds of real time (for answers over real sockets).
    bool Pump(const std::function<bool()>& done);
    std::string Doc(int id) const;

    ServerManager& Server() { return *server_.Get(); }
    AndroidController& Bridge() { return *bridge_.Get(); }
    AdManager& Ads() { return *ads_.Get(); }
    NotificationMgr& Notifications() { return *notifications_.Get(); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Application> app_;
    std::shared_ptr<engine::host::ScriptedHost> host_;
    engine::Ref<GameSetting> setting_;
    engine::Ref<ServerManager> server_;
    engine::Ref<AndroidController> bridge_;
    engine::Ref<AdManager> ads_;
    engine::Ref<NotificationMgr> notifications_;
    engine::LogCapture log_;
};

}  // namespace bridgetest
