#pragma once
// A real game server on a free loopback port with a temporary database,
// started and stopped by each test.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "ProtocolClient.h"
#include "server/core/GameServer.h"
#include "server/core/ServerSettings.h"

namespace servertest {

inline constexpr const char* kTestNonce = "TestNonceLettersX";
inline constexpr const char* kTestSecret = "secret shared by the tests only";
inline constexpr const char* kTestIdentitySecret = "identity secret of the tests";
inline constexpr const char* kTestSessionKeySecret = "session key secret of the tests";

// A social or channel open id as the server's identity provider vouches for it.
std::string IdentityToken(int logintype, const std::string& name);

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Changes to settings before StartServer take effect.
    virtual void Configure(server::ServerSettings&) {}
    void StartServer();
    void StopServer();
    // Same database, a new server (and port); clients keep their keys.
    void RestartServer();

    std::unique_ptr<ProtocolClient> NewClient();
    // A new client signed in as a guest of the given device.
    std::unique_ptr<ProtocolClient> GuestClient(const std::string& imei);

    nlohmann::ordered_json PlayerRequest(const ProtocolClient& client) const;

    std::int64_t Now() const { return now_.load(); }
    void SetNow(std::int64_t now) { now_.store(now); }
    void Advance(std::int64_t seconds) { now_ += seconds; }

    std::filesystem::path dir_;
    server::ServerSettings settings_;
    std::unique_ptr<server::GameServer> server_;
    int port_ = 0;
    std::atomic<std::int64_t> now_{0};
};

std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace servertest
