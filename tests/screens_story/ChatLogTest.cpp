// The chat log over a story: its rows (a spacer, each line shown so far with
// its speaker, a spacer), the row cell's text, colour and height, and its
// place in the walk: the story waits while it is shown, its back button
// hides it, and it closes with the story.
#include <algorithm>

#include "StoryTest.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/story/ChatMsgItem.h"

namespace storytest {
namespace {

using ChatMsg = ChatLogPanel::ChatMsg;

class ChatLog : public StoryTest {
protected:
    // Story 101 heard up to its fourth line: narrator, creature, visitor lines behind it.
    void HearThreeLines() {
        // Each tap leaves one line behind, and the last wait stops on the fourth, which is on
        // screen but not yet in the log.
        ASSERT_TRUE(Open(101, StoryPlayMode::Live));
        for (int line = 0; line < 3; ++line) {
            ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
            TapScreen();
        }
        ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    }
    static ChatLogPanel* Log() { return UIMgr::GetPanel<ChatLogPanel>(); }
    // A hidden panel is still found by Log(), so being shown needs the active check too. A null
    // Log() means the panel is closed.
    static bool LogShown() { return Log() && Must(Log()).gameObject()->activeInHierarchy(); }

    // The panels' announcements (the bus outlives the test body: teardown still closes panels).
    std::vector<std::string> trace;
};

TEST_F(ChatLog, ListsTheLinesShownSoFarBetweenTwoSpacers) {
    HearThreeLines();
    TapOn(Must(Player().chatLog).gameObject());
    ASSERT_TRUE(LogShown());
    EXPECT_EQ(Must(Log()).UILayerType(), static_cast<int>(UILevel::Level3));
    const auto& rows = Must(Log()).Rows();
    // Three lines heard and two spacers; the line now on screen is not counted. A spacer is a null
    // entry in the rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(rows.front());
    EXPECT_FALSE(rows.back());
    struct Expect {
        std::string name;
        int type;
        std::string start;
    };
    const std::vector<Expect> expected{{"", ChatMsg::kNarrator, "Rain drums"},
                                       {"Tarrow", ChatMsg::kCreature, "Grandpa!"},
                                       {"Fennel", ChatMsg::kVisitor, "I'm sorry"}};
    // The rows are read one further on than the expected lines, to pass over the leading spacer.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(rows[i + 1]);
        EXPECT_EQ(rows[i + 1]->mName, expected[i].name);
        EXPECT_EQ(rows[i + 1]->mMsgType, expected[i].type);
        EXPECT_TRUE(rows[i + 1]->mContent.starts_with(expected[i].start)) << rows[i + 1]->mContent;
    }
    // Every row is in view; the spacers come from their own template.
    const auto cells = Must(Must(Log()).chatList).ShownCells();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells.front()->templateName(), "BlurMaskItem");
    EXPECT_EQ(cells.back()->templateName(), "BlurMaskItem");
    auto* creature = dynamic_cast<ChatMsgItem*>(cells[2]);
    ASSERT_TRUE(creature);
    // The index counts the spacer, so the second line heard stands at 2.
    EXPECT_EQ(creature->mItemIndex, 2);
    // The speaker's name is written into the content text itself, with " : " behind it. The
    // narrator has an empty name and gets no such prefix.
    EXPECT_TRUE(Must(creature->mContent).text().starts_with("Tarrow : Grandpa!"));
    auto* narrator = dynamic_cast<ChatMsgItem*>(cells[1]);
    ASSERT_TRUE(narrator);
    EXPECT_TRUE(Must(narrator->mContent).text().starts_with("Rain drums")) << "the narrator's line stands alone";
}

TEST_F(ChatLog, TheStoryWaitsWhileTheLogIsShownAndGoesOnWhenItsBackButtonHidesIt) {
    HearThreeLines();
    const int node = Player().CurNode.ID;
    TapOn(Must(Player().chatLog).gameObject());
    ASSERT_TRUE(LogShown());
    TapScreen();
    PressKey(engine::KeyCode::Space);
    // These steps give a tap or key that slipped through to the story the time to move its node.
    Step(20);
    EXPECT_EQ(Player().CurNode.ID, node) << "taps and keys reach the log, not the story";
    TapOn(Must(Must(Log()).backBtn).gameObject());
    EXPECT_FALSE(LogShown());
    EXPECT_TRUE(Log()) << "hidden, not closed";
    EXPECT_FALSE(Player().IsPause);
    TapScreen();
    ASSERT_EQ(RunUntilWaiting(), Waiting::ForTap);
    EXPECT_NE(Player().CurNode.ID, node);
    // Shown again, it lists the line heard since.
    TapOn(Must(Player().chatLog).gameObject());
    ASSERT_TRUE(LogShown());
    // Four lines heard by now and the two spacers: the rows are built anew for each showing.
    EXPECT_EQ(Must(Log()).Rows().size(), 6u);
}

TEST_F(ChatLog, ClosesWithTheStoryBothAnnouncingThemselvesByName) {
    // Builds a handler that records its label and the panel's name, such as "Show:StoryPanel". A
    // payload without a name would leave a "?" in the trace.
    const auto note = [this](const char* what) {
        return OnEvent([this, what](int, const engine::Payload& p) {
            trace.push_back(std::string(what) + ":" + engine::PayloadGetOr<std::string>(p, 0, "?"));
        });
    };
    // Registered before the story opens, so that its own Show is the first entry.
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, note("Show"));
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelHide, note("Hide"));
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelClose, note("Close"));
    HearThreeLines();
    TapOn(Must(Player().chatLog).gameObject());
    TapOn(Must(Must(Log()).backBtn).gameObject());
    ASSERT_TRUE(Log());
    ASSERT_TRUE(PlayThrough(0));
    Step();
    EXPECT_FALSE(Log());
    // The log was hidden by its back button, so at the end it is closed with no second Hide, and
    // it goes before the story panel does.
    EXPECT_EQ(trace, (std::vector<std::string>{"Show:StoryPanel", "Show:ChatLogPanel", "Hide:ChatLogPanel",
                                               "Close:ChatLogPanel", "Close:StoryPanel"}));
}

// When recoloured is false, colour is not read: the label must keep the colour it had before the
// row was filled.
struct RowCase {
    const char* name;
    ChatMsg msg;
    std::string shown;
    bool recoloured;
    engine::Color colour;
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ChatRow : public StoryTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ChatRow, ShowsItsLineAndTakesTheLinesHeight) {
    engine::GameObject* list = engine::GameObject::CreateWith<engine::RectTransform>("List");
    // The width is fixed because it decides where the text wraps, and with that the height of the
    // row.
    static_cast<engine::RectTransform*>(list->transform())->SetSizeDelta({670, 1000});
    engine::GameObject* made =
        engine::Instantiate(app->resources().LoadTemplate("UI/Cells/ChatMsgItem"), list->transform());
    ASSERT_TRUE(made);
    auto* item = made->GetComponent<ChatMsgItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->mItemIndex, -1);
    // Colour is read and stale text put in before the row is filled, as in a reused cell: the text
    // must be cleared, and the colour changes only for known types.
    const engine::Color before = Must(item->mName).color();
    Must(item->mName).SetText("left over");
    item->SetItemData(std::any(GetParam().msg), 4, -1);

    EXPECT_EQ(item->mItemIndex, 4);
    EXPECT_EQ(Must(item->mContent).text(), GetParam().shown);
    EXPECT_EQ(Must(item->mName).text(), "");
    EXPECT_TRUE(Must(item->mName).color() == (GetParam().recoloured ? GetParam().colour : before));
    const engine::Rect content = item->mContent->rectTransform()->rect();
    EXPECT_FLOAT_EQ(content.height, item->mContent->preferredHeight());
    const engine::Rect bg = item->mItemBg->rectTransform()->rect();
    EXPECT_FLOAT_EQ(bg.width, content.width);
    EXPECT_FLOAT_EQ(bg.height, content.height);
    // The row is its text plus 15, but at least 55: a text 30 high gives 55, one 60 high gives 75.
    EXPECT_FLOAT_EQ(item->rectTransform()->rect().height, std::max(content.height + 15.0f, 55.0f));
    // Among the cases only the long line passes 100 characters, so only that one has to outgrow
    // the minimum height.
    if (GetParam().msg.mContent.size() > 100) {
        EXPECT_GT(item->rectTransform()->rect().height, 55.0f) << "a wrapped line makes a taller row";
    }
}

// Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2.
constexpr float Byte(int value) { return static_cast<float>(value) / 255.0f; }
const std::string kLong =  // wraps in a row 670 wide
    "The kettle hums, the stove crackles, and the rain keeps drumming on the old roof of the workshop all night long.";

// Type 7 lies outside the three known types: it keeps the colour but still gets its name prefix.
// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChatRow,
    ::testing::Values(
        RowCase{"Creature", {"Tarrow", 0, "Hello!"}, "Tarrow : Hello!", true, {Byte(255), Byte(251), Byte(218), 1}},
        RowCase{"Visitor", {"Fennel", 1, "Thank you."}, "Fennel : Thank you.", true, {Byte(172), Byte(223), Byte(231), 1}},
        RowCase{"Narrator", {"", 2, "Rain falls."}, "Rain falls.", true, {Byte(243), Byte(243), Byte(243), 1}},
        RowCase{"OtherTypeKeepsTheColour", {"Who", 7, "?"}, "Who : ?", false, {}},
        RowCase{"LongLineGrowsTheRow", {"", 2, kLong}, kLong, true, {Byte(243), Byte(243), Byte(243), 1}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace storytest
