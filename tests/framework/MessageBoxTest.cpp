/*
 * Drives the message box through its static request calls and its real buttons, recording each
 * answer in a list. One request is on screen while the others wait; pressing a button runs the
 * callback and brings up the newest waiting request, or closes the box when none is left. The
 * tests cover that order, duplicates, requests made from inside callbacks, a restart from a
 * callback, and the view and texts each request form leads to. The instance pointer is cleared
 * during the last press, whereas IsShow is checked after a further frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PanelTestBase.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageBoxNormal.h"

namespace frameworktest {
namespace {

class MessageBoxTest : public PanelTest {
protected:
    // Loads from the project's assets folder instead of the test fixtures.
    MessageBoxTest() : PanelTest(AssetRoot()) {}

    void SetUp() override {
        PanelTest::SetUp();
        // Each text id becomes a readable string, so an expected doc1 or doc71 shows which id the
        // box looked up.
        FrameworkHooks::SetTextById([](int id) { return "doc" + std::to_string(id); });
    }

    static MessageBox* Box() { return MessageBox::MessageBoxInstance(); }
    // Gives an empty string both when there is no box and when the box has no current request.
    static std::string Shown() {
        const MessageBox* box = Box();
        return box && box->Current() ? box->Current()->mContentTxt : "";
    }
    static Lines WaitingTexts() {
        Lines texts;
        if (Box()) {
            for (const auto& info : Box()->Waiting()) texts.push_back(info.mContentTxt);
        }
        return texts;
    }
    static MessageBoxNormal* View(int tab) { return dynamic_cast<MessageBoxNormal*>(Box()->tableGroup->ViewAt(tab)); }
    // Presses the button of the view on screen, the way a tap would.
    static void Press(bool ok) {
        // The active view is looked up at each press, because the next request may use the other
        // tab. The cast in View gives null for a view of another type, and the assertion then
        // stops before the press.
        const int tab = Box()->tableGroup->ActiveIndex();
        MessageBoxNormal* view = View(tab);
        ASSERT_NE(view, nullptr);
        (ok ? view->OKBtn : view->CancelBtn)->Press();
    }

    std::vector<std::string> answers;
    // Copies the name into the callback and writes to the fixture's list, so the order of answers
    // can be compared across several boxes.
    MsgBoxCallback Note(const std::string& who) {
        return [this, who](MsgBoxBtnType button) {
            answers.push_back(who + (button == MsgBoxBtnType::OK ? ":OK" : ":Cancel"));
        };
    }
};

TEST_F(MessageBoxTest, RequestsQueueAndTheNewestWaitingOneComesNext) {
    MessageBox::Show("first", Note("first"));
    MessageBox::Show("second", Note("second"));
    MessageBox::Show("third", Note("third"));
    EXPECT_TRUE(MessageBox::IsShow());
    EXPECT_EQ(Shown(), "first");
    EXPECT_EQ(WaitingTexts(), (Lines{"second", "third"}));
    // Waiting requests are taken from the back: with second and third queued, third is shown next
    // and second last.
    Press(true);
    EXPECT_EQ(Shown(), "third");
    Press(true);
    EXPECT_EQ(Shown(), "second");
    Press(true);
    EXPECT_EQ(answers, (Lines{"first:OK", "third:OK", "second:OK"}));
    EXPECT_EQ(Box(), nullptr);
    Step();
    EXPECT_FALSE(MessageBox::IsShow());
    EXPECT_EQ(UIMgr::GetPanel<MessageBox>(), nullptr);
}

TEST_F(MessageBoxTest, ADuplicateOfTheBoxOnScreenIsDroppedUntilItIsAnswered) {
    engine::LogCapture log;
    MessageBox::Show("same", Note("one"));
    MessageBox::Show("same");
    EXPECT_TRUE(log.Contains("相同的 msg"));
    EXPECT_TRUE(WaitingTexts().empty());

    // This callback runs in the same press as the first one. By then the box on screen counts as
    // answered, so its request for the same text is accepted and becomes the next box, which the
    // second press answers.
    MessageBox::Show("same", [this](MsgBoxBtnType) { MessageBox::Show("same", Note("again")); });
    Press(true);
    EXPECT_EQ(Shown(), "same");
    Press(true);
    EXPECT_EQ(answers, (Lines{"one:OK", "again:OK"}));
}

TEST_F(MessageBoxTest, ACancelCallbackAskingForTheSameBoxIsDropped) {
    MessageBox::ShowWithCancel("retry?", [this](MsgBoxBtnType button) {
        answers.push_back(button == MsgBoxBtnType::OK ? "OK" : "Cancel");
        MessageBox::ShowWithCancel("retry?", Note("asked again"));
    });
    // Unlike the OK case above, a request for the same box made during Cancel is dropped together
    // with its callback. The answers hold just Cancel and the box closes, so a retry prompt cannot
    // bring itself back when it is refused.
    Press(false);
    EXPECT_EQ(answers, (Lines{"Cancel"}));
    EXPECT_EQ(Box(), nullptr);
    Step();
    EXPECT_FALSE(MessageBox::IsShow());
}

TEST_F(MessageBoxTest, DroppedDuplicatesKeepTheirCallbacksWork) {
    MessageBox::Show("busy", Note("busy"));
    MessageBox::ShowWithCancel("save failed", Note("save 1"));
    MessageBox::ShowWithCancel("save failed", Note("save 2"));
    EXPECT_EQ(WaitingTexts(), (Lines{"save failed"}));
    Press(true);
    EXPECT_EQ(Shown(), "save failed");
    // The second request was merged while the first waited; this third one arrives with the box
    // already on screen. One press must then answer all three in the order they were made.
    MessageBox::ShowWithCancel("save failed", Note("save 3"));
    Press(true);
    EXPECT_EQ(answers, (Lines{"busy:OK", "save 1:OK", "save 2:OK", "save 3:OK"}));
}

TEST_F(MessageBoxTest, ARequestInTheFrameTheBoxClosedOpensANewBox) {
    MessageBox::Show("last", Note("last"));
    // Kept to compare addresses and not to be used as an object, since the box is closed by the
    // next press.
    MessageBox* closing = Box();
    Press(true);
    MessageBox::Show("late", Note("late"));
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(Box(), closing);
    EXPECT_EQ(Shown(), "late");
    // The old box finishes closing in this frame and must not take the new one with it, neither
    // its panel nor the instance pointer.
    Step();
    EXPECT_TRUE(MessageBox::IsShow());
    EXPECT_EQ(Shown(), "late");
    Press(true);
    EXPECT_EQ(answers, (Lines{"last:OK", "late:OK"}));
}

TEST_F(MessageBoxTest, AButtonCallbackThatRestartsTheGameLeavesTheBoxAlone) {
    MessageBox::Show("waiting", Note("waiting"));
    MessageBox::Show("network error", [this](MsgBoxBtnType) {
        answers.push_back("restart");
        AskRestart();
    });
    // Both presses happen inside one Update. The first answers the box on screen and the second
    // runs the callback that asks for the restart. The teardown waits for the frame's safe point,
    // so the manager still exists here and is gone once the frame has ended.
    RunInFrame([this] {
        Press(true);
        Press(true);
        // The box finished its own close on a whole game.
        EXPECT_EQ(Box(), nullptr);
        EXPECT_NE(KUIManager::Existing(), nullptr);
    });
    EXPECT_EQ(answers, (Lines{"waiting:OK", "restart"}));
    EXPECT_EQ(KUIManager::Existing(), nullptr);
    // The restart left the hook that reports shutting down answering true. Reset clears it along
    // with the text hook, which therefore has to be installed again before the next box.
    FrameworkHooks::Reset();
    FrameworkHooks::SetTextById([](int id) { return "doc" + std::to_string(id); });
    MessageBox::Show("after restart", Note("after"));
    EXPECT_EQ(Shown(), "after restart");
    Press(true);
    EXPECT_EQ(answers.back(), "after:OK");
}

// One request form and what the box must show for it. The title is compared with the request even
// where the view does not display it; titleShown tells whether it is visible.
struct StyleCase {
    const char* name;
    std::function<void()> request;
    int tab;
    const char* title;
    const char* content;
    const char* ok;
    const char* cancel;  // null: the Cancel button is hidden
    bool titleShown;
};

class MessageBoxStyles : public MessageBoxTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(MessageBoxStyles, FillTheRightView) {
    GetParam().request();
    const StyleCase& c = GetParam();
    ASSERT_TRUE(MessageBox::IsShow());
    EXPECT_EQ(Box()->tableGroup->ActiveIndex(), c.tab);
    MessageBoxNormal* view = View(c.tab);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    // There are two views, at tabs 0 and 1, so 1 - tab is the other one, which must be switched
    // off.
    EXPECT_FALSE(View(1 - c.tab)->gameObject()->activeSelf());
    EXPECT_EQ(Box()->Current()->mTitleTxt, c.title);
    EXPECT_EQ(view->Content->text(), c.content);
    EXPECT_EQ(view->OKText->text(), c.ok);
    EXPECT_EQ(view->CancelBtn->gameObject()->activeSelf(), c.cancel != nullptr);
    if (c.cancel) {
        EXPECT_EQ(view->CancelText->text(), c.cancel);
    }
    // A view may have no title text at all, and then the visibility check is skipped.
    if (view->Title) {
        EXPECT_EQ(view->Title->gameObject()->activeSelf(), c.titleShown);
        if (c.titleShown) {
            EXPECT_EQ(view->Title->text(), c.title);
        }
    }
}

// Forms that leave texts out show the defaults: the title 提示, doc1 on the OK button and doc2 on
// Cancel. Forms that take ids send them through the text hook, so 71 becomes doc71. Style value 6
// is expected to give the titled view with both buttons.
INSTANTIATE_TEST_SUITE_P(
    Forms, MessageBoxStyles,
    ::testing::Values(
        StyleCase{"Text", [] { MessageBox::Show("hello"); }, 0, "提示", "hello", "doc1", nullptr, false},
        StyleCase{"DocId", [] { MessageBox::Show(71); }, 0, "提示", "doc71", "doc1", nullptr, false},
        StyleCase{"TitleAndText", [] { MessageBox::Show("Title", "body"); }, 0, "Title", "body", "doc1", nullptr,
                  false},
        StyleCase{"OwnOkText", [] { MessageBox::Show("T", "body", "Go"); }, 0, "T", "body", "Go", nullptr, false},
        StyleCase{"WithCancel", [] { MessageBox::ShowWithCancel("T", "sure?", "Yes", "No"); }, 0, "T", "sure?",
                  "Yes", "No", false},
        StyleCase{"WithCancelText", [] { MessageBox::ShowWithCancel("sure?"); }, 0, "提示", "sure?", "doc1", "doc2",
                  false},
        StyleCase{"WithCancelDoc", [] { MessageBox::ShowWithCancel(9); }, 0, "提示", "doc9", "doc1", "doc2", false},
        StyleCase{"WithCancelParent", [] { MessageBox::ShowWithCancel(nullptr, "T", "c", "Y", "N"); }, 0, "T", "c",
                  "Y", "N", false},
        StyleCase{"TitledOneButton",
                  [] { MessageBox::ShowWithTitle(5, 6, MessageBoxStyle::TitleAndContent); }, 1, "doc5", "doc6",
                  "doc1", nullptr, true},
        StyleCase{"TitledTwoButtons",
                  [] { MessageBox::ShowWithTitle(5, 6, static_cast<MessageBoxStyle>(6)); }, 1, "doc5", "doc6",
                  "doc1", "doc2", true},
        StyleCase{"TitledWithoutTitle",
                  [] {
                      // Filled in by hand, with no title set: the request keeps an empty title
                      // instead of the default, and the titled view then hides its title text.
                      MessageBox::MsgBoxInfo request;
                      request.mStyle = MessageBoxStyle::TitleAndContent;
                      request.mContentTxt = "plain";
                      request.mOKTxt = "ok";
                      MessageBox::Show(std::move(request));
                  },
                  1, "", "plain", "ok", nullptr, false}),
    [](const ::testing::TestParamInfo<StyleCase>& style) { return std::string(style.param.name); });

TEST_F(MessageBoxTest, AnInputRequestShowsTheBoxWithoutRefillingIt) {
    MessageBox::ShowWithCancel("T", "first", "Yes", "No", Note("first"));
    MessageBoxNormal* view = View(0);
    std::string typed = "none";
    MessageBox::ShowInputFiled("Name", "who?", [&](MsgBoxBtnType, const std::string& text) { typed = text; });
    Press(true);
    EXPECT_EQ(Shown(), "who?");
    EXPECT_EQ(Box()->tableGroup->ActiveIndex(), 0);
    // The input request is current, yet the view keeps the text and tab of the box before it: its
    // content goes to the request and not into the view.
    EXPECT_EQ(view->Content->text(), "first");
    Box()->InputField->SetText("Ada");
    // Calls the box's own OK handler, which must pass the field's text on to the input callback.
    Box()->OnOKBtnClick();
    EXPECT_EQ(typed, "Ada");
}

TEST_F(MessageBoxTest, TheBoxFadesInAndStandsOverTheOtherTopPanels) {
    MessageBox::Show("on top");
    // Read before a frame is stepped, so the alpha is still at its start value; twelve frames
    // later the fade must be complete.
    EXPECT_FLOAT_EQ(Box()->canvasGroup()->alpha(), UIPanel::kFadeStartAlpha);
    EXPECT_EQ(ParentName(Box()), "TopLayer");
    EXPECT_EQ(manager()->GetLevelCount(UILevel::AlwayTop), 1);
    Step(12);
    EXPECT_FLOAT_EQ(Box()->canvasGroup()->alpha(), 1.0f);
    EXPECT_EQ(TakeTrace(), (Lines{"Show:MessageBox"}));
}

}  // namespace
}  // namespace frameworktest
