/*
 * Opens each host dialog, finds its view on the object being shown and answers it through the
 * view's own button methods. The callback's result is then checked: credentials or nothing for a
 * sign-in, true or false for an advertisement or a payment. Time runs on a manual clock, so
 * countdowns are measured in frames. Destroying a dialog counts as an answer too.
 */
#include <gtest/gtest.h>

#include "BridgeTest.h"
#include "engine/core/app/Clock.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/host/HostDialogViews.h"
#include "engine/host/UiHostDialogs.h"
#include "engine/ui/graphics/Text.h"

namespace bridgetest {
namespace {

using engine::host::SignInCredentials;

// The dialogs as drawn in the window, answered through their own buttons.
class HostDialogsTest : public BridgeTest {
protected:
    // The base set-up runs first because the clock belongs to the app it creates. A frame lasts
    // 0.25 s, so four steps make one second.
    void SetUp() override {
        BridgeTest::SetUp();
        app_->manualClock()->SetFrameDelta(0.25);
        // The language is asked for through the lambda, so a test can change language_ between two
        // dialogs.
        dialogs_ = std::make_unique<engine::host::UiHostDialogs>([this] { return language_; });
    }

    template <class View>
    View* Shown() {
        // Gives null both when no dialog is showing and when the one showing has no such view.
        engine::GameObject* dialog = dialogs_->Showing();
        return dialog ? dialog->GetComponent<View>() : nullptr;
    }
    std::string TextAt(const char* path) {
        engine::Transform* found = dialogs_->Showing()->transform()->Find(path);
        return found ? found->gameObject()->GetComponent<engine::Text>()->text() : "<none>";
    }

    int language_ = 0;
    std::unique_ptr<engine::host::UiHostDialogs> dialogs_;
};

TEST_F(HostDialogsTest, TheSignInDialogAsksUntilTheCredentialsWillDoOrThePlayerCancels) {
    // Keeping every answer in a list tells a cancelled sign-in, which is an empty entry, from one
    // not answered yet.
    std::vector<std::optional<SignInCredentials>> answers;
    language_ = 1;
    dialogs_->AskSignIn(0, [&answers](std::optional<SignInCredentials> c) { answers.push_back(std::move(c)); });
    auto* view = Shown<engine::host::HostSignInView>();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ("使用微信登录", TextAt("Box/Title"));
    view->name->SetText("Carver");
    view->password->SetText("12345");
    view->OnOkClick();
    // Five characters are refused and six are accepted. A refusal keeps the dialog open with an
    // error and does not use up the callback.
    EXPECT_TRUE(answers.empty()) << "a password of 5 is not enough";
    EXPECT_FALSE(view->error->text().empty());
    view->password->SetText("123456");
    EXPECT_EQ(std::string::npos, TextAt("Box/Password/Text").find("123456")) << "the password shows as stars";
    view->OnOkClick();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ("Carver", answers[0]->name);
    EXPECT_EQ("123456", answers[0]->password);
    Step();
    EXPECT_EQ(nullptr, dialogs_->Showing());

    language_ = 2;
    dialogs_->AskSignIn(9, [&answers](std::optional<SignInCredentials> c) { answers.push_back(std::move(c)); });
    EXPECT_EQ("使用XiaoMi帳號登入", TextAt("Box/Title"));
    // Cancelling answers with an empty optional, without looking at the fields.
    Shown<engine::host::HostSignInView>()->OnCancelClick();
    ASSERT_EQ(2u, answers.size());
    EXPECT_FALSE(answers[1]);
}

TEST_F(HostDialogsTest, TheAdvertisementCountsDownInRealTimeAndCanBeClosedEarly) {
    std::vector<bool> results;
    int opened = 0;
    dialogs_->ShowAdvertisement(2.0f, [&opened] { ++opened; }, [&results](bool watched) { results.push_back(watched); });
    EXPECT_EQ(1, opened);
    EXPECT_EQ("Reward in 2 s", TextAt("Countdown"));
    // Scaled time now stands still, so the countdown can only go on if it uses real time.
    engine::Time::SetTimeScale(0.0f);
    // Four frames of 0.25 s take one second off the two. The next four bring it to zero and give
    // the reward.
    Step(4);
    EXPECT_EQ("Reward in 1 s", TextAt("Countdown")) << "a paused game does not stop it";
    Step(4);
    // Restored before the assertion, which would leave the test on failure with time still
    // stopped.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ((std::vector<bool>{true}), results);

    dialogs_->ShowAdvertisement(5.0f, [] {}, [&results](bool watched) { results.push_back(watched); });
    Step(2);
    Shown<engine::host::HostAdvertView>()->OnCloseClick();
    // Forty frames are 10 s, well past the 5 s length, so a countdown still running after the
    // close would add a second answer.
    Step(40);
    EXPECT_EQ((std::vector<bool>{true, false}), results) << "closed early, answered once";
}

TEST_F(HostDialogsTest, ThePaymentSheetAnswersOnceAndADestroyedDialogAnswersAsCancelled) {
    std::vector<bool> results;
    dialogs_->AskPayment(1, [&results](bool paid) { results.push_back(paid); });
    EXPECT_EQ("Pay with WeChat Pay", TextAt("Box/Title"));
    Shown<engine::host::HostPayView>()->OnPayClick();
    // No frame passes after the first answer, so Showing must already mean this new sheet when it
    // is destroyed below.
    dialogs_->AskPayment(0, [&results](bool paid) { results.push_back(paid); });
    app_->DestroyImmediate(dialogs_->Showing());
    EXPECT_EQ((std::vector<bool>{true, false}), results);

    // Starts out filled, so that finding it empty proves the callback ran and brought no
    // credentials.
    std::optional<SignInCredentials> signIn{SignInCredentials{"x", "y"}};
    dialogs_->AskSignIn(1, [&signIn](std::optional<SignInCredentials> c) { signIn = std::move(c); });
    app_->DestroyImmediate(dialogs_->Showing());
    EXPECT_FALSE(signIn);
}

}  // namespace
}  // namespace bridgetest
