/*
 * Feeds server answers to PlayTimeRefusal::Read and checks that only a JSON object with the number
 * 1600 under "result" or "errcode" yields states.
 */
#include <gtest/gtest.h>

#include "online/server/PlayTimeRefusal.h"

namespace {

TEST(PlayTimeRefusalTest, OnlyTheRefusalCodeCountsWhereverTheNumberStands) {
    struct Case {
        const char* what;
        const char* answer;
        bool refused;
        // Expected states, compared only for a refusal. A refusal that leaves them out reads as 0
        // and 0, while -1 is a real value and must come through unchanged.
        int verify;
        int time;
    };
    const Case cases[] = {
        {"refusal", R"({"result":1600,"errcode":1600,"msg":"x","id_verify_state":0,"game_time_state":1})", true, 0, 1},
        {"refusal under errcode only", R"({"errcode":1600,"id_verify_state":-1,"game_time_state":3})", true, -1, 3},
        {"refusal without states", R"({"result":1600})", true, 0, 0},
        {"wood of 1600", R"({"result":0,"wood":1600})", false, 0, 0},
        {"code as text", R"({"result":"1600"})", false, 0, 0},
        {"another code", R"({"result":16000})", false, 0, 0},
        {"not JSON", "1600", false, 0, 0},
        {"an array", "[1600]", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<PlayTimeRefusal::States> states = PlayTimeRefusal::Read(c.answer);
        // Stops at the first wrong verdict. Past this line an empty result is an expected one and
        // has no states to compare.
        ASSERT_EQ(c.refused, states.has_value()) << c.what;
        if (!states) continue;
        EXPECT_EQ(c.verify, states->id_verify_state) << c.what;
        EXPECT_EQ(c.time, states->game_time_state) << c.what;
    }
}

}  // namespace
