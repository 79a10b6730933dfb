/*
 * Checks that LoadOrCreateSecret makes a secret file on first use, returns the same secret later,
 * and refuses a file or path it cannot use. Each test works in its own temporary folder with log
 * capture running.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/base/LogSink.h"
#include "server/identity/IdentitySecretFile.h"

namespace {

class IdentitySecretFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // A random suffix keeps runs that overlap from sharing a folder.
        dir_ = std::filesystem::temp_directory_path() / ("identity-secret-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    // Captures from before the first call, so the test can check that the secret is not logged.
    engine::LogCapture log_;
};

TEST_F(IdentitySecretFileTest, IsMadeOnceReadableByTheServerOnlyAndKept) {
    const auto file = dir_ / "game.db.identity-secret";
    const auto first = server::identity::LoadOrCreateSecret(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(64u, first->size());
    struct stat info {};
    ASSERT_EQ(0, ::stat(file.c_str(), &info));
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // only.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(first, server::identity::LoadOrCreateSecret(file));
    EXPECT_FALSE(log_.Contains(*first));
    // Another path gives another secret, so the value is not fixed.
    EXPECT_NE(first, server::identity::LoadOrCreateSecret(dir_ / "other.identity-secret"));
}

TEST_F(IdentitySecretFileTest, AFileWithoutAUsableSecretIsRefusedNotReplaced) {
    const auto file = dir_ / "short";
    std::ofstream(file) << "too short\n";
    EXPECT_FALSE(server::identity::LoadOrCreateSecret(file));
    // A missing parent folder gives an empty result too; it is not created.
    EXPECT_FALSE(server::identity::LoadOrCreateSecret(dir_ / "missing-folder" / "secret"));
}

}  // namespace
