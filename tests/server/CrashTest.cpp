/*
 * Runs the server program as a real child process and judges it by its exit status and by what its
 * database file holds afterwards. The main test kills the server while nine threads save, starts a
 * second one on the same file and compares each slot with counters the threads kept in this
 * process. SetUp writes the settings file that every child reads, so it has to be complete before
 * Start. The other tests check the exit codes for broken settings and for --help.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "ChildServer.h"
#include "ServerFixture.h"
#include "engine/crypto/Signature.h"

namespace servertest {
namespace {

// Wall-clock seconds since the epoch, given to each ProtocolClient here as its clock, since the
// child process cannot share a clock that a test moves by hand.
std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client side signs its key requests with the same secret.
        ASSERT_TRUE(engine::crypto::Configure({kTestSecret}));
        dir_ = MakeTempDir("game-server-crash");
        config_ = dir_ / "server.conf.json";
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before a child opens it. Sixteen workers leave room for the nine writers.
        std::ofstream(config_) << R"({"keyRequestNonce":")" << kTestNonce << R"(","signingSecret":")" << kTestSecret
                               << R"(","sqliteSynchronous":"FULL","workerThreads":16})";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
    std::filesystem::path config_;
};

TEST_F(CrashTest, SigkillDuringABurstLosesNoAcknowledgedSave) {
    const std::filesystem::path database = dir_ / "game.db";
    auto first = std::make_unique<ChildServer>(config_, database);
    ASSERT_TRUE(first->Start());

    ProtocolClient signIn(first->Port(), kTestNonce, SystemNow);
    ASSERT_GT(signIn.SignInGuest("dev-crash"), 0);

    constexpr int kSlots = 9;
    std::array<std::atomic<int>, kSlots> acknowledged{};
    // Both arrays outlive the server, because they belong to the test process. They give the
    // lowest and highest save number each slot may hold after the restart.
    std::array<std::atomic<int>, kSlots> sent{};
    std::atomic<int> total{0};
    std::atomic<bool> serverGone{false};
    std::vector<std::thread> writers;
    for (int slot = 0; slot < kSlots; ++slot) {
        writers.emplace_back([&, slot] {
            ProtocolClient c(first->Port(), kTestNonce, SystemNow);
            // Each writer has its own client but borrows the key and uid of the one sign-in, so
            // all nine save for the same player.
            c.SetKey(*signIn.Key());
            for (int seq = 1; seq < 100000; ++seq) {
                nlohmann::ordered_json request;
                request["uid"] = signIn.uid;
                request["imei"] = "dev-crash";
                request["type"] = slot;
                request["data"] = "slot " + std::to_string(slot) + " save " + std::to_string(seq);
                request["req_time"] = seq;
                // Set before the request goes out. If it were set after the reply, a save that
                // landed while its reply was lost would look newer than anything sent.
                sent[slot] = seq;
                const Reply reply = c.Post("saveData", request);
                if (reply.status != 200 || !reply.opened || reply.Json().value("result", -1) != 0) break;
                acknowledged[slot] = seq;
                ++total;
            }
            // One writer stopping is enough to end the wait below, so a refused save cannot leave
            // the test waiting for 300 forever.
            serverGone = true;
        });
    }
    while (total < 300 && !serverGone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    first->Kill(SIGKILL);
    // The kill comes before the joins because the writers stop on a failed request; otherwise they
    // would go on towards 100000 saves.
    const int status = first->Wait();
    for (std::thread& w : writers) w.join();
    // Checked only after the joins: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable terminates the process.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(total.load(), 300) << "the burst ended before the kill";

    ChildServer second(config_, database);
    ASSERT_TRUE(second.Start());
    // Sessions end with the process: the player signs in again.
    ProtocolClient again(second.Port(), kTestNonce, SystemNow);
    ASSERT_EQ(signIn.uid, again.SignInGuest("dev-crash"));
    nlohmann::ordered_json request;
    request["uid"] = again.uid;
    request["type"] = -1;
    request["imei"] = "dev-crash";
    const nlohmann::json data = again.Call("reqData", request);
    ASSERT_EQ(0, data.value("result", -1));
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string text = data["allData"][static_cast<std::size_t>(slot)];
        const std::string prefix = "slot " + std::to_string(slot) + " save ";
        // rfind from position 0 can match only at the start. For "slot 3 save 42" the prefix is 12
        // characters long, which leaves "42" to compare.
        ASSERT_EQ(0u, text.rfind(prefix, 0)) << text;
        const int stored = std::stoi(text.substr(prefix.size()));
        // The save in flight at the kill may or may not have landed.
        EXPECT_GE(stored, acknowledged[slot].load()) << "slot " << slot;
        // With 41 acknowledged and 42 sent at the kill, both 41 and 42 pass; 40 would be a lost
        // save.
        EXPECT_LE(stored, sent[slot].load()) << "slot " << slot;
    }
    second.Kill(SIGTERM);
    const int stopped = second.Wait();
    EXPECT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 0) << "a clean stop on SIGTERM";
}

TEST_F(CrashTest, RefusesToStartWithBrokenSettings) {
    std::ofstream(config_) << R"({"keyRequestNonce":"tooShort"})";
    ChildServer child(config_, dir_ / "game.db");
    // The child ends without naming a port, so Start reads the end of the pipe and gives up before
    // its 30 seconds are over.
    EXPECT_FALSE(child.Start());
    const int status = child.Wait();
    // Status 2 also shows that the program itself ran, as ChildServer's child exits with 127 when
    // it cannot be executed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

TEST(ProgramTest, HelpExplainsTheOptionsAndTheSettingsItNeeds) {
    const std::string command = std::string(GAME_SERVER_PROGRAM) + " --help";
    // popen captures standard output only, so help printed to standard error would not be found.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "help is no error";
    for (const char* mentioned : {"--config", "--port", "--db", "keyRequestNonce", "signingSecret", "README"}) {
        EXPECT_NE(std::string::npos, text.find(mentioned)) << mentioned;
    }
}

}  // namespace
}  // namespace servertest
