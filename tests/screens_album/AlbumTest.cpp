// The album over the real game: empty, partly and fully collected albums in
// both seasons with the second season open or closed by the server, the new
// marks and letters of recycled cells, opening a story, and the story page's
// replay rules at their boundaries.
#include <string>
#include <vector>

#include "ScreensOverServer.h"
#include "core/tables/ConstDataModel.h"
#include "engine/ui/UiChanges.h"
#include "core/tables/models/StoryModel.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/album/AlbumCells.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/album/StudyPanel.h"
#include "screens/common/TipsPanel.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/story/StoryPanel.h"

namespace screenstest {
namespace {

constexpr int kSeason2Unlock = 120;  // the season table's unlock story
// 15 visitors' and 5 main stories in season 1, 9 and 3 in season 2.
constexpr int kVisitorRows1 = 4;
// Nine stories at four to a row fill two rows and leave one story for a third; fifteen fill three
// and leave three for a fourth.
constexpr int kVisitorRows2 = 3;

// A null part counts as not active.
bool Active(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }

class AlbumTest : public ScreensOverServer {
protected:
    // EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function that returns a
    // value. The two frames let the list fill before a test reads its cells.
    StudyPanel& OpenAlbum() {
        StudyPanel* panel = UIMgr::OpenPanel<StudyPanel>(UILevel::Level2);
        EXPECT_TRUE(panel);
        Step(2);
        return *panel;
    }

    // Covers only the cells the list shows at the moment, so call it again after scrolling. Rows
    // that are not a MultiDataItem are passed over by the cast, while empty cells of a story row
    // are included with story id 0.
    static std::vector<CollectItem*> ShownStoryCells(const StudyPanel& panel) {
        std::vector<CollectItem*> cells;
        for (engine::ListCell* row : panel.collectSV->ShownCells()) {
            auto* multi = dynamic_cast<MultiDataItem*>(row);
            if (!multi) continue;
            for (auto& item : multi->items) {
                if (auto* cell = dynamic_cast<CollectItem*>(item.Get())) cells.push_back(cell);
            }
        }
        return cells;
    }

    // Returns null for a story that is in the album but scrolled out of view, so callers check the
    // result before using it.
    static CollectItem* CellOf(const StudyPanel& panel, int storyId) {
        for (CollectItem* cell : ShownStoryCells(panel)) {
            if (cell->collect.id == storyId) return cell;
        }
        return nullptr;
    }

    static std::vector<int> RowMarkers(const StudyPanel& panel) {
        std::vector<int> markers;
        for (const AlbumRow& row : panel.Rows()) markers.push_back(row.marker);
        return markers;
    }

    // Every story of the table, heard once each. That includes the unlock story, so season 2 is
    // listed whenever the server has it open.
    static std::vector<Collect> Everything(std::vector<int> newOnes = {}) {
        std::vector<Collect> all;
        for (const Story& story : StoryModel::Instance().GetAllStory()) {
            const bool isNew = std::find(newOnes.begin(), newOnes.end(), story.id) != newOnes.end();
            all.push_back(Entry(story.id, 1, isNew));
        }
        return all;
    }

    // What a shown cell must look like for its story, whatever it showed before.
    void ExpectCellMatchesItsStory(const CollectItem& cell) {
        const int id = cell.collect.id;
        SCOPED_TRACE("story " + std::to_string(id));
        // Id 0 is an empty cell at the end of a row. Whatever mark or letter the recycled cell
        // showed before must be gone.
        if (id == 0) {
            EXPECT_TRUE(cell.ItemEmpty->activeSelf());
            EXPECT_FALSE(Active(cell.ItemNew.Get()));
            EXPECT_FALSE(Active(cell.ItemEnding1.Get()));
            EXPECT_FALSE(Active(cell.ItemEnding2.Get()));
            return;
        }
        EXPECT_EQ(Game().IsNewCollect(id), Active(cell.ItemNew.Get()));
        const std::vector<VisitorMailDetail> letters = Game().GetVisitorMail();
        // A letter has arrived when the game manager's list holds it. The expected state is worked
        // out from the manager, not from the cell, so a cell left with old content cannot agree
        // with itself.
        auto arrived = [&letters](int letter) {
            return std::any_of(letters.begin(), letters.end(), [letter](const auto& l) { return l.id == letter; });
        };
        if (cell.collect.isMain || !Game().HasCollectedInShow(id)) {
            EXPECT_FALSE(Active(cell.ItemEnding1.Get()));
            EXPECT_FALSE(Active(cell.ItemEnding2.Get()));
            return;
        }
        // For a collected visitor's story the letters differ by alpha, 1 for arrived and 0 for
        // not. Main and uncollected stories have both letter objects switched off instead, which
        // is why they return earlier.
        EXPECT_EQ(arrived(cell.collect.ending1) ? 1.0f : 0.0f, cell.ItemEnding1->alpha());
        EXPECT_EQ(arrived(cell.collect.ending2) ? 1.0f : 0.0f, cell.ItemEnding2->alpha());
    }
};

TEST_F(AlbumTest, AnEmptyAlbumShowsEveryStoryUnknownAndSaysSoWhenOneIsOpened) {
    SetServerSeason2(true);
    SetCollection({});
    StudyPanel& panel = OpenAlbum();
    EXPECT_FALSE(panel.IsMain);
    // One title, four story rows and one notice make six rows: -1, 0, 0, 0, 0, -3.
    std::vector<int> markers(1 + kVisitorRows1 + 1, 0);
    markers.front() = -1;
    markers.back() = -3;
    EXPECT_EQ(markers, RowMarkers(panel)) << "season 1, then the notice that season 2 waits";
    const std::vector<CollectItem*> cells = ShownStoryCells(panel);
    ASSERT_FALSE(cells.empty());
    for (CollectItem* cell : cells) {
        if (cell->collect.id == 0) continue;
        EXPECT_FALSE(cell->itemBtn->interactable()) << cell->collect.id;
        EXPECT_FALSE(Active(cell->ItemIcon.Get()));
        EXPECT_EQ("", cell->ItemName->text());
    }
    EXPECT_FALSE(Active(panel.normalRedPoint.Get()));
    EXPECT_FALSE(Active(panel.mainRedPoint.Get()));

    // Row 0 is the season title, so row 1 holds the first stories. The click is called directly
    // because an unknown story's button takes no taps, and it is given the list index, not the
    // story id.
    const int firstStory = panel.Rows()[1].entries[0];
    panel.OnCollectItemClick(firstStory, {});
    Step();
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "button_20"), played.end());
    ASSERT_TRUE(MessageBox::IsShow());
    ASSERT_TRUE(MessageBox::MessageBoxInstance()->Current());
    EXPECT_EQ(Doc(751), MessageBox::MessageBoxInstance()->Current()->mContentTxt);
    EXPECT_EQ(nullptr, UIMgr::GetPanel<CollectItemPanel>());
}

TEST_F(AlbumTest, APartlyCollectedAlbumInBothSeasonsShowsMarksLettersAndClearsANewMarkWhenOpened) {
    SetServerSeason2(true);
    // Story 120 unlocks season 2 and is not new, while the new marks lie on one visitor of each
    // season. That is why the visitors' tab has a red point and the main tab has none.
    SetCollection({Entry(101, 1, true), Entry(102), Entry(kSeason2Unlock), Entry(1101, 1, true)});
    AddLetter(1011, 30);    // due
    AddLetter(1012, -600);  // still on its way
    StudyPanel& panel = OpenAlbum();
    // 1 + 4 + 1 + 3 + 1 = 10 rows, with the season 2 title at index 5, right after the four rows
    // of season 1.
    EXPECT_EQ(static_cast<std::size_t>(1 + kVisitorRows1 + 1 + kVisitorRows2 + 1), panel.Rows().size());
    EXPECT_EQ(-2, panel.Rows()[static_cast<std::size_t>(1 + kVisitorRows1)].marker);
    EXPECT_EQ(-4, panel.Rows().back().marker);
    EXPECT_TRUE(Active(panel.normalRedPoint.Get()));
    EXPECT_FALSE(Active(panel.mainRedPoint.Get()));

    CollectItem* fox = CellOf(panel, 101);
    ASSERT_TRUE(fox);
    EXPECT_TRUE(fox->itemBtn->interactable());
    EXPECT_TRUE(Active(fox->ItemNew.Get()));
    EXPECT_EQ(1.0f, fox->ItemEnding1->alpha()) << "its first letter arrived";
    EXPECT_EQ(0.0f, fox->ItemEnding2->alpha()) << "the second is not due yet";
    EXPECT_EQ(Doc(20101), fox->ItemName->text());
    for (CollectItem* cell : ShownStoryCells(panel)) ExpectCellMatchesItsStory(*cell);

    TapOn(fox->itemBtn->gameObject());
    Step(2);
    CollectItemPanel* page = UIMgr::GetPanel<CollectItemPanel>();
    ASSERT_TRUE(page);
    EXPECT_EQ(101, page->mData->_Story.id);
    EXPECT_FALSE(Game().IsNewCollect(101)) << "the game manager cleared the mark";
    // The cell is looked up again instead of read through fox, so the check holds even if the
    // redraw gives the story to another cell.
    EXPECT_FALSE(Active(CellOf(panel, 101)->ItemNew.Get())) << "and the album redrew the cell";
    EXPECT_TRUE(Active(panel.normalRedPoint.Get())) << "story 1101 is still new";

    // The page was opened on Level3, above the album's Level2, so it is put away before the tab
    // below is tapped.
    UIMgr::HidePanel<CollectItemPanel>();
    TapOn(panel.tableBtn2->gameObject());
    EXPECT_TRUE(panel.IsMain);
    // Main stories stand one to a row: five for season 1 and three for season 2, each group under
    // its own title.
    EXPECT_EQ((std::vector<int>{-1, 0, 0, 0, 0, 0, -2, 0, 0, 0, -4}), RowMarkers(panel));
    CollectItem* unlock = CellOf(panel, kSeason2Unlock);
    ASSERT_TRUE(unlock);
    EXPECT_TRUE(unlock->itemBtn->interactable());
    EXPECT_FALSE(Active(unlock->ItemEnding1.Get())) << "main stories send no letters";
}

TEST_F(AlbumTest, SeasonTwoClosedByTheServerListsSeasonOneOnlyEvenWhenUnlocked) {
    SetServerSeason2(false);
    // The unlock story and a season 2 story are both collected, so only the server's switch can
    // keep the season out.
    SetCollection({Entry(101), Entry(kSeason2Unlock), Entry(1101)});
    StudyPanel& panel = OpenAlbum();
    std::vector<int> markers(1 + kVisitorRows1, 0);
    markers.front() = -1;
    EXPECT_EQ(markers, RowMarkers(panel)) << "no notice row and no season 2";
    // The list behind the rows must be free of season 2 as well, not just the rows.
    for (const Story& story : panel.CollectList) EXPECT_NE(2, story.seasonType) << story.id;
    TapOn(panel.tableBtn2->gameObject());
    EXPECT_EQ((std::vector<int>{-1, 0, 0, 0, 0, 0}), RowMarkers(panel));
}

TEST_F(AlbumTest, SeasonTwoOpenedByTheServerButNotUnlockedEndsWithTheNotice) {
    SetServerSeason2(true);
    // Story 1101 is collected but the unlock story is not: owning a season 2 story does not open
    // the season.
    SetCollection({Entry(101), Entry(1101)});
    StudyPanel& panel = OpenAlbum();
    EXPECT_EQ(-3, panel.Rows().back().marker);
    for (const AlbumRow& row : panel.Rows()) {
        for (int entry : row.entries) EXPECT_NE(2, panel.CollectList[static_cast<std::size_t>(entry)].seasonType);
    }
}

struct TipsCase {
    std::string name;
    int newStory;
    bool tip;
};

// The parameter comes in through WithParamInterface because AlbumTest is already a GoogleTest
// fixture; TestWithParam would add a second Test base.
class AlbumTipsTest : public AlbumTest, public ::testing::WithParamInterface<TipsCase> {};

TEST_P(AlbumTipsTest, TheTipShowsAfterAMomentWhenANewStoryLiesBeyondTheFirstFourRows) {
    SetServerSeason2(true);
    SetCollection(Everything({GetParam().newStory}));
    StudyPanel& panel = OpenAlbum();
    // Two frames after opening the tip must still be hidden, even in the case that shows it later;
    // 0.4 seconds on, the decision has been made.
    EXPECT_FALSE(Active(panel.TipsImg.Get()));
    StepSeconds(0.4);
    EXPECT_EQ(GetParam().tip, Active(panel.TipsImg.Get()));
}

// The limit is 4 x 4 = 16 visitors' stories, counted without the season break. Season 1 has
// fifteen, so 1101 is the sixteenth and gives no tip, although it stands under the season 2 title;
// 1102 is the seventeenth and does.
INSTANTIATE_TEST_SUITE_P(Positions, AlbumTipsTest,
                         ::testing::Values(TipsCase{"FirstStory", 101, false}, TipsCase{"LastOfTheFourthRow", 1101, false},
                                           TipsCase{"FirstBeyondTheFourthRow", 1102, true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(AlbumTest, RecycledCellsShowTheirNewStorysMarksAndLettersOnly) {
    SetServerSeason2(true);
    std::vector<Collect> half;
    for (const Story& story : StoryModel::Instance().GetAllStory()) {
        // Collected and unknown visitors alternate, and some of the collected are new: 101 is
        // collected without a mark, while 111 divides by 3 and has one. Neighbouring cells
        // therefore differ, and anything left over from an earlier story shows up.
        if (story.id % 2 == 1 || story.isMain) half.push_back(Entry(story.id, 1, story.id % 3 == 0));
    }
    SetCollection(half);
    for (int letter : {1011, 1032, 1051, 1072, 11011, 11052}) AddLetter(letter, 10);
    StudyPanel& panel = OpenAlbum();
    const int rows = static_cast<int>(panel.Rows().size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < rows; ++row) {
            // The first pass scrolls down and the second back up from the last row, so cells are
            // reused in both directions. The step afterwards lets them take their new stories
            // before the check.
            panel.collectSV->MoveToItemIndex(pass == 0 ? row : rows - 1 - row);
            Step();
            for (CollectItem* cell : ShownStoryCells(panel)) ExpectCellMatchesItsStory(*cell);
        }
    }
}

TEST_F(AlbumTest, TheBackButtonHidesTheAlbumAMomentLater) {
    SetCollection({});
    StudyPanel& panel = OpenAlbum();
    TapOn(panel.backBtn->gameObject());
    // Straight after the tap the album is still there; it goes within the next 0.2 seconds.
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    EXPECT_EQ(&panel, UIMgr::GetPanel<StudyPanel>()) << "hidden, not closed";
}

TEST_F(AlbumTest, AnIdleAlbumChangesNothingFromFrameToFrame) {
    SetServerSeason2(true);
    // Story 1102 lies beyond the first four rows, so the tip is up too once the first second has
    // passed. The stamp must stand still with the tip and the new marks on screen.
    SetCollection(Everything({101, 1102}));
    OpenAlbum();
    StepSeconds(1.0);
    const std::uint64_t before = engine::UiChanges::Stamp();
    Step(30);
    EXPECT_EQ(before, engine::UiChanges::Stamp());
}

// ---- the story page ----

class StoryPageTest : public AlbumTest {
protected:
    // The story travels inside the panel's record, so a test can open the page on an altered row.
    // Like OpenAlbum, it returns a reference and lets two frames pass.
    CollectItemPanel& OpenPage(const Story& story) {
        auto data = std::make_shared<CollectItemPanelData>();
        data->_Story = story;
        CollectItemPanel* page = UIMgr::OpenPanel<CollectItemPanel>(UILevel::Level3, data);
        EXPECT_TRUE(page);
        Step(2);
        return *page;
    }
    // Returns a copy, which a test may change without touching the table. The id must exist, as
    // the lookup's result is dereferenced at once.
    static Story Row(int id) { return *StoryModel::Instance().GetStoryById(id); }
};

struct ReplayCase {
    std::string name;
    int heard;
    std::vector<int> letters;
    bool replays;
};

class ReplayRulesTest : public StoryPageTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayRulesTest, AVisitorsStoryReplaysOnceHeardOftenEnoughOrWithEveryLetter) {
    const ReplayCase& c = GetParam();
    const int needed = ConstDataModel::Instance().GetInt(CollectItemPanel::kReplayTimesId);
    // The counts 2 and 3 in the cases lie on either side of this limit, and the expected caption
    // below spells out "/3".
    ASSERT_EQ(3, needed) << "the cases are written for the shipped constant";
    SetCollection({Entry(101, c.heard)});
    for (int letter : c.letters) AddLetter(letter, 5);
    CollectItemPanel& page = OpenPage(Row(101));
    EXPECT_TRUE(Active(page.memoryVisitorBtn.Get()));
    EXPECT_FALSE(Active(page.memoryBtn.Get()));
    // An open replay shows the bare caption at full alpha. A locked one adds the progress, such as
    // "2/3", at half alpha.
    if (c.replays) {
        EXPECT_EQ(Doc(702), page.visitorCollectTimes->text());
        EXPECT_EQ(1.0f, page.visitorCollectTimes->alpha());
    } else {
        EXPECT_EQ(Doc(702) + " " + std::to_string(c.heard) + "/3", page.visitorCollectTimes->text());
        EXPECT_EQ(0.5f, page.visitorCollectTimes->alpha());
    }
    TapOn(page.memoryVisitorBtn->gameObject());
    Step(2);
    // The locked button still takes the tap, but answers with a tip and starts no story.
    if (!c.replays) {
        TipsPanel* tipPanel = UIMgr::GetPanel<TipsPanel>();
        ASSERT_TRUE(tipPanel);
        EXPECT_EQ(Doc(1207), tipPanel->tips->text());
        EXPECT_EQ(nullptr, UIMgr::GetPanel<StoryPanel>());
        return;
    }
    StoryPanel* story = UIMgr::GetPanel<StoryPanel>();
    ASSERT_TRUE(story);
    EXPECT_EQ(StoryPlayMode::Replay, story->PlayMode());
    EXPECT_FALSE(page.gameObject()->activeSelf()) << "the page hides under the story";
    story->OnEndTalkClick();
    Step(3);
    ASSERT_EQ(&page, UIMgr::GetPanel<CollectItemPanel>());
    EXPECT_TRUE(page.gameObject()->activeSelf()) << "the page comes back after the replay";
    EXPECT_EQ(101, page.mData->_Story.id);
}

// Either condition is enough. Two hearings with one letter or none stay locked; three hearings
// open the replay without letters, and a single hearing opens it when both 1011 and 1012 have
// arrived.
INSTANTIATE_TEST_SUITE_P(Boundaries, ReplayRulesTest,
                         ::testing::Values(ReplayCase{"HeardTwiceOneLetter", 2, {1011}, false},
                                           ReplayCase{"HeardTwiceNoLetter", 2, {}, false},
                                           ReplayCase{"HeardThreeTimes", 3, {}, true},
                                           ReplayCase{"HeardOnceBothLetters", 1, {1011, 1012}, true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(StoryPageTest, AStoryWithoutAnEndingTwoHidesThatLetterAndCountsItAsThere) {
    Story story = Row(101);
    // An ending of -1 means there is no such letter. With one hearing, below the limit of three,
    // the replay can only come from the letters, so 1011 alone must complete the set.
    story.ending2 = -1;
    SetCollection({Entry(101, 1)});
    AddLetter(1011, 5);
    CollectItemPanel& page = OpenPage(story);
    EXPECT_TRUE(Active(page.ending1Btn.Get()));
    EXPECT_TRUE(page.ending1Btn->interactable());
    EXPECT_FALSE(Active(page.ending2Btn.Get()));
    EXPECT_TRUE(page.CanReplay());
}

TEST_F(StoryPageTest, AMainStoryReplaysAtOnceAndTheLettersFollowThePageAtEveryShowing) {
    SetCollection({Entry(104, 1), Entry(101, 1)});
    // Heard only once and without letters, a main story still offers its own replay button, and
    // the visitors' button is hidden.
    CollectItemPanel& main = OpenPage(Row(104));
    EXPECT_TRUE(Active(main.memoryBtn.Get()));
    EXPECT_FALSE(Active(main.memoryVisitorBtn.Get()));
    UIMgr::HidePanel<CollectItemPanel>();

    CollectItemPanel& page = OpenPage(Row(101));
    EXPECT_FALSE(page.ending1Btn->interactable());
    UIMgr::HidePanel<CollectItemPanel>();
    AddLetter(1011, 5);
    // No record is passed, so the page keeps its earlier one but must look up the letters again.
    UIMgr::OpenPanel<CollectItemPanel>(UILevel::Level3);
    Step(2);
    EXPECT_EQ(101, page.mData->_Story.id) << "shown again without a record: the same story";
    EXPECT_TRUE(page.ending1Btn->interactable()) << "the letter that arrived since counts";

    TapOn(page.ending1Btn->gameObject());
    Step(2);
    MailDetailPanel* letter = UIMgr::GetPanel<MailDetailPanel>();
    ASSERT_TRUE(letter);
    EXPECT_EQ(1011, letter->mData->visitorMailId);
    EXPECT_FALSE(Active(letter->checkWoodenBtn.Get())) << "no jump back from the album";
}

TEST_F(StoryPageTest, AStoryRowThatIsGoneShowsAMessageInsteadOfAReplay) {
    Story gone = Row(104);
    // The id is changed on the copy, so the page opens with a main story's fields while no table
    // row answers to 9999. The entry with five hearings rules out a missing collection as the
    // cause.
    gone.id = 9999;
    SetCollection({Entry(9999, 5)});
    CollectItemPanel& page = OpenPage(gone);
    TapOn(page.memoryBtn->gameObject());
    Step(2);
    EXPECT_EQ(nullptr, UIMgr::GetPanel<StoryPanel>());
    EXPECT_TRUE(Toasted(Doc(CollectItemPanel::kNoReplayDoc)));
    EXPECT_TRUE(page.gameObject()->activeSelf());
}

}  // namespace
}  // namespace screenstest
