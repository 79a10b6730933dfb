// Two game-server processes on two ports sharing one PostgreSQL database.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <fstream>
#include <stop_token>
#include <thread>
#include <vector>

#include "ChildServer.h"
#include "ServerFixture.h"
#include "StorageKind.h"
#include "TransportJson.h"
#include "engine/crypto/MessageCipher.h"
#include "engine/crypto/Signature.h"

namespace servertest {
namespace {

// Whole seconds since the epoch, handed to each ProtocolClient as its clock.
std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Starts two child servers on one new database and one shared configuration. The tests are
// skipped, not failed, when the run is for another store or no cluster can be had.
class TwoServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp early but TearDown still runs, which is why TearDown copes with an
        // empty url_, an empty dir_ and null servers.
        if (TestStorageKind() != StorageKind::Postgres) GTEST_SKIP() << "for the shared database only";
        std::string why;
        url_ = NewPostgresDatabase(why);
        if (url_.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << why;
        // The tests also seal requests in their own process, so it needs the same signing secret
        // as the configuration written below.
        ASSERT_TRUE(engine::crypto::Configure({kTestSecret}));
        dir_ = MakeTempDir("game-server-two");
        config_ = dir_ / "server.conf.json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a server reads it.
        std::ofstream(config_) << R"({"keyRequestNonce":")" << kTestNonce << R"(","signingSecret":")" << kTestSecret
                               << R"(","identitySecret":")" << kTestIdentitySecret << R"(","sessionKeySecret":")"
                               << kTestSessionKeySecret << R"(","postgresConnection":")"
                               << url_ << R"(","workerThreads":16})";
        // Both servers get the same configuration file, which holds the shared connection string;
        // only the database path argument differs.
        a_ = std::make_unique<ChildServer>(config_, dir_ / "unused-a.db");
        b_ = std::make_unique<ChildServer>(config_, dir_ / "unused-b.db");
        ASSERT_TRUE(a_->Start());
        ASSERT_TRUE(b_->Start());
    }
    void TearDown() override {
        // The servers go before the database is dropped and the folder with their configuration is
        // removed.
        a_.reset();
        b_.reset();
        if (!url_.empty()) DropPostgresDatabase(url_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Builds a saveData request for one slot. The caller picks reqTime, and the tests raise it
    // with each save because it decides which save counts as newer.
    static nlohmann::ordered_json Save(const ProtocolClient& c, int slot, const std::string& text, std::int64_t reqTime) {
        nlohmann::ordered_json request;
        request["uid"] = c.uid;
        request["imei"] = c.imei;
        request["type"] = slot;
        request["data"] = text;
        request["req_time"] = reqTime;
        return request;
    }
    // Type -1 asks for all slots together; callers then index allData by slot number.
    static nlohmann::json Slots(ProtocolClient& c) {
        nlohmann::ordered_json request;
        request["uid"] = c.uid;
        request["type"] = -1;
        request["imei"] = c.imei;
        return c.Call("reqData", request);
    }

    std::string url_;
    std::filesystem::path dir_, config_;
    std::unique_ptr<ChildServer> a_, b_;
};

TEST_F(TwoServersTest, APlayerSignsInOnOneAndGoesOnOnTheOther) {
    ProtocolClient c(a_->Port(), kTestNonce, SystemNow);
    ASSERT_GT(c.SignInGuest("dev-two"), 0);
    ASSERT_EQ(0, c.Call("saveData", Save(c, 3, "from a", 1)).value("result", -1));
    // Sealed by hand so that exactly the same bytes can be sent to both processes.
    const std::string captured =
        *engine::crypto::SealRequestText(*c.Key(), WriteTransportJson(Save(c, 3, "captured on a", 2)));
    ASSERT_EQ(200, c.PostBody("saveData", captured).status);

    // The same key goes on on the other process, which refuses what the
    // first one served.
    c.SetPort(b_->Port());
    // Reading on the second process what the first one stored proves two things: the session key
    // is known there, and the save is in the shared database.
    nlohmann::json data = Slots(c);
    ASSERT_EQ(0, data.value("result", -1));
    EXPECT_EQ("captured on a", data["allData"][3]);
    // A replay must be refused across processes, so the used nonce cannot live only in the memory
    // of the server that first took it.
    EXPECT_EQ(409, c.PostBody("saveData", captured).status);
    ASSERT_EQ(0, c.Call("saveData", Save(c, 3, "from b", 3)).value("result", -1));
    c.SetPort(a_->Port());
    EXPECT_EQ("from b", Slots(c)["allData"][3]);
}

TEST_F(TwoServersTest, SigkillOfOneDuringABurstLosesNoAcknowledgedSaveAndTheOtherServesOn) {
    constexpr int kClients = 6;
    // The two counters bracket what the database may hold after the kill: at least the last
    // acknowledged save and at most the last one sent.
    struct Writer {
        std::unique_ptr<ProtocolClient> client;
        std::atomic<std::int64_t> acknowledged{0};
        std::atomic<std::int64_t> sent{0};
    };
    std::array<Writer, kClients> writers;
    for (int i = 0; i < kClients; ++i) {
        // Sign-ins alternate between the servers, so after the kill some clients depend on a
        // session that was made on the dead one.
        writers[static_cast<std::size_t>(i)].client =
            std::make_unique<ProtocolClient>(i % 2 == 0 ? a_->Port() : b_->Port(), kTestNonce, SystemNow);
        ASSERT_GT(writers[static_cast<std::size_t>(i)].client->SignInGuest("dev-burst-" + std::to_string(i)), 0);
    }

    // Each client sends its saves to both processes in turn, as a balancer
    // in front of them would, and on to the other when one fails.
    std::atomic<int> total{0};
    // Ends the writer loops; it is set only after the surviving server has been seen to take more
    // saves.
    std::atomic<bool> killed{false};
    {
        // A jthread requests stop and joins when destroyed, so a failed ASSERT that leaves this
        // block still ends the writers before the data they refer to goes away.
        std::vector<std::jthread> threads;
        for (Writer& w : writers) {
            // The ports are copied when the thread is made, so the loop does not touch the
            // ChildServer objects while one is being killed.
            threads.emplace_back([&, ports = std::array{a_->Port(), b_->Port()}](std::stop_token stop) {
                ProtocolClient& c = *w.client;
                for (std::int64_t seq = 1; !killed && !stop.stop_requested() && seq < 1000000; ++seq) {
                    // Odd numbers go to b and even ones to a. Once a is dead, an even save fails
                    // and the next odd one goes to b.
                    c.SetPort(ports[static_cast<std::size_t>(seq % 2)]);
                    // Recorded before posting, because a save whose answer is lost may still have
                    // been stored.
                    w.sent = seq;
                    const Reply reply = c.Post("saveData", Save(c, 0, "save " + std::to_string(seq), seq));
                    // Only an opened answer with result 0 counts as acknowledged; anything else
                    // moves on to the next number without a retry.
                    if (reply.status != 200 || !reply.opened || reply.Json().value("result", -1) != 0) continue;
                    w.acknowledged = seq;
                    ++total;
                }
            });
        }
        // One 60-second deadline covers both waits, so a stalled server makes the checks below
        // fail instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (total < 300 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // SIGKILL cannot be handled, so the server gets no chance to flush or finish anything.
        a_->Kill(SIGKILL);
        const int status = a_->Wait();
        // Saves go on on the other while the first is gone.
        const int atKill = total.load();
        while (total < atKill + 100 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The writers are told to stop before the assertions, which may leave the block early.
        killed = true;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ASSERT_GE(atKill, 300) << "the burst ended before the kill";
        ASSERT_GE(total.load(), atKill + 100) << "the other process stopped serving";
    }

    for (std::size_t i = 0; i < writers.size(); ++i) {
        Writer& w = writers[i];
        ProtocolClient& c = *w.client;
        c.SetPort(b_->Port());
        const nlohmann::json data = Slots(c);
        ASSERT_EQ(0, data.value("result", -1)) << "client " << i << " goes on with its key";
        // Slot 0 holds the text of the last stored save; "save 41" yields 41 after the five
        // characters of the prefix are cut.
        const std::string text = data["allData"][0];
        ASSERT_EQ(0u, text.rfind("save ", 0)) << text;
        const std::int64_t stored = std::stoll(text.substr(5));
        // A save in flight at the kill may or may not have landed.
        EXPECT_GE(stored, w.acknowledged.load()) << "client " << i;
        // With 41 acknowledged and 42 sent, both 41 and 42 are right; 40 would be a lost save and
        // 43 one that was never made.
        EXPECT_LE(stored, w.sent.load()) << "client " << i;
        // One past the last number sent is newer than any save that may have landed, so this one
        // must be accepted.
        const std::int64_t next = w.sent.load() + 1;
        EXPECT_EQ(0, c.Call("saveData", Save(c, 0, "after", next)).value("result", -1)) << "client " << i;
    }
    // Unlike the kill above, SIGTERM has to end in a normal exit with code 0.
    b_->Kill(SIGTERM);
    const int stopped = b_->Wait();
    EXPECT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 0) << "a clean stop on SIGTERM";
}

TEST_F(TwoServersTest, SavesSentToBothAtOnceEndWithTheNewest) {
    // Both clients sign in as the same device and must get the same uid, so they write to one
    // player's slot through different servers.
    ProtocolClient signA(a_->Port(), kTestNonce, SystemNow);
    ASSERT_GT(signA.SignInGuest("dev-both"), 0);
    ProtocolClient signB(b_->Port(), kTestNonce, SystemNow);
    ASSERT_EQ(signA.uid, signB.SignInGuest("dev-both"));

    // Odd client times go to one server, even ones to the other.
    std::atomic<std::int64_t> newestAcknowledged{0};
    // Parity 1 sends 1, 3, up to 199 and parity 2 sends 2, 4, up to 198, so no client time is used
    // twice.
    auto burst = [&](ProtocolClient& c, int parity) {
        for (int seq = parity; seq < 200; seq += 2) {
            const nlohmann::json answer = c.Call("saveData", Save(c, 0, "save " + std::to_string(seq), seq));
            // A save may be refused when a newer one has already landed through the other server;
            // such a save does not count.
            if (answer.value("result", -1) != 0) continue;
            std::int64_t seen = newestAcknowledged.load();
            // Raises the shared maximum without a lock. If seq is 7 and the other thread stores 8
            // first, the failed exchange loads 8 into seen and the loop ends with 8 kept.
            while (seq > seen && !newestAcknowledged.compare_exchange_weak(seen, seq)) {
            }
        }
    };
    std::thread other([&] { burst(signB, 2); });
    burst(signA, 1);
    other.join();
    ASSERT_GT(newestAcknowledged.load(), 0);
    // Whatever order the two servers worked in, the slot must hold the acknowledged save with the
    // highest client time, not the one that arrived last.
    const std::string text = Slots(signA)["allData"][0];
    EXPECT_EQ("save " + std::to_string(newestAcknowledged.load()), text);
}

}  // namespace
}  // namespace servertest
