/*
 * Seals and opens messages in both directions and checks their exact framing. A request carries a
 * 32 byte key id, a 24 byte nonce, the ciphertext and a 16 byte tag; an answer carries a 12 byte
 * nonce, the ciphertext and a 16 byte tag. The raw functions write into buffers that the caller
 * sizes and return 0 on success, while the text helpers allocate and return strings or optionals.
 * The same key opens what it sealed, and damaged, short or wrongly keyed bodies are refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/crypto/CryptoPlugin.h"

namespace crypto = engine::crypto;

namespace {

class MessageCipherTest : public ::testing::Test {
protected:
    // Both keys are made anew for every test, since the framework builds a new fixture each time.
    // No test can rely on fixed key bytes.
    crypto::CipherKey key = crypto::NewKey();
    crypto::CipherKey otherKey = crypto::NewKey();
};

TEST_F(MessageCipherTest, FramingSizesFollowTheTransport) {
    struct Case {
        std::size_t plain;
        std::size_t request;
        std::size_t answer;
    };
    // The ciphertext is as long as the text, so a request is always 72 bytes longer and an answer
    // 28: 100 bytes become 172 and 128.
    for (const Case& c : std::vector<Case>{{0, 72, 28}, {1, 73, 29}, {100, 172, 128}, {4096, 4168, 4124}}) {
        const std::string text(c.plain, 'a');
        // The caller has to provide room for the text plus 72 bytes, as encryptMsg is not told how
        // large the buffer is.
        std::vector<std::uint8_t> request(c.plain + 72);
        ASSERT_EQ(0, crypto::encryptMsg(request.data(), key.data(), 32, text.data(), static_cast<int>(text.size())));
        EXPECT_EQ(c.request, request.size());
        EXPECT_EQ(c.request, crypto::SealRequestText(key, text)->size());
        EXPECT_EQ(c.answer, crypto::SealAnswerText(key, text).size());
    }
}

TEST_F(MessageCipherTest, AnswerOf128BytesOpensInto100) {
    const std::string text(100, 'z');
    const std::string body = crypto::SealAnswerText(key, text);
    ASSERT_EQ(128u, body.size());
    // The plain text is 28 bytes shorter than the body, so 128 - 28 = 100 bytes are enough.
    std::vector<std::uint8_t> out(body.size() - 28);
    ASSERT_EQ(0, crypto::decryptMsg(out.data(), key.data(), reinterpret_cast<const std::uint8_t*>(body.data()),
                                    static_cast<int>(body.size())));
    EXPECT_EQ(text, std::string(out.begin(), out.end()));
}

TEST_F(MessageCipherTest, RequestAndAnswerRoundTrip) {
    // Mixes JSON escapes with raw UTF-8 bytes. The cipher has to return them byte for byte,
    // without decoding the escapes.
    const std::string text = "{\"data\":\"caf\\u00E9 \xe6\x9c\xa8\\n\",\"uid\":10001}";
    const std::string request = *crypto::SealRequestText(key, text);
    crypto::KeyId id{};
    // Reads the id without any key, so a receiver can use it to pick the right key before opening
    // the body.
    ASSERT_TRUE(crypto::ReadKeyId(reinterpret_cast<const std::uint8_t*>(request.data()), request.size(), id));
    EXPECT_EQ(crypto::KeyIdOf(key), id);
    EXPECT_EQ(text, crypto::OpenRequestText(key, request));

    const std::string answer = crypto::SealAnswerText(key, text);
    EXPECT_EQ(text, crypto::OpenAnswerText(key, answer));
}

TEST_F(MessageCipherTest, SealingTwiceGivesDifferentBodies) {
    // A new nonce goes into every body, so equal texts under one key must not look equal.
    EXPECT_NE(*crypto::SealRequestText(key, "same"), *crypto::SealRequestText(key, "same"));
    EXPECT_NE(crypto::SealAnswerText(key, "same"), crypto::SealAnswerText(key, "same"));
}

TEST_F(MessageCipherTest, AFlippedByteAnywhereIsRefused) {
    // Forty bytes of text put the request's parts at 0-31, 32-55, 56-95 and 96-111, and the
    // answer's at 0-11, 12-51 and 52-67. The loops hit the first and last byte of each part, so
    // these offsets must change with the text length.
    const std::string text(40, 'q');
    const std::string request = *crypto::SealRequestText(key, text);
    const std::string answer = crypto::SealAnswerText(key, text);
    // Key id, nonce, ciphertext and tag of the request; nonce, ciphertext, tag of the answer.
    for (std::size_t at : {0u, 31u, 32u, 55u, 56u, 95u, 96u, 111u}) {
        // A fresh copy each round, so that exactly one byte is wrong. The XOR always changes it.
        std::string damaged = request;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_FALSE(crypto::OpenRequestText(key, damaged).has_value()) << "request byte " << at;
    }
    for (std::size_t at : {0u, 11u, 12u, 51u, 52u, 67u}) {
        std::string damaged = answer;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x80);
        EXPECT_FALSE(crypto::OpenAnswerText(key, damaged).has_value()) << "answer byte " << at;
    }
}

TEST_F(MessageCipherTest, AnotherKeyIsRefused) {
    EXPECT_FALSE(crypto::OpenRequestText(otherKey, *crypto::SealRequestText(key, "hello")).has_value());
    EXPECT_FALSE(crypto::OpenAnswerText(otherKey, crypto::SealAnswerText(key, "hello")).has_value());
}

TEST_F(MessageCipherTest, ShortBodiesAreRefused) {
    std::vector<std::uint8_t> body(80, 0x5a);
    std::vector<std::uint8_t> out(80);
    // 27 is one byte less than an answer's overhead, so no text length could be worked out from
    // it.
    for (int length : {0, 1, 27}) {
        EXPECT_NE(0, crypto::decryptMsg(out.data(), key.data(), body.data(), length)) << length;
    }
    EXPECT_NE(0, crypto::decryptMsg(out.data(), key.data(), nullptr, 0));
    // An id alone needs 32 bytes, but ReadKeyId also refuses 32 and 71: the body has to be long
    // enough for a whole request.
    for (std::size_t length : {0u, 31u, 32u, 71u}) {
        crypto::KeyId id{};
        EXPECT_FALSE(crypto::ReadKeyId(body.data(), length, id)) << length;
        EXPECT_NE(0, crypto::OpenRequest(out.data(), key.data(), body.data(), length)) << length;
    }
    // Exactly the overhead is a well-formed empty text only when it was sealed.
    EXPECT_NE(0, crypto::decryptMsg(out.data(), key.data(), body.data(), 28));
    EXPECT_EQ("", crypto::OpenAnswerText(key, crypto::SealAnswerText(key, "")));
}

TEST_F(MessageCipherTest, KeysOfAnotherSizeAreRefused) {
    std::vector<std::uint8_t> out(100);
    // Anything but 32 is refused with its own error code, even lengths whose bytes would be
    // available.
    for (int keyLen : {0, 16, 31, 33, 64}) {
        EXPECT_EQ(crypto::kErrorKeyLength, crypto::encryptMsg(out.data(), key.data(), keyLen, "abc", 3)) << keyLen;
    }
    // A negative text length and a missing output buffer are reported as errors too.
    EXPECT_NE(0, crypto::encryptMsg(out.data(), key.data(), 32, "abc", -1));
    EXPECT_NE(0, crypto::encryptMsg(nullptr, key.data(), 32, "abc", 3));
}

TEST(CipherKeyTest, HexReadsEitherCaseAndRefusesJunk) {
    // The bytes 00 and 0f check that leading zeros are kept, two digits to a byte.
    const std::vector<std::uint8_t> bytes{0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ("000fa5ff", crypto::ToHex(bytes));
    EXPECT_EQ(bytes, crypto::FromHex("000fa5ff"));
    EXPECT_EQ(bytes, crypto::FromHex("000FA5FF"));
    // An empty string is valid and gives no bytes, which is different from the empty optional
    // returned for junk.
    EXPECT_EQ(std::vector<std::uint8_t>{}, crypto::FromHex(""));
    // Covers odd lengths, letters beyond f, a 0x prefix and a leading space, none of which are
    // skipped over.
    for (const char* junk : {"0", "abc", "0g", "zz", "0x12", " 12"}) {
        EXPECT_FALSE(crypto::FromHex(junk).has_value()) << junk;
    }
}

TEST(CipherKeyTest, FreshKeysAndTheirIdsDiffer) {
    const crypto::CipherKey a = crypto::NewKey();
    const crypto::CipherKey b = crypto::NewKey();
    EXPECT_NE(a, b);
    EXPECT_NE(crypto::KeyIdOf(a), crypto::KeyIdOf(b));
    // The id depends on the key alone, so both sides can work it out for themselves and compare.
    EXPECT_EQ(crypto::KeyIdOf(a), crypto::KeyIdOf(a));
    // The id is a digest, not the key itself.
    EXPECT_NE(0, std::memcmp(a.data(), crypto::KeyIdOf(a).data(), a.size()));
}

TEST(CryptoPluginTest, ReportsAVersion) { EXPECT_GT(crypto::getVersion(), 0); }

}  // namespace
