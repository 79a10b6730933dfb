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

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class TwoServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestStorageKind() != StorageKind::Postgres) GTEST_SKIP() << "for the shared database only";
        std::string why;
        url_ = NewPostgresDatabase(why);
        if (url_.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << why;
        ASSERT_TRUE(engine::crypto::Configure({kTestSecret}));
        dir_ = MakeTempDir("game-server-two");
        config_ = dir_ / "server.conf.json";
        std::ofstream(config_) << R"({"keyRequestNonce":")" << kTestNonce << R"(","signingSecret":")" << kTestSecret
                               << R"(","identitySecret":")" << kTestIdentitySecret << R"(","sessionKeySecret":")"
                               << kTestSessionKeySecret << R"(","postgresConnection":")"
                               << url_ << R"(","workerThreads":16})";
        a_ = std::make_unique<ChildServer>(config_, dir_ / "unused-a.db");
        b_ = std::make_unique<ChildServer>(config_, dir_ / "unused-b.db");
        ASSERT_TRUE(a_->Start());
        ASSERT_TRUE(b_->Start());
    }
    void TearDown() override {
        a_.reset();
        b_.reset();
        if (!url_.empty()) DropPostgresDatabase(url_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    static nlohmann::ordered_json Save(const ProtocolClient& c, int slot, const std::string& text, std::int64_t reqTime) {
        nlohmann::ordered_json request;
        request["uid"] = c.uid;
        request["imei"] = c.imei;
        request["type"] = slot;
        request["data"] = text;
        request["req_time"] = reqTime;
        return request;
    }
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
    const std::string captured =
        *engine::crypto::SealRequestText(*c.Key(), WriteTransportJson(Save(c, 3, "captured on a", 2)));
    ASSERT_EQ(200, c.PostBody("saveData", captured).status);

    // The same key goes on on the other process, which refuses what the
    // first one served.
    c.SetPort(b_->Port());
    nlohmann::json data = Slots(c);
    ASSERT_EQ(0, data.value("result", -1));
    EXPECT_EQ("captured on a", data["allData"][3]);
    EXPECT_EQ(409, c.PostBody("saveData", captured).status);
    ASSERT_EQ(0, c.Call("saveData", Save(c, 3, "from b", 3)).value("result", -1));
    c.SetPort(a_->Port());
    EXPECT_EQ("from b", Slots(c)["allData"][3]);
}

TEST_F(TwoServersTest, SavesSentToBothAtOnceEndWithTheNewest) {
    ProtocolClient signA(a_->Port(), kTestNonce, SystemNow);
    ASSERT_GT(signA.SignInGuest("dev-both"), 0);
    ProtocolClient signB(b_->Port(), kTestNonce, SystemNow);
    ASSERT_EQ(signA.uid, signB.SignInGuest("dev-both"));

    // Odd client times go to one server, even ones to the other.
    std::atomic<std::int64_t> newestAcknowledged{0};
    auto burst = [&](ProtocolClient& c, int parity) {
        for (int seq = parity; seq < 200; seq += 2) {
            const nlohmann::json answer = c.Call("saveData", Save(c, 0, "save " + std::to_string(seq), seq));
            if (answer.value("result", -1) != 0) continue;
            std::int64_t seen = newestAcknowledged.load();
            while (seq > seen && !newestAcknowledged.compare_exchange_weak(seen, seq)) {
            }
        }
    };
    std::thread other([&] { burst(signB, 2); });
    burst(signA, 1);
    other.join();
    ASSERT_GT(newestAcknowledged.load(), 0);
    const std::string text = Slots(signA)["allData"][0];
    EXPECT_EQ("save " + std::to_string(newestAcknowledged.load()), text);
}

}  // namespace
}  // namespace servertest
