/*
 * Plays the real-name rules from start to finish: the server decides from its clock, the guest's
 * trial and the player's age, and the client answers with the form, a notice or the started game.
 * Tests move the server's clock or zero a limit, tap through the screens and watch opened_ to see
 * whether the game was let through. Closing a box is a step of its own, because the start-up, the
 * form or the restart behind it waits for that. The fixtures differ only in the limits they set
 * before the server starts.
 */
#include <gtest/gtest.h>

#include "RealNameFixture.h"
#include "online/realname/RealNameRules.h"
#include "online/server/ServerManager.h"

namespace realnametest {
namespace {

constexpr int kPassedDoc = 877;
constexpr int kRefusedDoc = 878;
constexpr int kNumberRefusedDoc = 879;
constexpr int kGuestOvertimeDoc = 880;
constexpr int kPlayTimeOverDoc = 881;
constexpr int kGuestCurfewDoc = 889;
// A std::string copy, so that it compares directly with a box's title.
const std::string kPlayTimeTitle(RealNameRules::kPlayTimeTitle);

class RealNameFlowTest : public RealNameFixture {
protected:
    void SetUp() override {
        RealNameFixture::SetUp();
        StartClockedServer();
    }
};

TEST_F(RealNameFlowTest, AGuestInTheTrialMeetsTheFormAndMayGoOnAsGuest) {
    ASSERT_TRUE(GuestToForm());
    EXPECT_FALSE(Form()->mData->IsGuestOvertime);
    EXPECT_TRUE(opened_.empty()) << "nothing starts before the rules pass";
    // Either field empty: confirm sends nothing and shows nothing.
    Confirm("", kAdultNumber);
    Confirm("Li Lei", "");
    app_->StepFrames(10);
    EXPECT_FALSE(Form()->authing);
    EXPECT_EQ(nullptr, Box());
    Tap(Form()->guestBtn);
    ASSERT_TRUE(WaitStarted());
    EXPECT_EQ(nullptr, Form());
}

TEST_F(RealNameFlowTest, ARefusedCheckKeepsTheFormAndAPassedOneStartsTheGameForGood) {
    ASSERT_TRUE(GuestToForm());
    std::string wrong = kAdultNumber;
    // The valid number ends in X, so '1' breaks only the check digit and the refusal can have no
    // other cause.
    wrong.back() = '1';
    Confirm("Li Lei", wrong);
    ASSERT_TRUE(WaitForBox(Doc(kNumberRefusedDoc)));
    EXPECT_FALSE(Form()->authing) << "the form takes a new confirm";
    CloseBox();
    ASSERT_TRUE(Form());

    Confirm("", kAdultNumber);  // nothing: the name is empty
    Confirm("Li Lei", kAdultNumber);
    Tap(Form()->confirmBtn);    // a second tap while the check is in flight sends nothing
    ASSERT_TRUE(WaitForBox(Doc(kPassedDoc)));
    EXPECT_TRUE(opened_.empty()) << "the game waits for the success box";
    // The success box holds the start-up back, so the game opens only after this.
    CloseBox();
    ASSERT_TRUE(WaitStarted());
    EXPECT_EQ(nullptr, Form());
    // Leaves time for the answer to a wrongly repeated check to arrive.
    app_->StepFrames(10);
    // A second "verifyIdName" would have been refused as already verified.
    EXPECT_FALSE(Box() && Box()->mContentTxt == Doc(kRefusedDoc));
    EXPECT_FALSE(log_.Contains(kAdultNumber)) << "the identity number was logged";
    EXPECT_FALSE(log_.Contains(wrong)) << "the identity number was logged";
    EXPECT_FALSE(log_.Contains("Li Lei")) << "the name was logged";

    // Same user and same server: the verification is kept with the player, so neither form nor box
    // stands in the way.
    Boot();
    ASSERT_TRUE(WaitStarted()) << "a verified adult goes straight in";
    EXPECT_EQ(nullptr, Form());
}

TEST_F(RealNameFlowTest, AGuestInTheCurfewIsToldAndMayOnlyGoOnVerified) {
    // 12:00 plus 11 hours is 23:00, inside the curfew from 22 to 8. The guest's 60 trial minutes
    // are unused, so only the hour can be the reason.
    SetServerTime(kWednesdayNoon + 11 * kHour);
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitForBox(Doc(kGuestCurfewDoc)));
    EXPECT_EQ(kPlayTimeTitle, Box()->mTitleTxt);
    CloseBox();
    ASSERT_TRUE(Pump([this] { return Form() != nullptr; }));
    // The form is the same as in the trial, but this flag makes its guest button show the overtime
    // box instead of going on.
    EXPECT_TRUE(Form()->mData->IsGuestOvertime);
    Tap(Form()->guestBtn);
    ASSERT_TRUE(WaitForBox(Doc(kGuestOvertimeDoc)));
    CloseBox();
    ASSERT_TRUE(Form()) << "the guest button only says why";
    Confirm("Li Lei", kAdultNumber);
    ASSERT_TRUE(WaitForBox(Doc(kPassedDoc)));
    CloseBox();
    EXPECT_TRUE(WaitStarted()) << "a verified adult plays at night";
}

TEST_F(RealNameFlowTest, AVerifiedMinorOutsideTheHoursGetsTheNoticeThatRestartsWithTheHealthAdvice) {
    ASSERT_TRUE(GuestToForm());
    // Born in 2010, the player is 14 on the test's clock and so a minor.
    Confirm("Han Meimei", NumberBornOn("20100101"));
    ASSERT_TRUE(WaitForBox(Doc(kPassedDoc)));
    CloseBox();
    ASSERT_TRUE(WaitStarted()) << "a minor plays at noon";

    // Exactly 22:00, so this also checks that the curfew includes its first minute.
    SetServerTime(kWednesdayNoon + 10 * kHour);
    Boot();
    ASSERT_TRUE(WaitForBox(Doc(kPlayTimeOverDoc)));
    EXPECT_EQ(kPlayTimeTitle, Box()->mTitleTxt);
    EXPECT_TRUE(opened_.empty());
    // 0 here, where the notice met the player at the start; the same notice during play gives 1.
    EXPECT_EQ(0, RestartFlagOnClose()) << "the next start shows the health advice";
}

TEST_F(RealNameFlowTest, EveryRequestOfAMinorPlayingIntoTheCurfewEndsInTheNotice) {
    ASSERT_TRUE(GuestToForm());
    Confirm("Han Meimei", NumberBornOn("20100101"));
    ASSERT_TRUE(WaitForBox(Doc(kPassedDoc)));
    CloseBox();
    ASSERT_TRUE(WaitStarted());

    // 22:00 comes while the game runs: the server refuses the next request.
    SetServerTime(kWednesdayNoon + 10 * kHour);
    bool heartbeatAnswered = false;
    // Two requests go out together, so that two refusals come back and the single notice can be
    // checked.
    ServerManager::Instance()->ReqTime([&heartbeatAnswered] { heartbeatAnswered = true; });
    ServerManager::Instance()->ReqWoodState();
    ASSERT_TRUE(WaitForBox(Doc(kPlayTimeOverDoc)));
    EXPECT_EQ(kPlayTimeTitle, Box()->mTitleTxt);
    EXPECT_FALSE(heartbeatAnswered) << "a refused request's handler does not run";
    // Waiting holds the boxes queued behind the one on show. A second notice there would appear as
    // soon as the first closed.
    EXPECT_TRUE(MessageBox::MessageBoxInstance()->Waiting().empty()) << "one notice for every refusal";
    EXPECT_EQ(1, RestartFlagOnClose()) << "a notice during play skips the health advice";
    // The restarted game signs in again and meets the rules at once.
    ASSERT_TRUE(WaitForBox(Doc(kPlayTimeOverDoc)));
    EXPECT_EQ(nullptr, Form());
}

TEST_F(RealNameFlowTest, EachPairOfStatesGetsItsReaction) {
    // The game stands at the start buttons and nobody has signed in, so forms and boxes come only
    // from the calls to Apply below.
    ASSERT_TRUE(BootToButtons());
    // One pair of states and what must follow at once. For -1 and 3 that is the guest's box with
    // no form yet; the form is expected only after the box closes, which the loop checks
    // separately.
    struct Case {
        int verify;
        int time;
        bool passes;
        int boxDoc;  // 0: no box
        bool form;
    };
    const Case cases[] = {
        {1, 2, true, 0, false},  {0, 0, true, 0, false},  {0, 2, false, kPlayTimeOverDoc, false},
        {0, 5, false, 0, false}, {-1, 0, false, 0, true}, {-1, 7, false, 0, true},
        {-1, 3, false, kGuestOvertimeDoc, false},          {2, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.verify) + "/" + std::to_string(c.time));
        // Counted instead of flagged, so that a callback run twice fails as well.
        int passed = 0;
        int restarted = 0;
        RealNameRules::Apply({c.verify, c.time, 15}, [&restarted] { ++restarted; }, [&passed] { ++passed; });
        app_->StepFrames(3);
        EXPECT_EQ(c.passes ? 1 : 0, passed);
        EXPECT_EQ(c.form, Form() != nullptr);
        if (c.boxDoc != 0) {
            ASSERT_TRUE(Box());
            EXPECT_EQ(Doc(c.boxDoc), Box()->mContentTxt);
            CloseBox();
            app_->StepFrames(3);
            // Only the play-time box may restart. For 0 and 2 the count goes from 0 to 1 on
            // closing, while for -1 and 3 it stays 0 and the form opens.
            EXPECT_EQ(c.boxDoc == kPlayTimeOverDoc ? 1 : 0, restarted) << "the play-time box restarts";
            EXPECT_EQ(c.boxDoc == kGuestOvertimeDoc, Form() != nullptr) << "the guest's box leads to the form";
        } else {
            EXPECT_EQ(nullptr, Box());
        }
        // Clears the screen for the next case, which would otherwise find this one's form still
        // open.
        if (AuthenticationPanel* form = Form()) Tap(form->closeBtn);
        app_->StepFrames(3);
    }
}

class TrialOverTest : public RealNameFixture {
protected:
    void SetUp() override {
        RealNameFixture::SetUp();
        // With no trial minutes a guest is over the limit from the first sign-in, even at noon,
        // and no clock has to be moved.
        settings_.playTime.guestTrialMinutes = 0;
        StartClockedServer();
    }
};

TEST_F(TrialOverTest, AGuestWhoseTrialRanOutIsToldAndMayOnlyGoOnVerified) {
    ASSERT_TRUE(BootToButtons());
    Tap(Boot_().GuestButton);
    ASSERT_TRUE(WaitForBox(Doc(kGuestOvertimeDoc)));
    // The default title tells this box from the curfew one, which carries the play-time title.
    EXPECT_EQ(std::string(MessageBox::kDefaultTitle), Box()->mTitleTxt);
    CloseBox();
    ASSERT_TRUE(Pump([this] { return Form() != nullptr; }));
    EXPECT_TRUE(Form()->mData->IsGuestOvertime);
    Tap(Form()->closeBtn);
    app_->StepFrames(5);
    EXPECT_EQ(nullptr, Form());
    EXPECT_TRUE(opened_.empty()) << "closing the form leaves the start-up waiting";
}

class MinorLimitTest : public RealNameFixture {
protected:
    void SetUp() override {
        RealNameFixture::SetUp();
        // Zero minutes a day puts a minor over the limit at noon, outside the curfew. The guest's
        // trial is untouched, so the form still opens first.
        settings_.playTime.minorWeekdayMinutes = 0;
        StartClockedServer();
    }
};

TEST_F(MinorLimitTest, AMinorOverTheDaysTimeGetsTheNoticeAtOnce) {
    ASSERT_TRUE(GuestToForm());
    Confirm("Han Meimei", NumberBornOn("20100101"));
    ASSERT_TRUE(WaitForBox(Doc(kPassedDoc)));
    CloseBox();
    // The form passed; the save slots are the server's to refuse now.
    ASSERT_TRUE(WaitForBox(Doc(kPlayTimeOverDoc)));
    // The refusal came from a request after the form had passed, so it counts as a notice during
    // play. The restart then signs in by itself and is stopped by the rules at the start, which is
    // why the second close gives 0.
    EXPECT_EQ(1, RestartFlagOnClose());
    ASSERT_TRUE(WaitForBox(Doc(kPlayTimeOverDoc))) << "the next start meets the day's limit";
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(0, RestartFlagOnClose());
}

}  // namespace
}  // namespace realnametest
