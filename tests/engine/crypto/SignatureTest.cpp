/*
 * Signs a nonce and a timestamp with a configured secret and checks the result again. The secret
 * is shared state behind free functions: Configure has to come before getSign or VerifySign, and
 * ResetConfiguration takes it away. getSign writes a terminated lowercase hex string into the
 * caller's buffer and returns its length, or a negative number on failure.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/crypto/Signature.h"

namespace crypto = engine::crypto;

namespace {

constexpr const char* kNonce = "AbcdefghijKlmnopq";

class SignatureTest : public ::testing::Test {
protected:
    // The assertion stops a test at once if no secret could be set, since every later check would
    // fail for that reason.
    void SetUp() override { ASSERT_TRUE(crypto::Configure({"test signing secret"})); }
    // The secret outlives the fixture, so it is cleared here to keep it out of the next test.
    void TearDown() override { crypto::ResetConfiguration(); }

    static std::string Sign(const char* nonce, const char* timestamp) {
        char buffer[crypto::kSignCapacity];
        // Filled with a non-zero byte, so the buffer only converts to a correct string if getSign
        // writes the terminator itself.
        std::memset(buffer, 'x', sizeof buffer);
        crypto::getSign(buffer, nonce, timestamp, crypto::kSignCapacity);
        return buffer;
    }
};

TEST_F(SignatureTest, FitsTheClientBufferAsHexDigits) {
    char buffer[crypto::kSignCapacity];
    const int written = crypto::getSign(buffer, kNonce, "1700000000", crypto::kSignCapacity);
    ASSERT_GT(written, 0);
    // At most 31 digits, which leaves room for the terminator in a 32 byte buffer.
    ASSERT_LE(written, 31);
    // The returned length does not count the terminator.
    EXPECT_EQ(static_cast<std::size_t>(written), std::strlen(buffer));
    for (int i = 0; i < written; ++i) {
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(buffer[i])) && !std::isupper(buffer[i])) << buffer;
    }
}

TEST_F(SignatureTest, VerifiesOnlyTheSignedValues) {
    const std::string sign = Sign(kNonce, "1700000000");
    EXPECT_EQ(sign, Sign(kNonce, "1700000000"));
    EXPECT_TRUE(crypto::VerifySign(kNonce, "1700000000", sign));
    EXPECT_FALSE(crypto::VerifySign(kNonce, "1700000001", sign));
    EXPECT_FALSE(crypto::VerifySign("AbcdefghijKlmnopr", "1700000000", sign));
    // A signature with a digit missing, or an empty one, must not pass as a partial match.
    EXPECT_FALSE(crypto::VerifySign(kNonce, "1700000000", sign.substr(1)));
    EXPECT_FALSE(crypto::VerifySign(kNonce, "1700000000", ""));
    std::string altered = sign;
    // Picks a digit that differs from the present one, so the signature really changes but stays
    // valid hex of the same length.
    altered[5] = altered[5] == '0' ? '1' : '0';
    EXPECT_FALSE(crypto::VerifySign(kNonce, "1700000000", altered));
    // The boundary between nonce and timestamp is part of what is signed.
    EXPECT_NE(Sign("ab", "12"), Sign("a", "b12"));
}

TEST_F(SignatureTest, AnotherSecretGivesAnotherSignature) {
    const std::string sign = Sign(kNonce, "1700000000");
    // Replaces the secret in place, and signatures made with the old one stop verifying at once.
    ASSERT_TRUE(crypto::Configure({"another secret"}));
    EXPECT_NE(sign, Sign(kNonce, "1700000000"));
    EXPECT_FALSE(crypto::VerifySign(kNonce, "1700000000", sign));
}

TEST_F(SignatureTest, RefusesWithoutSecretOrRoom) {
    // The old text shows whether a failed call clears the buffer. It must, or a caller that
    // ignores the result would send stale content.
    char buffer[crypto::kSignCapacity] = "leftover";
    EXPECT_LT(crypto::getSign(buffer, kNonce, "1", 30), 0);
    EXPECT_STREQ("", buffer);
    EXPECT_LT(crypto::getSign(buffer, nullptr, "1", crypto::kSignCapacity), 0);
    // A refused configuration leaves the earlier secret in force, so the module still counts as
    // configured.
    EXPECT_FALSE(crypto::Configure({""}));
    EXPECT_TRUE(crypto::IsConfigured());

    crypto::ResetConfiguration();
    EXPECT_FALSE(crypto::IsConfigured());
    // Filled again because the failed calls above have emptied it.
    std::strcpy(buffer, "leftover");
    EXPECT_LT(crypto::getSign(buffer, kNonce, "1", crypto::kSignCapacity), 0);
    EXPECT_STREQ("", buffer);
    // With no secret set, verification answers false instead of comparing against anything.
    EXPECT_FALSE(crypto::VerifySign(kNonce, "1", "00"));
}

}  // namespace
