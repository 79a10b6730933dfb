#pragma once
// Boots the whole game the way the program does (every component, hook and
// the desktop host with scripted dialogs, the main scene from assets/ and the
// build's data) on a manual clock, against the real game server on a free
// loopback port with a database of its own. Each test has a user data folder
// of its own; Reboot starts the program again on the same folder, as a
// player who comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameWiring.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/host/HostDialogs.h"
#include "online/boot/UIRoot.h"
#include "server/core/GameServer.h"
#include "server/core/ServerSettings.h"

namespace boottest {

class BootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartServer();
    void StopServer();
    std::string ServerAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // Runs on each new application before the main scene loads (a window, say).
    virtual void BeforeBoot(engine::Application& app) { (void)app; }
    // A new program on the same user data folder; the address defaults to the server's.
    void Boot(const std::string& server = {});
    void Shutdown();

    // Steps frames until done holds; false after ten seconds of real time.
    bool Pump(const std::function<bool()>& done);
    // Boots and waits until the sign-in buttons show (a first run).
    bool BootToButtons();
    // Waits until the game started.
    bool WaitStarted();

    UIRoot& Boot_() { return *UIRoot::Instance(); }
    bool ButtonsShown() const;
    // The boot screen's own message box: its text, or "" when it is hidden.
    std::string BootMessage() const;
    std::string Doc(int id) const;
    void Tap(engine::Ref<engine::Button>& button);

    std::filesystem::path dir_;
    server::ServerSettings settings_;
    std::unique_ptr<server::GameServer> server_;
    int port_ = 0;
    std::unique_ptr<engine::Application> app_;
    std::shared_ptr<engine::host::ScriptedDialogs> dialogs_;
    GameWiringSettings wiring_;
    // The program's user data folder under dir_.
    std::string userFolder_ = "user";
    // Screens the boot screen opened, in order.
    std::vector<std::string> opened_;
    engine::LogCapture log_;
};

}  // namespace boottest
