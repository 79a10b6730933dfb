// Every refusal code of the sign-in answer as the boot screen handles it:
// its message (or none), the buttons back or not, and the stored sign-in
// left as it was.
#include <string>
#include <vector>

#include "BootTest.h"
#include "engine/io/PreferenceStore.h"

namespace boottest {
namespace {

// One row per code. buttonsBack covers both the panel being visible and the login button being
// clickable again.
struct RefusalCase {
    int errcode;
    int doc;             // the message's text id; 0: no message
    bool buttonsBack;
};

class SignInRefusalTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
    }
};

TEST_F(SignInRefusalTest, EachCodeShowsItsMessageAndOnlyListedCodesBringTheButtonsBack) {
    const std::vector<RefusalCase> cases{
        {1, 86, true},     {4, 76, true},     {5, 74, true},     {6, 75, true},      {7, 87, true},
        {13, 0, true},     {1401, 1505, true}, {1402, 1506, true}, {1403, 1507, true}, {3, 0, false},
        {999, 0, false},
    };
    ASSERT_TRUE(BootToButtons());
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE("errcode " + std::to_string(c.errcode));
        // Starts each case from the opposite state, panel hidden and button disabled, so buttons
        // that are back can only come from the callback.
        Boot_().SetLoginPanelState(false);
        Boot_().LoginButton->SetInteractable(false);
        // The answer is handed straight to the callback, so the server takes no part and any code
        // can be tried.
        Boot_().OnLoginCallBack(R"({"errcode":)" + std::to_string(c.errcode) + R"(,"logintype":2,"openid":""})");
        EXPECT_EQ(c.doc != 0 ? Doc(c.doc) : std::string(), BootMessage());
        EXPECT_EQ(c.buttonsBack, ButtonsShown());
        EXPECT_EQ(c.buttonsBack, Boot_().LoginButton->interactable());
        EXPECT_EQ(0, Boot_().LoginState) << "a refusal never counts as signed in";
        // The default of -1 comes back only while no loginType is stored, or if -1 itself were.
        EXPECT_EQ(-1, engine::PreferenceStore::Default().GetInt("loginType", -1)) << "nothing stored";
        // Closes the box before the next case. Otherwise the text of code 7 would still show when
        // code 13 expects none.
        if (!BootMessage().empty()) Tap(Boot_().messagebox->OKBtn);
    }
}

TEST_F(SignInRefusalTest, ALockedAccountIsToldWhenItUnlocks) {
    ASSERT_TRUE(BootToButtons());
    Boot_().OnLoginCallBack(R"({"errcode":12,"logintype":2,"openid":"","unlock_time":"2027-01-02 08:00"})");
    // The expected text is built from the table entry by putting the time over the three
    // characters of {0}, so the test does not depend on the wording.
    std::string expected = Doc(79);
    const std::size_t at = expected.find("{0}");
    ASSERT_NE(std::string::npos, at) << "the text has a place for the time";
    expected.replace(at, 3, "2027-01-02 08:00");
    EXPECT_EQ(expected, BootMessage());
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(SignInRefusalTest, AnAnswerWithoutACodeBringsTheButtonsBackWithoutAMessage) {
    ASSERT_TRUE(BootToButtons());
    // The first is valid JSON that lacks errcode, the other two are not JSON; all are handled
    // alike.
    for (const char* answer : {R"({"logintype":2})", "not json", "retry"}) {
        SCOPED_TRACE(answer);
        Boot_().SetLoginPanelState(false);
        Boot_().OnLoginCallBack(answer);
        EXPECT_TRUE(ButtonsShown());
        EXPECT_TRUE(BootMessage().empty());
    }
    // Hidden again, since the last case in the loop brought the buttons back.
    Boot_().SetLoginPanelState(false);
    Boot_().OnLoginCallBack("");
    EXPECT_FALSE(ButtonsShown()) << "an empty answer waits for the overlay's time-out";
}

}  // namespace
}  // namespace boottest
