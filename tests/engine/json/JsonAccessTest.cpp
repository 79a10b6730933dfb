/*
 * Checks that the typed look-ups give a value only when the member exists and has a fitting type,
 * and otherwise return an empty optional or a null pointer without converting the value.
 */
#include "engine/json/JsonAccess.h"

#include <gtest/gtest.h>

namespace engine::json {
namespace {

TEST(JsonAccessTest, TypedLookUpsRefuseOtherTypes) {
    const auto answer = Parse(
        R"({"result":0,"timeStamp":637000000000000000,"big":5000000000,"frac":1.5,"text":"ok","flag":true,"none":null})");
    ASSERT_TRUE(answer.has_value());
    const JsonValue& a = *answer;

    EXPECT_EQ(GetInt32(a, "result"), 0);
    EXPECT_EQ(GetInt64(a, "timeStamp"), 637000000000000000);
    // 5000000000 exceeds the 32-bit maximum of 2147483647, so it is refused and not wrapped.
    EXPECT_FALSE(GetInt32(a, "big").has_value());
    EXPECT_FALSE(GetInt32(a, "frac").has_value());
    EXPECT_FALSE(GetInt32(a, "text").has_value());
    EXPECT_FALSE(GetInt32(a, "flag").has_value());
    EXPECT_FALSE(GetInt32(a, "missing").has_value());
    EXPECT_FALSE(GetInt32(a, "none").has_value());
    EXPECT_EQ(GetDouble(a, "frac"), 1.5);
    // Widening is allowed in this direction only: the integer 0 reads as 0.0, while 1.5 is refused
    // as an integer above.
    EXPECT_EQ(GetDouble(a, "result"), 0.0);
    EXPECT_EQ(GetString(a, "text"), "ok");
    EXPECT_FALSE(GetString(a, "result").has_value());
    EXPECT_EQ(GetBool(a, "flag"), true);
    EXPECT_FALSE(GetBool(a, "result").has_value());
    EXPECT_NE(Find(a, "text"), nullptr);
    EXPECT_EQ(Find(a, "missing"), nullptr);
}

TEST(JsonAccessTest, LookUpsInANonObjectGiveNothing) {
    const JsonValue array = JsonValue::array({1});
    EXPECT_EQ(Find(array, "result"), nullptr);
    EXPECT_FALSE(GetInt32(array, "result").has_value());
    // A default-constructed JsonValue is JSON null, which has no members to look in.
    EXPECT_FALSE(GetInt32(JsonValue(), "result").has_value());
}

}  // namespace
}  // namespace engine::json
