/*
 * Checks that Stop ends a running server promptly, both straight after Start and while clients
 * still hold connections open. Each test builds a SQLite-backed server in a temporary folder from
 * LoopbackSettings, starts it, calls Stop and measures how long that takes. The first runs Stop on
 * another thread so that a hang can be noticed, and the second calls it directly with one idle and
 * one unfinished connection open. The folder is removed at the end.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // Port 0 lets the system choose a free port, so test programs can run side by side. The real
    // number comes from Port() after Start.
    settings.port = 0;
    settings.databasePath = dir / "game.db";
    settings.sqliteSynchronous = "NORMAL";
    settings.keyRequestNonce = kTestNonce;
    settings.signingSecret = kTestSecret;
    settings.switches = server::DefaultSwitches();
    settings.workerThreads = 2;
    // Built from the source folder, so the tables are found whatever folder the test is run from.
    settings.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
    return settings;
}

// A stop that comes right after the start (a signal during start-up) must
// still end the server instead of leaving it listening for ever.
TEST(ShutdownTest, StopRightAfterStartReturns) {
    const std::filesystem::path dir = MakeTempDir("game-server-shutdown");
    const server::ServerSettings settings = LoopbackSettings(dir);
    // The window between Start and a listening server is short, so one try could miss it. Each
    // round makes a new server on the same database file.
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
            // The future from std::async waits in its destructor for Stop to return, so leaving
            // the test normally would hang here. quick_exit runs no destructors, and the status of
            // 1 still marks the run as failed.
            std::quick_exit(1);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// An idle kept-alive connection or a half-sent request ends with the stop
// instead of holding it up.
TEST(ShutdownTest, StopIsQuickWithOpenConnections) {
    const std::filesystem::path dir = MakeTempDir("game-server-shutdown");
    std::string error;
    std::unique_ptr<server::GameServer> gameServer = server::MakeSqliteGameServer(LoopbackSettings(dir), error);
    ASSERT_TRUE(gameServer) << error;
    ASSERT_TRUE(gameServer->Start(error)) << error;

    httplib::Client keptAlive("127.0.0.1", gameServer->Port());
    keptAlive.set_keep_alive(true);
    // A complete exchange first, so that the connection is then idle and kept alive, not merely
    // opened.
    ASSERT_TRUE(keptAlive.Get("/setting"));
    const int half = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(gameServer->Port()));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(0, ::connect(half, reinterpret_cast<const sockaddr*>(&to), sizeof to));
    // Announces 500 body bytes and sends two, so the server is left waiting for the rest.
    const std::string part = "POST /reqTime HTTP/1.1\r\nContent-Length: 500\r\n\r\nso";
    ASSERT_GT(::send(half, part.data(), part.size(), MSG_NOSIGNAL), 0);
    // Lets the server take up the half-sent request before the stop. Otherwise the connection
    // might still be waiting to be accepted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const auto start = std::chrono::steady_clock::now();
    gameServer->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::close(half);
    // The server goes before its folder, which holds its database file.
    gameServer.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace servertest
