// The carving screen drawn in each language: the blank list open over the
// workbench with a blank and a scent picked, and the item list with its
// "nothing" row.
#if WOODCARVER_CARVING_SCREENSHOTS
#include "OrderScreenshot.h"
#include "framework/manager/UIMgr.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"

namespace ordertest {
namespace {

class MakeWoodenScreenshot : public OrderScreenshot {};

TEST_P(MakeWoodenScreenshot, TheWorkbenchWithItsListsAndPrice) {
    Grant({{10001, 2}, {50001, 1}});
    Game().GameInfo->Level = 3;
    Game().openSeason2 = 1;  // the tabs show; the second season is still locked
    auto* panel = dynamic_cast<MakeWoodenPanel*>(UIMgr::OpenPanel("MakeWoodenPanel", UILevel::Level1));
    ASSERT_TRUE(panel);
    StepSeconds(0.5);
    TapOn(panel->perfumeBtn->gameObject());
    StepSeconds(0.3);
    TapOn(panel->woodenList->ShownCellByIndex(1)->gameObject());
    StepSeconds(0.3);
    TapOn(panel->embryoBtn->gameObject());
    StepSeconds(0.6);
    TapOn(panel->woodenList->ShownCellByIndex(0)->gameObject());
    StepSeconds(0.3);
    Save("carving_blanks");
    EXPECT_GT(InkIn(panel->listTitle->gameObject()), 100) << "the list has no title";
    EXPECT_GT(InkIn(panel->requireNum->gameObject()), 40) << "no price";
    EXPECT_GT(InkIn(panel->makeBtn->gameObject()), 100) << "the make button has no caption";
    auto* cell = dynamic_cast<UnLockWoodenItem*>(panel->woodenList->ShownCellByIndex(0));
    ASSERT_TRUE(cell);
    EXPECT_GT(InkIn(cell->itemName->gameObject()), 60) << "the blank has no name";

    TapOn(panel->attachmentBtn->gameObject());
    StepSeconds(0.6);
    Save("carving_items");
    auto* none = dynamic_cast<UnLockWoodenItem*>(panel->woodenList->ShownCellByIndex(0));
    ASSERT_TRUE(none);
    EXPECT_GT(InkIn(none->itemName->gameObject()), 40) << "the nothing row has no name";
    TapOn(none->descBtn->gameObject());
    Step(2);
    Save("carving_description");
    EXPECT_GT(InkIn(panel->itemDesc->gameObject()), 100) << "the description is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Languages, MakeWoodenScreenshot, ::testing::Values(0, 1, 2),
                         OrderScreenshot::LanguageCaseName);

}  // namespace
}  // namespace ordertest
#endif
