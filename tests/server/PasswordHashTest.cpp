/*
 * Checks a gate that bounds how many password hashes run at the same time, and the free functions
 * that hash guest secrets and account passwords, both read back by one VerifyPassword.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "server/account/PasswordHash.h"

namespace {

// Each hash takes 64 MB: a burst of sign-ins must not take that many times over.
TEST(PasswordHashTest, OnlySoManyHashesRunAtOnce) {
    server::PasswordHashGate gate(2);
    std::vector<std::thread> signIns;
    for (int i = 0; i < 6; ++i) {
        signIns.emplace_back([&gate, i] {
            const std::optional<std::string> hash = gate.Hash("password " + std::to_string(i));
            ASSERT_TRUE(hash);
            EXPECT_FALSE(gate.Verify(*hash, "wrong"));
        });
    }
    for (std::thread& t : signIns) t.join();
    // Six threads share a gate of 2. A peak of 1 is still lawful, as the scheduler may run the
    // threads one after another, so the lower bound just proves that the counter moved.
    EXPECT_GE(gate.PeakAtOnce(), 1);
    EXPECT_LE(gate.PeakAtOnce(), 2);
}

TEST(PasswordHashTest, EachKindOfHashChecksItsOwnSecret) {
    const std::string guest = server::HashGuestSecret("a guest secret of some length");
    EXPECT_TRUE(server::VerifyPassword(guest, "a guest secret of some length"));
    EXPECT_FALSE(server::VerifyPassword(guest, "a guest secret of some lengtH"));
    EXPECT_EQ(std::string::npos, guest.find("guest secret")) << "the secret is not kept";
    const std::optional<std::string> account = server::HashPassword("654321");
    ASSERT_TRUE(account);
    EXPECT_TRUE(server::VerifyPassword(*account, "654321"));
    EXPECT_FALSE(server::VerifyPassword(*account, "654322"));
    EXPECT_FALSE(server::VerifyPassword("", ""));
}

}  // namespace
