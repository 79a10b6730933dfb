/*
 * Gives each test its own server, folder and database, and a clock that moves only when the test
 * moves it. SetUp fills in the settings, lets the derived fixture change them through Configure
 * and then starts the server; TearDown undoes this in reverse. The server and the clients read the
 * same now_, so both sides agree on the time. Clients take port_ when they are made, so older ones
 * need SetPort after a restart.
 */
#include "ServerFixture.h"

#include <chrono>
#include <random>

#include "engine/base/LogSink.h"
#include "StorageKind.h"
#include "server/identity/IdentityTokens.h"

namespace servertest {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        // create_directory returns false when the name already exists, so a folder that another
        // run made is never shared; the loop draws a new number instead.
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

std::string IdentityToken(int logintype, const std::string& name) {
    return server::identity::IdentityTokens(kTestIdentitySecret).Issue(logintype, name, "password-of-" + name).value_or("");
}

void ServerFixture::SetUp() {
    now_ = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
               .count();
    dir_ = MakeTempDir("game-server-test");
    settings_.address = "127.0.0.1";
    // Port 0 lets the system pick a free port; StartServer reads the real one back into port_.
    settings_.port = 0;
    settings_.databasePath = dir_ / "game.db";
    settings_.sqliteSynchronous = "NORMAL";
    settings_.keyRequestNonce = kTestNonce;
    settings_.signingSecret = kTestSecret;
    settings_.identitySecret = kTestIdentitySecret;
    settings_.switches = server::DefaultSwitches();
    settings_.workerThreads = 8;
    settings_.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
    // Every test client comes from the loopback address.
    settings_.connectionsPerAddress = 256;
    if (TestStorageKind() == StorageKind::Postgres) {
        std::string why;
        settings_.postgresConnection = NewPostgresDatabase(why);
        // The skip returns from SetUp before a server exists. TearDown still runs, which is why it
        // copes with a null server_ and an empty connection string.
        if (settings_.postgresConnection.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << why;
        settings_.sessionKeySecret = kTestSessionKeySecret;
    }
    Configure(settings_);
    StartServer();
}

void ServerFixture::TearDown() {
    // The server has to stop first, as it still uses the database and the folder removed below.
    StopServer();
    if (!settings_.postgresConnection.empty()) DropPostgresDatabase(settings_.postgresConnection);
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing.
    std::filesystem::remove_all(dir_, ec);
}

void ServerFixture::StartServer() {
    std::string error;
    // The clock function points into this fixture, so the server must be gone before the fixture
    // is.
    server_ = server::MakeGameServer(settings_, error, [this] { return now_.load(); });
    ASSERT_TRUE(server_) << error;
    ASSERT_TRUE(server_->Start(error)) << error;
    port_ = server_->Port();
}

void ServerFixture::StopServer() {
    if (server_) server_->Stop();
    server_.reset();
}

void ServerFixture::RestartServer() {
    StopServer();
    StartServer();
}

std::unique_ptr<ProtocolClient> ServerFixture::NewClient() {
    return std::make_unique<ProtocolClient>(port_, kTestNonce, [this] { return now_.load(); });
}

std::unique_ptr<ProtocolClient> ServerFixture::GuestClient(const std::string& imei) {
    auto client = NewClient();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. After a failure the caller gets a client with uid 0.
    EXPECT_GT(client->SignInGuest(imei), 0) << "guest sign-in of " << imei;
    return client;
}

nlohmann::ordered_json ServerFixture::PlayerRequest(const ProtocolClient& client) const {
    nlohmann::ordered_json request;
    request["uid"] = client.uid;
    request["imei"] = client.imei;
    return request;
}

}  // namespace servertest
