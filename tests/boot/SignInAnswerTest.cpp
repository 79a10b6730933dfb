// Reading the sign-in answer, and describing it for the log without its texts.
#include <gtest/gtest.h>

#include "online/boot/SignInAnswer.h"

namespace {

TEST(SignInAnswerTest, ReadsTheCodeForEveryAnswerAndTheRestWhenPresent) {
    // Leaves out had_data and sends private_notice as null, to tell a missing number, which gets a
    // default, from a null text, which stays unset.
    const auto accepted = SignInAnswer::Read(
        R"({"errcode":0,"logintype":2,"openid":"","uid":7,"private_notice":null,"id_verify_state":1,"game_time_state":0,"age":30})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(7, accepted->uid);
    EXPECT_EQ(1, accepted->had_data) << "had_data absent counts as 1";
    EXPECT_FALSE(accepted->private_notice) << "a null notice is no notice";

    const auto noticed = SignInAnswer::Read(R"({"errcode":0,"private_notice":"Hello","had_data":0})");
    // The notice is tested along with the answer because the next line dereferences it.
    ASSERT_TRUE(noticed && noticed->private_notice);
    EXPECT_EQ("Hello", *noticed->private_notice);
    EXPECT_EQ(0, noticed->had_data);

    const auto locked = SignInAnswer::Read(R"({"errcode":12,"logintype":2,"openid":"","unlock_time":"2026-12-27 21:00"})");
    ASSERT_TRUE(locked);
    EXPECT_EQ("2026-12-27 21:00", locked->unlock_time);
}

TEST(SignInAnswerTest, AnAnswerWithoutAnIntegerCodeIsNoAnswer) {
    // In turn: empty, not JSON, JSON but no object, no errcode, errcode as a string, errcode as a
    // fraction. A quoted "0" is not converted to a number.
    for (const char* text : {"", "retry", "[1]", R"({"uid":3})", R"({"errcode":"0"})", R"({"errcode":0.5})"}) {
        EXPECT_FALSE(SignInAnswer::Read(text)) << text;
    }
}

TEST(SignInAnswerTest, TheDescriptionNamesKeysAndCodeButNoText) {
    // The uid is a number and appears with its value; openid and nick_name hold text, so only
    // their keys appear. Input that is not JSON is reduced to its length, 5 bytes for "hello".
    const std::string text = R"({"errcode":0,"uid":12,"openid":"token-abc","nick_name":"Secret Name"})";
    const std::string described = SignInAnswer::Describe(text);
    EXPECT_EQ("{errcode: 0, uid: 12, keys: openid nick_name}", described);
    EXPECT_EQ("<not JSON, 5 bytes>", SignInAnswer::Describe("hello"));
}

}  // namespace
