/*
 * Checks that a sealed session key opens only with the secret and key id it was sealed with. One
 * good sealing is opened first; the table then changes one thing at a time, and each change must
 * give an empty result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "server/storage/SessionKeySeal.h"

namespace servertest {
namespace {

TEST(SessionKeySealTest, OnlyTheSameSecretAndKeyIdOpenASealedKey) {
    const server::SessionKeySeal seal("secret of sixteen or more");
    const engine::crypto::CipherKey key = engine::crypto::NewKey();
    const engine::crypto::KeyId keyId = engine::crypto::KeyIdOf(key);
    const std::string sealed = seal.Seal(key, keyId);
    // An assertion that ends the test, since the refusals below prove nothing if the unchanged
    // sealing does not open.
    ASSERT_EQ(key, seal.Open(sealed, keyId));
    EXPECT_NE(sealed, seal.Seal(key, keyId)) << "each seal has a nonce of its own";

    const engine::crypto::KeyId otherId = engine::crypto::KeyIdOf(engine::crypto::NewKey());
    struct Case {
        const char* what;
        std::function<std::optional<engine::crypto::CipherKey>()> open;
    };
    const Case cases[] = {
        {"another secret", [&] { return server::SessionKeySeal("another secret of sixteen").Open(sealed, keyId); }},
        {"another key id's row", [&] { return seal.Open(sealed, otherId); }},
        {"a flipped byte",
         [&] {
             std::string altered = sealed;
             // Flips the lowest bit of the middle byte and keeps the length, unlike the case that
             // is cut short.
             altered[altered.size() / 2] = static_cast<char>(altered[altered.size() / 2] ^ 1);
             return seal.Open(altered, keyId);
         }},
        {"cut short", [&] { return seal.Open(sealed.substr(0, sealed.size() - 1), keyId); }},
        {"empty", [&] { return seal.Open("", keyId); }},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.open()) << c.what;
}

}  // namespace
}  // namespace servertest
