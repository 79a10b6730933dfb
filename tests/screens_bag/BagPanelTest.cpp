// The bag over the real server: items of each kind three to a row, unknown
// rows skipped, the detail sheet and its use button, the choice marker on
// recycled rows, and the time-skip item that restarts the game once.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrderTest.h"
#include "engine/core/data/Resources.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/bag/BagListItem.h"
#include "screens/bag/BagPanel.h"
#include "screens/bag/ItemListPanel.h"
#include "screens/resbar/ResToolPanel.h"

namespace ordertest {
namespace {

constexpr int kHourglass = 40001;
constexpr int kBell = 10001;
// The log line that marks a restart. Counting it tells one restart from two, which the state of
// the game afterwards would not show.
constexpr const char* kRestartLine = "RestartGame RestartGame RestartGame";

// Runs the bag over the order fixture, with a resource folder of its own so that a restart loads a
// tiny main scene. Bag entries are addressed by their place in the sorted list; the helpers turn
// that into a row and a cell.
class BagPanelTest : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        // A failed ASSERT in the base set-up leaves only that function, so without this check the
        // code below would go on with a half-made game.
        if (HasFatalFailure()) return;
        UseSmallMainScene();
    }
    void TearDown() override {
        OrderTest::TearDown();
        std::error_code ec;
        // The linked assets are not harmed: remove_all deletes the links themselves and not what
        // they point to. The error code keeps a failed removal from throwing, and an empty root_
        // means set-up never got as far as the folder.
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

    BagPanel& Open() {
        auto* panel = dynamic_cast<BagPanel*>(UIMgr::OpenPanel("BagPanel", UILevel::Level2));
        EXPECT_TRUE(panel) << "no bag";
        StepSeconds(0.4);
        return *panel;
    }
    // Counts among the rows now on show, unlike CellOf(), which starts from an entry of the bag.
    static MultiDataItem* Row(BagPanel& panel, int shown) {
        return dynamic_cast<MultiDataItem*>(panel.bagListView->ShownCellByIndex(shown));
    }
    // With three to a row, entry 4 is in row 4 / 3 = 1 at place 4 % 3 = 1. Gives null when that
    // row is scrolled out of sight, so callers must check before using the cell.
    static BagListItem* CellOf(BagPanel& panel, int index) {
        MultiDataItem* row = dynamic_cast<MultiDataItem*>(
            panel.bagListView->ShownCellByItemIndex(index / BagPanel::ItemCountPerRow));
        if (!row) return nullptr;
        return dynamic_cast<BagListItem*>(row->items[static_cast<std::size_t>(index % BagPanel::ItemCountPerRow)].Get());
    }
    void TapItem(BagPanel& panel, int index) {
        BagListItem* cell = CellOf(panel, index);
        ASSERT_TRUE(cell) << "no cell for entry " << index;
        TapOn(cell->gameObject());
    }
    bool HasToast(int doc) const {
        for (const std::string& line : Toasts()) {
            if (line == Doc(doc)) return true;
        }
        return false;
    }
    // The old man at work, the Tarrow due back in an hour of game time.
    void Working() {
        // The end and the return are both counted from the one start time read here: work ends
        // after 1800 and the Tarrow is back after 3600. The server is told the same state, since
        // it decides for itself whether an item may be used.
        GameSystemInfo& info = *Game().GameInfo;
        info.OMState = 1;
        info.OMMakeStartTime = Game().GetCurrentTime();
        info.OMMakeOverTime = info.OMMakeStartTime + 1800;
        info.TarrowBackTime = info.OMMakeStartTime + 3600;
        ServerOldMan(1);
    }
    void SkipTime(bool effectEndsFirst);

private:
    // A restart reloads the main scene: here one that holds only a game
    // manager, so that the test sees the restart and not a whole new boot.
    void UseSmallMainScene() {
        // The player's id and the port are part of the name, so that test runs side by side do not
        // share a folder.
        root_ = std::filesystem::temp_directory_path() / ("bag-test-" + std::to_string(uid_) + "-" + std::to_string(port_));
        std::filesystem::create_directories(root_ / "Scenes");
        const std::filesystem::path assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(assets)) {
            // "Scenes" must be a real folder here. Through a link, the Main.json written below
            // would land in the source tree and replace the game's own scene.
            if (entry.path().filename() == "Scenes") continue;
            std::filesystem::create_symlink(entry.path(), root_ / entry.path().filename());
        }
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the resources are pointed at the folder. The child object is there because the
        // manager's LoginTimeline field refers to it by path.
        std::ofstream(root_ / "Scenes" / "Main.json")
            << R"({"objects":[{"name":"GameSystem","components":[{"type":"GameManager",)"
               R"("fields":{"LoginTimeline":{"ref":"GameSystem/LoginTimeline"}}}],"children":[{"name":"LoginTimeline"}]}]})";
        app_->resources().SetRoot(root_);
    }

    std::filesystem::path root_;
};

TEST_F(BagPanelTest, ItemsOfEachKindShowThreeToARowAndUnknownRowsAreSkipped) {
    Grant({{10001, 2}, {20001, 1}, {30001, 3}, {40001, 1}, {50001, 1}});
    std::vector<Attachment> bag = Game().GetAttachmentList(true);
    bag.push_back({99999, 4});  // an item the tables do not know
    // The unknown item is put only into the client's list, which is enough because the panel
    // builds its rows from there.
    Game().UpdateItemList(bag);

    BagPanel& panel = Open();
    ASSERT_EQ(5u, panel.bagList.size());
    // The bag is sorted with the highest id first, the reverse of the order in which the items
    // were granted, so the result cannot come from the granting order.
    const int order[] = {50001, 40001, 30001, 20001, 10001};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(order[i], panel.bagList[static_cast<std::size_t>(i)].itemid);
    // Five entries at three to a row fill one row and two places of a second; the third place is
    // switched off and not left with old content.
    EXPECT_EQ(2, panel.bagListView->itemCount());
    MultiDataItem* second = Row(panel, 1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->items[0]->gameObject()->activeSelf());
    EXPECT_TRUE(second->items[1]->gameObject()->activeSelf());
    EXPECT_FALSE(second->items[2]->gameObject()->activeSelf()) << "past the end of the bag";
    BagListItem* charm = CellOf(panel, 0);
    ASSERT_TRUE(charm);
    EXPECT_EQ(50001, charm->ItemId());
    EXPECT_EQ(Doc(500011), charm->Name->text());
    EXPECT_EQ("1", charm->OwnNum->text());
    EXPECT_EQ(30001, CellOf(panel, 2)->ItemId());
    EXPECT_EQ("3", CellOf(panel, 2)->OwnNum->text());
}

TEST_F(BagPanelTest, AnEmptyBagShowsNoRows) {
    BagPanel& panel = Open();
    EXPECT_TRUE(panel.bagList.empty());
    EXPECT_EQ(0, panel.bagListView->itemCount());
    // No leftover row is shown either: an empty list has to leave the view without cells, not with
    // one blank row.
    EXPECT_EQ(0, panel.bagListView->ShownCellCount());
    EXPECT_FALSE(panel.tipsRoot->gameObject()->activeSelf());
}

TEST_F(BagPanelTest, TheSheetSlidesInForTheChosenItemAndOutAgainForTheNext) {
    Grant({{kBell, 2}, {kHourglass, 1}});
    BagPanel& panel = Open();
    std::vector<int> detailed;
    // Records every call in order, which shows both how often the callback runs and for which
    // item.
    panel.ItemDetailShow = [&detailed](const Attachment& entry) { detailed.push_back(entry.itemid); };

    TapItem(panel, 0);  // the hourglass
    EXPECT_TRUE(panel.chooseImg->activeSelf());
    EXPECT_TRUE(panel.tipsRoot->gameObject()->activeSelf());
    EXPECT_TRUE(detailed.empty()) << "the callback waits for the slide";
    StepSeconds(0.4);
    EXPECT_EQ(0.0f, panel.tipsRoot->anchoredPosition().y);
    EXPECT_EQ(std::vector<int>{kHourglass}, detailed);
    EXPECT_EQ(Doc(400011), panel.itemName->text());
    EXPECT_EQ(Doc(400012), panel.itemDesc->text());
    // The text has a placeholder that begins with a brace. Everything before it is kept and the
    // count put in its place, so the check holds in whatever language the text is loaded.
    EXPECT_EQ(Doc(3).substr(0, Doc(3).find('{')) + "1", panel.ownNum->text());
    EXPECT_TRUE(panel.useBtn->gameObject()->activeSelf()) << "the hourglass can be used";

    TapItem(panel, 1);  // the bell, while the sheet is up
    StepSeconds(0.15);
    // Taken in the middle of the slide: below 0 the sheet is on its way out, and the new item's
    // text must not be expected yet.
    EXPECT_LT(panel.tipsRoot->anchoredPosition().y, 0.0f) << "the sheet slides out first";
    // Long enough for the rest of the way out and the whole way in again.
    StepSeconds(0.7);
    EXPECT_EQ(0.0f, panel.tipsRoot->anchoredPosition().y);
    EXPECT_EQ((std::vector<int>{kHourglass, kBell}), detailed);
    EXPECT_EQ(Doc(100011), panel.itemName->text());
    EXPECT_FALSE(panel.useBtn->gameObject()->activeSelf());

    // A tap beside the items clears the choice: the sheet slides away and the marker goes with it.
    TapOn(panel.EmptyBtn->gameObject());
    StepSeconds(0.4);
    EXPECT_FALSE(panel.tipsRoot->gameObject()->activeSelf());
    EXPECT_FALSE(panel.chooseImg->activeSelf());
}

TEST_F(BagPanelTest, TheMarkerFollowsTheChosenItemAcrossRecycledRows) {
    // All thirty entries are the same item on purpose. A marker that went by the item id would
    // turn up on every row, so only one that follows the entry's place can pass.
    std::vector<Attachment> many(30, Attachment{kBell, 1});
    Game().UpdateItemList(many);
    BagPanel& panel = Open();
    ASSERT_EQ(10, panel.bagListView->itemCount());
    TapItem(panel, 0);
    ASSERT_TRUE(panel.chooseImg->activeSelf());

    // Gives the row that carries the marker by walking up the marker's parents until one of them
    // is a shown row. -1 means the marker is not visible, and -2 sets apart a marker that is
    // visible but hangs somewhere else.
    auto markerRow = [&panel]() -> int {
        if (!panel.chooseImg->activeInHierarchy()) return -1;
        for (engine::ListCell* row : panel.bagListView->ShownCells()) {
            for (engine::Transform* at = panel.chooseImg->transform(); at; at = at->parent()) {
                if (at == row->transform()) return row->itemIndex();
            }
        }
        return -2;  // shown, but under no shown row
    };
    EXPECT_EQ(0, markerRow());
    // Row 9 is the last of the ten, far enough down for the first row's cell to be taken over by
    // other entries.
    panel.bagListView->MoveToItemIndex(9);
    Step(3);
    EXPECT_EQ(-1, markerRow()) << "no other item carries the marker";
    panel.bagListView->MoveToItemIndex(0);
    Step(3);
    EXPECT_EQ(0, markerRow()) << "the marker comes back with its item";
}

TEST_F(BagPanelTest, AnItemIsUsedOnlyWhileTheOldManWorksOrRests) {
    Grant({{kHourglass, 1}});
    BagPanel& panel = Open();
    TapItem(panel, 0);
    StepSeconds(0.4);
    // Working() is not called in this test, so the old man is idle: the tap ends in a toast and
    // the question box is never opened.
    TapOn(panel.useBtn->gameObject());
    EXPECT_TRUE(HasToast(551));
    EXPECT_FALSE(MessageBox::IsShow());
    Settle();
    // Read from the server after everything has settled, so a request sent in spite of the toast
    // would show up as a missing hourglass.
    EXPECT_EQ(1, ServerItems(kHourglass));
}

// Uses an hourglass with two taps on "use" before the box is answered; the
// restart follows the effect or the fade's short wait, whichever ends first.
void BagPanelTest::SkipTime(bool effectEndsFirst) {
    // Two are granted so that a double use can be seen: one must be left at the end, where a
    // second use would leave none.
    Grant({{kHourglass, 2}});
    Working();
    // Called before the use, so that the count read further down covers it from the start.
    Count(GameSystemEvents::SpecialItemUsed);
    BagPanel& panel = Open();
    bool used = false;
    // A Ref and not a plain pointer, because the restart may take the panel away while the handler
    // is still registered; the handler tests it before touching the effect.
    const engine::Ref<BagPanel> bag(&panel);
    // Runs after the bag's own handler, which registered first.
    KEventSystem::RegisterEvent(GameSystemEvents::SpecialItemUsed,
                                OnEvent([&used, bag, effectEndsFirst](int, const engine::Payload&) {
                                    used = true;
                                    // An effect that is off counts as played out.
                                    if (effectEndsFirst && bag) bag->sL->gameObject()->SetActive(false);
                                }));
    TapItem(panel, 0);
    StepSeconds(0.4);
    // The second tap comes in the same frame, before the box covers the button.
    TapOn(panel.useBtn->gameObject());
    // Called directly and not through a tap, so that it arrives before any frame has passed. The
    // panel itself must ignore it.
    panel.OnUseBtnClick();
    Step();
    ASSERT_TRUE(MessageBox::IsShow());
    EXPECT_EQ(Doc(552), MessageBox::MessageBoxInstance()->Current()->mContentTxt);
    ClickOk();
    EXPECT_TRUE(Played("button_24"));
    // Waits for the event and not for a fixed time, since it comes only after the server has
    // answered the use.
    ASSERT_TRUE(Pump([&] { return used; }));
    Settle();
    EXPECT_EQ(1, Count(GameSystemEvents::SpecialItemUsed)) << "one use asked of the server";
    EXPECT_EQ(1, ServerItems(kHourglass)) << "one hourglass spent";
    // Storage is checked from two sides: the items left and the ledger, where a second request
    // would have left a second row.
    EXPECT_EQ(1, LedgerRows("useItem"));
    if (!effectEndsFirst) {
        EXPECT_TRUE(panel.sL->gameObject()->activeSelf()) << "the time-skip effect plays";
    }

    // Both the fade's wait and the effect end within these seconds.
    StepSeconds(4.0);
    Settle();
    // Both endings ask for the restart, so whichever comes second must find it already under way.
    EXPECT_EQ(1u, log_.Count(kRestartLine)) << "the game restarts once";
}

// The effect is left playing, so the fade's wait runs out while it is still on screen.
TEST_F(BagPanelTest, TheTimeSkipItemRestartsTheGameOnceWhenTheFadeEndsFirst) { SkipTime(false); }

// The handler switches the effect off at the moment of use, so the effect's end comes before the
// fade's.
TEST_F(BagPanelTest, TheTimeSkipItemRestartsTheGameOnceWhenTheEffectEndsFirst) { SkipTime(true); }

TEST_F(BagPanelTest, AFailedUseSpendsNothingAndDoesNotRestart) {
    Grant({{kHourglass, 1}});
    Working();
    Count(GameSystemEvents::SpecialItemUsed);
    BagPanel& panel = Open();
    TapItem(panel, 0);
    StepSeconds(0.4);
    // The server's bag is emptied behind the client's back: the use is refused.
    server::GameChange change;
    change.uid = uid_;
    change.reason = "test take";
    // A change of -1 is written straight to storage, so the client still shows one hourglass and
    // offers the button as usual.
    change.items.push_back({kHourglass, -1});
    storage_->CommitGameChange(change);
    TapOn(panel.useBtn->gameObject());
    ClickOk();
    Settle();
    StepSeconds(1.0);
    // A refusal may be reported in a box of its own; it is closed if it is there, so that the
    // checks do not depend on it.
    if (MessageBox::IsShow()) ClickOk();
    EXPECT_EQ(0, Count(GameSystemEvents::SpecialItemUsed));
    // The flag is checked besides the log: a panel left in the restarting state would be a fault
    // even if no restart had followed.
    EXPECT_FALSE(panel.IsRestarting());
    EXPECT_EQ(0u, log_.Count(kRestartLine));
}

TEST_F(BagPanelTest, TheBarsBagButtonOpensTheBagWhichHidesTheBarUntilItCloses) {
    Grant({{kBell, 1}});
    ResToolPanel* bar = UIMgr::OpenPanel<ResToolPanel>(UILevel::TopMenu);
    ASSERT_TRUE(bar);
    Step();
    // The bar reacts to the names of the panels being shown; this one stands for the player being
    // back in the house, where the bar is visible.
    KEventSystem::SendEvent(GameSystemEvents::OnPanelShow, engine::Payload{std::string("MainPanel")});
    ASSERT_TRUE(bar->gameObject()->activeSelf());
    TapOn(bar->bagBtn->gameObject());
    StepSeconds(0.4);
    auto* bag = dynamic_cast<BagPanel*>(UIMgr::GetPanel(std::string(BagPanel::NAME)));
    ASSERT_TRUE(bag) << "the bag opened by name";
    EXPECT_EQ(static_cast<int>(UILevel::Level2), bag->UILayerType()) << "on the second level";
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the bag hides the bar";
    TapOn(bag->closeBtn->gameObject());
    Step(2);
    // Looked up again by name because the bag pointer must not be used any more: closing destroys
    // the panel and does not merely hide it.
    EXPECT_EQ(nullptr, UIMgr::GetPanel(std::string(BagPanel::NAME))) << "closing destroys the bag";
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "the bar is back over the house";
}

TEST_F(BagPanelTest, ThePickerListsNothingFirstAndHandsBackTheChoice) {
    auto data = std::make_shared<ItemListPanelData>();
    // Two items are handed over, but the picker puts a row for "nothing" with id -1 in front,
    // which makes three rows.
    data->itemList = {{50001, 1}, {10001, 2}};
    data->selected = 10001;
    int chosen = 0;
    data->callback = [&chosen](int id) { chosen = id; };
    auto* picker = dynamic_cast<ItemListPanel*>(UIMgr::OpenPanel("ItemListPanel", UILevel::Level2, data));
    ASSERT_TRUE(picker);
    StepSeconds(0.4);
    ASSERT_EQ(3u, picker->Rows().size());
    EXPECT_EQ(-1, picker->Rows()[0].itemid);
    // The selected 10001 is second in the list given and so at index 2, moved down one by the
    // extra row.
    EXPECT_EQ(2, picker->SelectedIndex());
    picker->OnItemClick(0, {});
    picker->OnBackBtnClick();
    // chosen starts at 0, which is neither an item nor the "nothing" row, so -1 proves that the
    // callback ran and brought the row that was clicked.
    EXPECT_EQ(-1, chosen);
}

}  // namespace
}  // namespace ordertest
