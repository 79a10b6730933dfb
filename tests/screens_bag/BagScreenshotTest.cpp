// The bag drawn in each language: a row and a half of items with the
// hourglass chosen and its sheet up.
#if WOODCARVER_BAG_SCREENSHOTS
#include "OrderScreenshot.h"
#include "framework/manager/UIMgr.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/bag/BagListItem.h"
#include "screens/bag/BagPanel.h"

namespace ordertest {
namespace {

// Opens the bag with five granted items, taps the hourglass and saves a picture of its sheet, once
// for each language value 0, 1 and 2. The fixture starts the renderer and sets the language; the
// test then checks that the names, the description and the button caption left enough ink in their
// boxes.
class BagScreenshot : public OrderScreenshot {};

TEST_P(BagScreenshot, TheBagWithTheHourglassChosen) {
    Grant({{10001, 2}, {20001, 1}, {30001, 3}, {40001, 1}, {50001, 1}});
    auto* panel = dynamic_cast<BagPanel*>(UIMgr::OpenPanel("BagPanel", UILevel::Level2));
    ASSERT_TRUE(panel);
    StepSeconds(0.5);
    auto* row = dynamic_cast<MultiDataItem*>(panel->bagListView->ShownCellByIndex(0));
    ASSERT_TRUE(row);
    // The list's cells are rows, and each item sits inside a row. Id 40001 is expected second,
    // after 50001.
    auto* hourglass = dynamic_cast<BagListItem*>(row->items[1].Get());
    ASSERT_TRUE(hourglass);
    ASSERT_EQ(40001, hourglass->ItemId());
    TapOn(hourglass->gameObject());
    StepSeconds(0.5);
    Save("bag_detail");
    EXPECT_GT(InkIn(hourglass->Name->gameObject()), 40) << "the cell has no name";
    EXPECT_GT(InkIn(panel->itemName->gameObject()), 80) << "the sheet has no name";
    EXPECT_GT(InkIn(panel->itemDesc->gameObject()), 100) << "the sheet has no description";
    EXPECT_GT(InkIn(panel->useBtn->gameObject()), 60) << "the use button has no caption";
}

INSTANTIATE_TEST_SUITE_P(Languages, BagScreenshot, ::testing::Values(0, 1, 2), OrderScreenshot::LanguageCaseName);

}  // namespace
}  // namespace ordertest
#endif
