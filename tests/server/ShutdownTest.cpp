#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "ServerFixture.h"
#include "server/core/GameServer.h"

namespace servertest {
namespace {

server::ServerSettings LoopbackSettings(const std::filesystem::path& dir) {
    server::ServerSettings settings;
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.databasePath = dir / "game.db";
    settings.sqliteSynchronous = "NORMAL";
    settings.keyRequestNonce = kTestNonce;
    settings.signingSecret = kTestSecret;
    settings.switches = server::DefaultSwitches();
    settings.workerThreads = 2;
    return settings;
}

// A stop that comes right after the start (a signal during start-up) must
// still end the server instead of leaving it listening for ever.
TEST(ShutdownTest, StopRightAfterStartReturns) {
    const std::filesystem::path dir = MakeTempDir("game-server-shutdown");
    const server::ServerSettings settings = LoopbackSettings(dir);
    for (int round = 0; round < 50; ++round) {
        std::string error;
        std::unique_ptr<server::GameServer> gameServer = server::MakeSqliteGameServer(settings, error);
        ASSERT_TRUE(gameServer) << error;
        ASSERT_TRUE(gameServer->Start(error)) << error;
        auto stopped = std::async(std::launch::async, [&gameServer] { gameServer->Stop(); });
        if (stopped.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "Stop did not return in round " << round;
            // The server cannot be ended any more; leave it to the process exit.
            (void)gameServer.release();
            std::quick_exit(1);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace servertest
