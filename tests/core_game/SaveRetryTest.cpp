// Saves with the retry box.
#include <vector>

#include "GameTest.h"
#include "framework/message/MessageBox.h"

namespace gametest {
namespace {

class SaveRetryTest : public GameTest {
protected:
    // Clearing after start-up makes the counts and indices in these tests begin with the test's
    // own saves.
    GameManager& Ready() {
        GameManager& game = StartUp();
        saves().clear();
        return game;
    }
    // Null both when no box exists and when one exists but is hidden, so a single check covers
    // either case.
    static const MessageBox::MsgBoxInfo* Box() {
        MessageBox* box = MessageBox::MessageBoxInstance();
        return box && MessageBox::IsShow() ? box->Current() : nullptr;
    }
    // Returns void because ASSERT_TRUE needs it. The closing Step gives the box a frame to act on
    // the tap.
    void Tap(MsgBoxBtnType button) {
        ASSERT_TRUE(Box());
        if (button == MsgBoxBtnType::OK) {
            MessageBox::MessageBoxInstance()->OnOKBtnClick();
        } else {
            MessageBox::MessageBoxInstance()->OnCancelBtnClick();
        }
        Step();
    }
    // Needs at least one save. Call it afresh after a retry, as the new save becomes the last one
    // and may move the others.
    PendingSave& Last() { return saves().back(); }
};

TEST_F(SaveRetryTest, AFailedSaveOffersTheRetryBoxAndTheRetryReachesTheCallbackOnce) {
    GameManager& game = Ready();
    // A list instead of a flag, so a callback that ran twice would show.
    std::vector<bool> results;
    game.SaveGameInfo([&results](bool saved) { results.push_back(saved); });
    ASSERT_EQ(1u, saves().size());
    EXPECT_EQ(0, Last().slot);

    Answer(Last(), false);
    Step();
    ASSERT_TRUE(Box());
    EXPECT_EQ("网络异常", Box()->mTitleTxt);
    EXPECT_EQ("数据发送失败...", Box()->mContentTxt);
    EXPECT_EQ("重试", Box()->mOKTxt);
    EXPECT_EQ("取消", Box()->mCancelTxt);
    EXPECT_TRUE(results.empty()) << "a failure is never reported to the caller";

    Tap(MsgBoxBtnType::OK);
    ASSERT_EQ(2u, saves().size()) << "the retry sends again";
    // The retry fails as well, which must bring the box back: sends 1 and 2 fail, send 3 succeeds,
    // and the caller hears a single true.
    Answer(Last(), false);
    Step();
    Tap(MsgBoxBtnType::OK);
    ASSERT_EQ(3u, saves().size());
    Answer(Last(), true);
    Step();
    EXPECT_EQ(std::vector<bool>{true}, results);
    EXPECT_FALSE(Box());
}

TEST_F(SaveRetryTest, TheRetrySavesTheRecordAsItIsThen) {
    GameManager& game = Ready();
    game.SaveGameInfo();
    Answer(Last(), false);
    Step();
    // Changed between the failure and the retry. The second JSON holds 7, so the retry writes the
    // record anew instead of resending the old text.
    game.GameInfo->Level = 7;
    Tap(MsgBoxBtnType::OK);
    EXPECT_NE(std::string::npos, Last().json.find("\"Level\":7"));
}

TEST_F(SaveRetryTest, TwoFailedSavesShowOneBoxAndOneTapRetriesBoth) {
    GameManager& game = Ready();
    int first = 0;
    int second = 0;
    game.SaveGameInfo([&first](bool) { ++first; });
    game.SaveGameInfo([&second](bool) { ++second; });
    ASSERT_EQ(2u, saves().size());
    Answer(saves()[0], false);
    Answer(saves()[1], false);
    Step();
    ASSERT_TRUE(Box());
    // The second failure neither queues another box nor loses its retry; both hang on the one
    // shown.
    EXPECT_TRUE(MessageBox::MessageBoxInstance()->Waiting().empty()) << "the same box is shown once";

    Tap(MsgBoxBtnType::OK);
    // Two first tries plus two retries; the new ones sit at indices 2 and 3.
    ASSERT_EQ(4u, saves().size()) << "both saves go again";
    Answer(saves()[2], true);
    Answer(saves()[3], true);
    Step();
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, second);
    EXPECT_FALSE(Box());
}

TEST_F(SaveRetryTest, CancellingKeepsTheChangeInMemoryOnlyAndCallsNobody) {
    GameManager& game = Ready();
    bool called = false;
    game.GameInfo->Level = 9;
    game.SaveGameInfo([&called](bool) { called = true; });
    Answer(Last(), false);
    Step();
    Tap(MsgBoxBtnType::Cancel);
    // Leaves time for a delayed retry to show itself before the count is checked.
    Step(10);
    EXPECT_EQ(1u, saves().size());
    EXPECT_FALSE(called);
    EXPECT_FALSE(Box());
    // Cancelling does not roll the record back.
    EXPECT_EQ(9, game.GameInfo->Level);
}

TEST_F(SaveRetryTest, AnySenderCanBeRetried) {
    GameManager& game = Ready();
    int sent = 0;
    int succeeded = 0;
    game.SaveGameInfoConfirm(
        [&sent](std::function<void(bool)> done) {
            ++sent;
            // Answers at once, inside the sender: false on the first call and true on the second,
            // so exactly one retry is needed.
            done(sent > 1);
        },
        [&succeeded] { ++succeeded; });
    Step();
    EXPECT_EQ(0, succeeded);
    Tap(MsgBoxBtnType::OK);
    EXPECT_EQ(2, sent);
    EXPECT_EQ(1, succeeded);
    // Without a sender the success callback must not run either, so the count stays at 1.
    game.SaveGameInfoConfirm(nullptr, [&succeeded] { ++succeeded; });
    EXPECT_EQ(1, succeeded) << "no sender, nothing happens";
}

}  // namespace
}  // namespace gametest
