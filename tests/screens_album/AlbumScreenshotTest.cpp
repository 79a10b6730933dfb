// The album's tabs and a story's page, drawn in each language.
#include "ScreenshotFixture.h"

#if WOODCARVER_SCREENS_SCREENSHOTS
#include "core/tables/models/StoryModel.h"
#include "framework/manager/UIMgr.h"
#include "screens/album/AlbumCells.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/album/StudyPanel.h"

namespace screenstest {
namespace {

class AlbumShots : public ScreensScreenshot {
protected:
    // The collection leaves gaps, so collected and unknown stories are drawn side by side. Story
    // 120 is the one that unlocks season 2, which together with the server's switch brings in the
    // second section.
    void FillAlbum() {
        SetServerSeason2(true);
        SetCollection({Entry(101, 2, true), Entry(102, 3), Entry(103), Entry(104, 1, true), Entry(107), Entry(111),
                       Entry(120), Entry(1101, 1, true), Entry(1103)});
        // All four letters fell due thirty seconds ago, so they count as arrived when the album
        // opens.
        AddLetter(1011, 30);
        AddLetter(1022, 30);
        AddLetter(1031, 30);
        AddLetter(1032, 30);
    }
};

TEST_P(AlbumShots, TheVisitorsTabAndTheMainTab) {
    FillAlbum();
    StudyPanel* album = UIMgr::OpenPanel<StudyPanel>(UILevel::Level2);
    ASSERT_TRUE(album);
    StepSeconds(1.0);
    Save("album_visitors");
    EXPECT_GT(InkIn(album->tableBtn1->gameObject()), 60) << "the tab has no caption";
    // Row 0 is the season title and rows 1 to 4 hold the fifteen visitors of season 1, so index 4
    // is the last row before season 2.
    album->collectSV->MoveToItemIndex(4);
    Step(2);
    Save("album_visitors_season2");
    TapOn(album->tableBtn2->gameObject());
    StepSeconds(0.5);
    Save("album_main");
    EXPECT_GT(InkIn(album->tableBtn2->gameObject()), 60);
}

TEST_P(AlbumShots, AStorysPage) {
    FillAlbum();
    auto data = std::make_shared<CollectItemPanelData>();
    data->_Story = *StoryModel::Instance().GetStoryById(101);
    CollectItemPanel* page = UIMgr::OpenPanel<CollectItemPanel>(UILevel::Level3, data);
    ASSERT_TRUE(page);
    StepSeconds(1.0);
    Save("album_page");
    EXPECT_GT(InkIn(page->itemName->gameObject()), 100) << "the story's name is not drawn";
    EXPECT_GT(InkIn(page->visitorCollectTimes->gameObject()), 60) << "the count is not drawn";
}

// The values are language numbers: the fixture's SetUp passes each to SetLanguage, so both tests
// run three times.
INSTANTIATE_TEST_SUITE_P(Languages, AlbumShots, ::testing::Values(0, 1, 2), LanguageCaseName);

}  // namespace
}  // namespace screenstest
#endif
