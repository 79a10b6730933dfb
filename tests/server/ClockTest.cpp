/*
 * Two queries by newly signed-in guests: the server's time answer must match the fixture's clock,
 * and the mate state must be 0.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace servertest {
namespace {

class ClockTest : public ServerFixture {};

TEST_F(ClockTest, ReqTimeAnswersTheServersClock) {
    auto c = GuestClient("dev-clock");
    // The clock moves after sign-in, so an answer that repeated the sign-in time would fail.
    Advance(1234);
    const nlohmann::json answer = c->Call("reqTime", PlayerRequest(*c));
    EXPECT_EQ(0, answer["result"]);
    EXPECT_EQ(Now(), answer["timeStamp"]);
    EXPECT_EQ(0, answer["mailResult"]);
    EXPECT_EQ(0, answer["mailState"]);
}

TEST_F(ClockTest, NewPlayerHasNoMate) {
    auto c = GuestClient("dev-mate");
    const nlohmann::json answer = c->Call("getTarrowState", PlayerRequest(*c));
    EXPECT_EQ(0, answer["result"]);
    EXPECT_EQ(0, answer["tarrowState"]);
}

}  // namespace
}  // namespace servertest
