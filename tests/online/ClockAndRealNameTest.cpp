/*
 * Drives the server client's clock, mate-state, play-time and real-name requests against a running
 * test server, checking what each answer leaves behind. A test signs in as a guest, sends a
 * request with a callback, then pumps frames until the callback, or a message box, shows that the
 * answer has arrived. Results are read from state shared with the game: TimeUtil's clock, the game
 * manager's fields and the message box on screen. Signing in comes first in each test, even where
 * the server is then stopped or the player id changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OnlineTest.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "online/server/RealNameAnswers.h"
#include "framework/message/MessageBox.h"
#include "core/world/TimeUtil.h"

namespace onlinetest {
namespace {

// An identity number the server's check accepts: region, birth date,
// sequence, then the check digit.
std::string IdentityNumber(const std::string& first17) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    return first17 + "10X98765432"[sum % 11];
}

class ClockAndRealNameTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        StartServer();
    }

    // The text of the message box on screen; "" when none shows.
    static std::string ShownBox() {
        // The box pointer is followed only after IsShow() holds, so the order of the two
        // conditions matters.
        const MessageBox* box = MessageBox::MessageBoxInstance();
        return MessageBox::IsShow() && box->Current() ? box->Current()->mContentTxt : std::string();
    }
};

TEST_F(ClockAndRealNameTest, TheClockAnswerSetsTheServerClockAndAnnouncesTheMailState) {
    ASSERT_GT(SignInGuest(), 0);
    int mailEvents = 0;
    // Registered after signing in, so only events from here on are counted.
    KEventSystem::RegisterEvent(GameSystemEvents::SysMailStateUpdate,
                                OnEvent([&mailEvents](int, const engine::Payload&) { ++mailEvents; }));
    GameManager& game = Game();
    // Set to true beforehand so that the final check proves the answer cleared it.
    game.IsNewSysMail = true;
    app_->StepFrames(10);
    bool ticked = false;
    Server().ReqTime([&ticked] { ticked = true; });
    ASSERT_TRUE(Pump([&ticked] { return ticked; }));
    EXPECT_GT(TimeUtil::ServerTime, 1'700'000'000);
    // An exact comparison: stepping more frames between the pump and this line would let the
    // running time move past the moment stored with the answer.
    EXPECT_DOUBLE_EQ(app_->time().RealtimeSinceStartup(), TimeUtil::LastReceiveST);
    EXPECT_EQ(TimeUtil::ServerTime, TimeUtil::GetCurrentTime());
    EXPECT_EQ(1, mailEvents);
    EXPECT_FALSE(game.IsNewSysMail);
}

TEST_F(ClockAndRealNameTest, TheMatesStateComesWithItsOwnRequest) {
    ASSERT_GT(SignInGuest(), 0);
    GameManager& game = Game();
    // Both fields start at the opposite of what the answer brings, so an answer that is ignored
    // fails the test.
    game.GameInfo->HasWife = true;
    game.ExsitFemaleTarrow = 1;
    bool done = false;
    Server().ReqGetTarrowState([&done] { done = true; });
    ASSERT_TRUE(Pump([&done] { return done; }));
    EXPECT_FALSE(game.GameInfo->HasWife);
    EXPECT_EQ(0, game.ExsitFemaleTarrow);
}

TEST_F(ClockAndRealNameTest, ThePlayTimeStateReachesTheCallback) {
    ASSERT_GT(SignInGuest(), 0);
    // Stays empty until the callback runs, which keeps "not called" apart from a call with zeros.
    std::optional<std::pair<int, int>> states;
    Server().ReqGetAntiAddictSystem([&states](int verify, int time) { states = std::make_pair(verify, time); });
    ASSERT_TRUE(Pump([&states] { return states.has_value(); }));
    EXPECT_EQ(std::make_pair(1, 0), *states) << "with the real-name rules off every player is a verified adult";
}

TEST_F(ClockAndRealNameTest, RequestsForAnotherPlayerChangeNothingAndRunNoCallback) {
    const int uid = SignInGuest();
    ASSERT_GT(uid, 0);
    // The client now names a player other than the one its session signed in, so all three
    // requests carry a mismatched id.
    Server().UID = uid + 1000;
    bool called = false;
    Server().ReqTime([&called] { called = true; });
    Server().ReqGetTarrowState([&called] { called = true; });
    Server().ReqGetAntiAddictSystem([&called](int, int) { called = true; });
    // No callback is expected, so there is no condition to pump for; settling gives a wrong one
    // time to arrive.
    Settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(0, TimeUtil::ServerTime);
}

// One row of the table: what is submitted, the document id of the expected box text, and whether
// the check passes. The name becomes the test's suffix, so it must be unique and made of letters
// and digits.
struct RealNameCase {
    const char* name;
    std::string legalName;
    std::string number;  // "valid" stands for an accepted number
    int box;
    bool passes;
};

class RealNameCheck : public ClockAndRealNameTest, public ::testing::WithParamInterface<RealNameCase> {};

TEST_P(RealNameCheck, ShowsItsBoxAndEndsOrPasses) {
    const RealNameCase& c = GetParam();
    ASSERT_GT(SignInGuest(), 0);
    const std::string number = c.number == "valid" ? IdentityNumber("11010519900307123") : c.number;
    // Capturing starts before the request, so the last check covers the sending as well as the
    // answer.
    engine::LogCapture log;
    int passed = 0;
    int ended = 0;
    Server().ReqGetAuth18(c.legalName, number, [&passed] { ++passed; }, [&ended] { ++ended; });
    ASSERT_TRUE(Pump([] { return !ShownBox().empty(); }));
    Settle();
    EXPECT_EQ(Doc(c.box), ShownBox());
    EXPECT_EQ(0, passed) << "nothing passes before the box is closed";
    // A refusal ends the check while its box is still open, whereas passing waits for the OK
    // button.
    EXPECT_EQ(c.passes ? 0 : 1, ended);
    MessageBox::MessageBoxInstance()->OnOKBtnClick();
    app_->Step();
    EXPECT_EQ("", ShownBox());
    EXPECT_EQ(c.passes ? 1 : 0, passed);
    // Closing the box must not report the refusal a second time.
    EXPECT_EQ(c.passes ? 0 : 1, ended);
    EXPECT_FALSE(log.Contains(number)) << "the identity number is never logged";
}

// Each refused row changes a single field of the passing row, so its box can be put down to that
// field.
INSTANTIATE_TEST_SUITE_P(
    Table, RealNameCheck,
    ::testing::Values(RealNameCase{"Passed", "Li Mu", "valid", RealNameAnswers::kPassedDoc, true},
                      RealNameCase{"NumberRefused", "Li Mu", "1101051990", RealNameAnswers::kNumberRefusedDoc, false},
                      RealNameCase{"NameRefused", "", "valid", RealNameAnswers::kRefusedDoc, false}),
    [](const ::testing::TestParamInfo<RealNameCase>& test) { return std::string(test.param.name); });

TEST_F(ClockAndRealNameTest, AFailedRealNameTransportEndsTheCheckWithoutABox) {
    ASSERT_GT(SignInGuest(), 0);
    // Stopped only after signing in, which itself needs the server.
    StopServer();
    int ended = 0;
    Server().ReqGetAuth18("Li Mu", IdentityNumber("11010519900307123"), [] {}, [&ended] { ++ended; });
    ASSERT_TRUE(Pump([&ended] { return ended > 0; }));
    app_->Step();
    EXPECT_EQ("", ShownBox());
}

}  // namespace
}  // namespace onlinetest
