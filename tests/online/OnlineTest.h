#pragma once
// Every online test runs a client frame loop (manual clock, UTC set to now so
// the server accepts its key requests) with the application settings and the
// server client on the main scene, a persistent data folder of its own and
// the game's packed tables. StartServer puts the real game server on a free
// loopback port with a temporary database.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ObservedStorage.h"
#include "core/game/GameManager.h"
#include "core/settings/GameSetting.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "online/server/ServerManager.h"
#include "server/core/GameServer.h"
#include "server/core/ServerSettings.h"

namespace onlinetest {

// A frame loop for the game's own templates (resource root: assets/), with
// the framework's and the server client's components registered and texts
// by id read from the game's tables; the framework's process-wide state
// starts empty.
std::unique_ptr<engine::Application> MakeGameApplication();
// The process-wide state of the framework, the records and the server client
// back to where a process starts.
void ResetProcessState();

// Closes the client's idle connections to a host, so that a server there
// stops at once.
void CloseIdleConnections(const std::string& host);

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The real server; settings may be changed before the call.
    void StartServer();
    void StopServer();
    // Same database and sessions, the current settings, a new port.
    void RestartServer();
    // Points the client at a base address.
    void UseHost(const std::string& host);

    // Steps frames until done holds; false when it still does not after a
    // few seconds of real time (the answers come from real sockets).
    bool Pump(const std::function<bool()>& done);
    // Steps frames until the HTTP client holds no exchange and a few more.
    void Settle();

    // Signs in as the device's guest through the client; returns the uid.
    int SignInGuest();

    ServerManager& Server() { return *server_.Get(); }
    // The game manager that the answers hand the server's state to, made on
    // first use with an empty state record.
    GameManager& Game();
    std::string Doc(int id) const;

    std::filesystem::path dir_;
    server::ServerSettings settings_;
    std::unique_ptr<server::GameServer> gameServer_;
    ObservedStorage* storage_ = nullptr;  // owned by gameServer_
    // Seconds the server's clock runs ahead of the real one.
    std::atomic<std::int64_t> serverClockAhead_{0};
    // Puts the play-time rules' curfew hours well away from the present
    // local hour, so that tests under the rules do not depend on the hour
    // they run at (the clocks stay as they are: key requests are signed with
    // the real time).
    void CurfewAwayFromNow();
    int port_ = 0;
    std::unique_ptr<engine::Application> app_;
    engine::Ref<GameSetting> gameSetting_;
    engine::Ref<ServerManager> server_;
    int networkErrors_ = 0;
    std::string lastNetworkError_;

private:
    engine::LogCapture quiet_;
};

}  // namespace onlinetest
