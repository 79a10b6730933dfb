// The data-file cipher on its own: every length round-trips, and nothing but
// a sound file sealed with the same key opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/NativeCode.h"

namespace {

// A key made of one repeated byte; different fill values give different keys.
engine::crypto::DataKey Key(std::uint8_t fill) {
    engine::crypto::DataKey key;
    key.bytes.fill(fill);
    return key;
}

}  // namespace

TEST(NativeCode, EveryLengthRoundTrips) {
    const auto key = Key(1);
    std::string plain;
    // The text grows by one letter after each check, so lengths 0 to 69 are tried, the empty text
    // included. That covers every remainder a three-byte base64 group can leave.
    for (int length = 0; length < 70; ++length) {
        const std::string packed = engine::crypto::Encryption(plain, key);
        std::string error;
        const auto opened = engine::crypto::Decryption(packed, key, &error);
        ASSERT_TRUE(opened) << length << ": " << error;
        EXPECT_EQ(*opened, plain);
        plain += static_cast<char>('a' + length % 26);
    }
}

// Equal output for equal input would mean the nonce repeats under one key.
TEST(NativeCode, TheSameTextPacksDifferentlyEachTime) {
    const auto key = Key(1);
    EXPECT_NE(engine::crypto::Encryption("{}", key), engine::crypto::Encryption("{}", key));
}

TEST(NativeCode, WhiteSpaceInTheBodyIsIgnored) {
    const auto key = Key(2);
    std::string packed = engine::crypto::Encryption(R"({"TableData":[]})", key);
    // White space goes in eight characters before the end, then four after the header, and later
    // around the whole text. The header itself stays in one piece.
    packed.insert(packed.size() - 8, "\r\n ");
    packed.insert(engine::crypto::kPackedDataHeader.size() + 4, "\n\t");
    const auto opened = engine::crypto::Decryption("\n" + packed + "\n", key);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, R"({"TableData":[]})");
}

TEST(NativeCode, RefusesDamagedAndForeignFiles) {
    const auto key = Key(3);
    const std::string good = engine::crypto::Encryption("some table text", key);
    const std::string header(engine::crypto::kPackedDataHeader);
    const std::string body = good.substr(header.size());
    // The last group's final characters can carry bits that decoding drops;
    // the one before the padded group always counts.
    std::string flippedTag = good;
    // The last base64 group fills the final four characters, so the sixth from the end lies in the
    // group before it, where each bit counts.
    const std::size_t tagChar = good.size() - 6;
    // Both letters are in the base64 alphabet, so the text still decodes and the refusal has to
    // come from the tag check.
    flippedTag[tagChar] = flippedTag[tagChar] == 'B' ? 'C' : 'B';

    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each case breaks one thing and names the reason expected. Swapping one character for "-"
    // keeps the length, while dropping the first character leaves a length that is not a multiple
    // of four.
    const Case cases[] = {
        {"no header", body, "header is missing"},
        {"older header", "WCDATA0:" + body, "header is missing"},
        {"padding inside", header + "AA==" + body, "not base64"},
        {"a character outside the alphabet", header + body.substr(0, 8) + "-" + body.substr(9), "not base64"},
        {"a length that is no base64", header + body.substr(1), "not base64"},
        {"only padding", header + "====", "not base64"},
        {"too short for nonce and tag", header + "AAAA", "too short"},
        {"a changed tag", flippedTag, "damaged or was packed with another key"},
        {"another key", engine::crypto::Encryption("some table text", Key(4)), "another key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::crypto::Decryption(c.text, key, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // The undamaged text still opens, so the refusals above come from the changes made to it.
    EXPECT_TRUE(engine::crypto::Decryption(good, key));
}

// A key is exactly 64 hex digits for 32 bytes, in either letter case. The refused texts have 62
// digits, 66 digits, 64 characters with two that are not hex, and none at all.
TEST(NativeCode, KeysFromHex) {
    const std::string hex = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
    const auto key = engine::crypto::DataKeyFromHex(hex);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->bytes[1], 0x11);
    EXPECT_EQ(key->bytes[31], 0xFF);
    EXPECT_FALSE(engine::crypto::DataKeyFromHex(hex.substr(2)));
    EXPECT_FALSE(engine::crypto::DataKeyFromHex(hex + "00"));
    EXPECT_FALSE(engine::crypto::DataKeyFromHex("zz" + hex.substr(2)));
    EXPECT_FALSE(engine::crypto::DataKeyFromHex(""));
}
