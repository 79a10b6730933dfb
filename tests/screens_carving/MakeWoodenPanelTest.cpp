// The carving screen over the real server: picking a blank, a scent and an
// item, the price against the wood, the order paid once and refused, the
// charm's confirmation, the seasons, and the success sequence that closes
// the panel even when the fade or the panel is gone.
#include <string>
#include <vector>

#include "OrderTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/math/Color.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"

namespace ordertest {
namespace {

// Drives the carving panel by taps, key presses, events and simulated seconds, then checks the
// panel's choices, the client's wood and what the server stored. The tests share the fixture's
// helpers: Open shows the panel, OpenList brings up a slot's list, and TapCell picks from it. That
// order matters, because the three slots share one list and a row exists only once the list is
// filled. Orders travel to the server and back, so their tests wait with Pump or Settle before
// they read totals.
constexpr int kCharm = 50001;
constexpr int kHourglass = 40001;
constexpr int kBell = 10001;

class MakeWoodenPanelTest : public OrderTest {
protected:
    // UIMgr holds the panel and this hands out a reference to it. Once the panel has closed the
    // tests stop using that reference and ask Shown() instead, which gives null when no carving
    // panel is up.
    MakeWoodenPanel& Open() {
        auto* panel = dynamic_cast<MakeWoodenPanel*>(UIMgr::OpenPanel("MakeWoodenPanel", UILevel::Level1));
        EXPECT_TRUE(panel) << "no carving screen";
        StepSeconds(0.4);
        return *panel;
    }
    static MakeWoodenPanel* Shown() {
        return dynamic_cast<MakeWoodenPanel*>(UIMgr::GetPanel(std::string(MakeWoodenPanel::NAME)));
    }
    void CloseIt() {
        UIMgr::ClosePanel(std::string(MakeWoodenPanel::NAME));
        Step(2);
    }
    // Opens a slot's list and lets it slide in.
    void OpenList(engine::Button* slot) {
        // The slide runs on simulated time. Without the wait, TapCell could aim at a row that is
        // still moving.
        TapOn(slot->gameObject());
        StepSeconds(0.3);
    }
    // The number is a row's place among the shown cells, not an item id. The result is null when
    // no UnLockWoodenItem stands there, so callers check it before use.
    static UnLockWoodenItem* Cell(MakeWoodenPanel& panel, int shown) {
        return dynamic_cast<UnLockWoodenItem*>(panel.woodenList->ShownCellByIndex(shown));
    }
    // A failed ASSERT leaves this helper but not the test that called it. The wait after the tap
    // covers the icon's flight to its slot.
    void TapCell(MakeWoodenPanel& panel, int shown) {
        UnLockWoodenItem* cell = Cell(panel, shown);
        ASSERT_TRUE(cell) << "no shown cell " << shown;
        TapOn(cell->gameObject());
        StepSeconds(0.3);
    }
    // At level 1 row 0 gives blank 101 and the first scent, which together cost 20 wood. The
    // second OpenList switches the list that is already open from blanks to scents.
    void PickBlankAndScent(MakeWoodenPanel& panel) {
        OpenList(panel.embryoBtn.Get());
        TapCell(panel, 0);
        OpenList(panel.perfumeBtn.Get());
        TapCell(panel, 0);
    }
    static bool Near(engine::Color colour, int r, int g, int b) {
        // Engine channels run from 0 to 1, so they are scaled to 0..255 first. For an expected 41,
        // a value that scales to 40.5 passes and one that scales to 42 does not. Alpha is not
        // compared.
        auto close = [](float value, int expected) { return std::abs(value * 255.0f - static_cast<float>(expected)) < 1.0f; };
        return close(colour.r, r) && close(colour.g, g) && close(colour.b, b);
    }
    // Looks through the whole list from Toasts() for the exact text of the document entry, so
    // other toasts beside it do no harm.
    bool HasToast(int doc) const {
        for (const std::string& line : Toasts()) {
            if (line == Doc(doc)) return true;
        }
        return false;
    }
    void CollectAllOfSeason(int season) {
        GameManager& game = Game();
        // The detail may not exist yet, so it is created before stories are added. Stories are
        // appended without a check for duplicates, so call this once per season.
        if (!game._CollectDetail) game._CollectDetail = CollectDetail{};
        for (const Story& story : StoryModel::Instance().GetAllStory()) {
            if (story.seasonType == season) game._CollectDetail->collectList.push_back(Collect{story.id, 2, false, false});
        }
    }
};

TEST_F(MakeWoodenPanelTest, AnOrderIsPaidOnceAndThePanelClosesIntoTheHouse) {
    // Count is called here with its result dropped, before the panel opens, so that the later
    // totals cover the whole run.
    Count(GameSystemEvents::MakeWooden);
    Count(GameSystemEvents::SendMakeEventSuccess);
    Count(GameSystemEvents::OldManStateRefresh);
    Count(GameSystemEvents::ChooseListShowOver);
    MakeWoodenPanel& panel = Open();
    EXPECT_TRUE(GameManager::ClickEventMask) << "scene taps are off while the screen is up";
    EXPECT_TRUE(Played("button_14"));
    EXPECT_EQ("0", panel.requireNum->text());
    EXPECT_FALSE(panel.listRect->gameObject()->activeSelf());

    OpenList(panel.embryoBtn.Get());
    EXPECT_EQ(1, Count(GameSystemEvents::ChooseListShowOver));
    EXPECT_EQ(MakeWoodenPanel::kModeBlanks, panel.SelectAttachment);
    EXPECT_EQ(Doc(606), panel.listTitle->text());
    ASSERT_EQ(1, panel.woodenList->itemCount()) << "level 1 offers one blank";
    // Zero is the list's resting place once it has slid in, which is why OpenList waits first.
    EXPECT_EQ(0.0f, panel.listRect->anchoredPosition().y);
    TapCell(panel, 0);
    // The index is the row in the list, while wood is the record picked from it. With nothing
    // picked the index is -1.
    EXPECT_EQ(0, panel.WoodSelectIdx());
    ASSERT_TRUE(panel.wood);
    EXPECT_EQ(101, panel.wood->id);
    EXPECT_TRUE(Played("Alt_08"));
    EXPECT_TRUE(panel.embryoIcon->gameObject()->activeSelf()) << "the icon arrived in its slot";
    EXPECT_FALSE(panel.flyImage->gameObject()->activeSelf());
    EXPECT_TRUE(Cell(panel, 0)->kuang->activeSelf()) << "the picked cell carries the frame";

    OpenList(panel.perfumeBtn.Get());
    EXPECT_EQ(Doc(607), panel.listTitle->text());
    TapCell(panel, 0);
    ASSERT_TRUE(panel.perfume);
    EXPECT_TRUE(Played("Alt_10"));
    // The price appears once both parts are picked. The player starts with 60 wood, so 20 is
    // affordable and 40 must remain after the order.
    EXPECT_EQ("20", panel.requireNum->text());
    EXPECT_TRUE(Near(panel.requireNum->color(), 41, 26, 17)) << "affordable";

    // Two taps in one frame, then one through the screen: one order, one payment.
    panel.OnMakeBtnClick();
    panel.OnMakeBtnClick();
    EXPECT_TRUE(Played("button_05"));
    ASSERT_TRUE(Pump([&] { return Count(GameSystemEvents::SendMakeEventSuccess) == 1; }));
    // Pump stops at the first success. Settling afterwards gives a second order time to be
    // answered, so a double payment would show in the checks below.
    Settle();
    EXPECT_EQ(1, Count(GameSystemEvents::SendMakeEventSuccess));
    EXPECT_EQ(1, LedgerRows("makeWood"));
    EXPECT_EQ(40, ServerWood());
    EXPECT_EQ(40, ResourcesSystem::Existing()->Wooden);
    // State 1 is the old man at work, now set on the client too.
    EXPECT_EQ(1, Game().GameInfo->OMState);
    ASSERT_TRUE(panel.IsFinishing());
    // The total is compared with itself after another tap, not with a fixed number. The proof of a
    // single payment is the one success event and the one ledger row.
    const int sent = Count(GameSystemEvents::MakeWooden);
    TapOn(panel.makeBtn->gameObject());
    EXPECT_EQ(sent, Count(GameSystemEvents::MakeWooden)) << "the make button is dead once the order went through";
    EXPECT_TRUE(panel.makeSucAnim->gameObject()->activeSelf());

    // Long enough for the success animation and the fade to run out. Nothing here closes the
    // panel; the sequence does it.
    StepSeconds(6.0);
    Settle();
    EXPECT_EQ(nullptr, Shown()) << "the panel closed behind the fade";
    // The mask is true while scene taps are blocked, so false means that the house takes them
    // again.
    EXPECT_FALSE(GameManager::ClickEventMask);
    EXPECT_EQ(1, Count(GameSystemEvents::OldManStateRefresh));
    EXPECT_EQ(1, LedgerRows("makeWood"));
}

TEST_F(MakeWoodenPanelTest, AnIncompleteOrUnaffordableOrderIsRefusedWithAToast) {
    struct Case {
        const char* name;
        bool blank;
        bool scent;
        int wood;
        int toast;
        bool complaint;  // "button_17"
    };
    // The first two cases keep 60 wood, so a missing part is the sole reason for refusal. The last
    // has both parts but 19 wood, one less than the price of 20.
    const Case cases[] = {
        {"no blank", false, false, 60, 609, true},
        {"a blank without a scent", true, false, 60, 610, true},
        {"too little wood", true, true, 19, 611, false},
    };
    Count(GameSystemEvents::MakeWooden);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the client's copy alone. The server keeps its 60, which the last check of the
        // test relies on.
        ResourcesSystem::Existing()->Wooden = c.wood;
        MakeWoodenPanel& panel = Open();
        if (c.blank) {
            OpenList(panel.embryoBtn.Get());
            TapCell(panel, 0);
        }
        if (c.scent) {
            OpenList(panel.perfumeBtn.Get());
            TapCell(panel, 0);
        }
        // Sounds from earlier cases stay in the record, so the test looks for a rise in the count.
        // A plain Played would already be true after the first case.
        const std::size_t complaints = PlayedCount("button_17");
        TapOn(panel.makeBtn->gameObject());
        EXPECT_TRUE(HasToast(c.toast));
        EXPECT_EQ(c.complaint, PlayedCount("button_17") > complaints);
        EXPECT_EQ(0, Count(GameSystemEvents::MakeWooden)) << "nothing is sent";
        EXPECT_EQ(Shown(), &panel) << "the panel stays";
        CloseIt();
        StepSeconds(2.0);  // the toast goes
    }
    EXPECT_EQ(60, ServerWood());
}

TEST_F(MakeWoodenPanelTest, AnOrderWhileTheOldManIsBusyChangesNothing) {
    struct Case {
        const char* name;
        int clientState;  // the old man as the client sees him
        int serverState;  // as the server's copy of the record has him
    };
    // In the first case the client believes the old man is free, so the refusal has to come from
    // the server. In the second the server has him free and the client does not.
    const Case cases[] = {
        {"the server has him at work", 0, 1},
        {"the client has him resting", 2, 0},
    };
    Count(GameSystemEvents::SendMakeEventSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerOldMan(c.serverState);
        // Set after ServerOldMan so that the two sides really disagree when the panel opens.
        Game().GameInfo->OMState = c.clientState;
        MakeWoodenPanel& panel = Open();
        PickBlankAndScent(panel);
        TapOn(panel.makeBtn->gameObject());
        Settle();
        StepSeconds(1.0);
        EXPECT_EQ(0, Count(GameSystemEvents::SendMakeEventSuccess));
        EXPECT_EQ(60, ServerWood());
        EXPECT_EQ(60, ResourcesSystem::Existing()->Wooden);
        EXPECT_EQ(c.clientState, Game().GameInfo->OMState);
        EXPECT_EQ(Shown(), &panel) << "the panel stays with its choices";
        EXPECT_EQ(0, panel.WoodSelectIdx());
        EXPECT_FALSE(panel.IsFinishing());
        // The refusal may or may not bring up a message box. An open one is dismissed so that it
        // does not lie over the next case.
        if (MessageBox::IsShow()) ClickOk();
        CloseIt();
    }
    EXPECT_EQ(0, LedgerRows("makeWood"));
}

TEST_F(MakeWoodenPanelTest, TheItemListStartsWithNothingAndLeavesOutUsableItems) {
    Grant({{kBell, 2}, {kHourglass, 1}, {kCharm, 1}});
    MakeWoodenPanel& panel = Open();
    OpenList(panel.attachmentBtn.Get());
    EXPECT_EQ(Doc(608), panel.listTitle->text());
    // The rows are the "nothing" entry with id -1, then the items from the highest id down: 50001,
    // then 10001. The hourglass, 40001, was granted but is left out.
    ASSERT_EQ(3u, panel.att.size());
    EXPECT_EQ(-1, panel.att[0].itemid);
    EXPECT_EQ(kCharm, panel.att[1].itemid);
    EXPECT_EQ(kBell, panel.att[2].itemid);
    EXPECT_TRUE(panel.showItems.empty());
    ASSERT_TRUE(Cell(panel, 0));
    EXPECT_EQ(Doc(612), Cell(panel, 0)->itemName->text());
    EXPECT_EQ(Doc(613), Cell(panel, 0)->itemDesc);
    EXPECT_EQ("", Cell(panel, 0)->itemOwn->text());
    EXPECT_EQ(0.0f, Cell(panel, 0)->woodenImage->color().a) << "the none row has no icon";
    EXPECT_TRUE(Cell(panel, 2)->Own->activeSelf());
    EXPECT_FALSE(Cell(panel, 2)->Req->activeSelf());

    TapCell(panel, 0);
    // Choosing "nothing" is a real choice: the index becomes 0 while attachment stays null. Code
    // that asks whether an item goes in must look at attachment, not at the index.
    EXPECT_EQ(0, panel.AttachSelectIdx());
    EXPECT_FALSE(panel.attachment);
    EXPECT_FALSE(Played("Alt_09")) << "picking nothing makes no sound";
    EXPECT_FALSE(panel.attachmentIcon->gameObject()->activeSelf());

    TapCell(panel, 2);
    ASSERT_TRUE(panel.attachment);
    EXPECT_EQ(kBell, panel.attachment->id);
    EXPECT_TRUE(Played("Alt_09"));
    EXPECT_TRUE(panel.attachmentIcon->gameObject()->activeSelf());
    EXPECT_EQ("0", panel.requireNum->text()) << "an item does not touch the price";

    // The bell goes into the carving: the server takes one.
    Count(GameSystemEvents::SendMakeEventSuccess);
    // An order needs a blank and a scent, so they are added before the tap. The bell picked
    // earlier stays chosen while the lists change.
    PickBlankAndScent(panel);
    TapOn(panel.makeBtn->gameObject());
    ASSERT_TRUE(Pump([&] { return Count(GameSystemEvents::SendMakeEventSuccess) == 1; }));
    // Two bells were granted and one went into the carving.
    EXPECT_EQ(1, ServerItems(kBell));
}

TEST_F(MakeWoodenPanelTest, ABlankTappedAgainIsNotPickedAgain) {
    MakeWoodenPanel& panel = Open();
    OpenList(panel.embryoBtn.Get());
    TapCell(panel, 0);
    // The pick sound serves as a counter: one pick, one "Alt_08".
    ASSERT_EQ(1u, PlayedCount("Alt_08"));
    TapCell(panel, 0);
    EXPECT_EQ(1u, PlayedCount("Alt_08")) << "no second pick";
    EXPECT_FALSE(panel.flyImage->gameObject()->activeSelf()) << "no second flight";
    EXPECT_EQ(0, panel.WoodSelectIdx());
    // The slot does not reopen a list it already shows.
    const int lists = Count(GameSystemEvents::ChooseListShowOver);
    OpenList(panel.embryoBtn.Get());
    EXPECT_EQ(lists, Count(GameSystemEvents::ChooseListShowOver));
    // The empty area closes the list.
    panel.OnEmptyBtnClick();
    // The list object is switched off at the end of its slide out, so the check has to wait for
    // it.
    StepSeconds(0.3);
    EXPECT_EQ(MakeWoodenPanel::kModeClosed, panel.SelectAttachment);
    EXPECT_FALSE(panel.listRect->gameObject()->activeSelf());
}

TEST_F(MakeWoodenPanelTest, ThePriceIsRecolouredWhenTheWoodChanges) {
    MakeWoodenPanel& panel = Open();
    PickBlankAndScent(panel);
    ResourcesSystem::Existing()->Wooden = 10;
    // The wood is written straight into the field, so the test sends the update itself; the panel
    // recolours the price on this event. With a price of 20, 10 wood gives the red, and exactly 20
    // is already enough.
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    EXPECT_TRUE(Near(panel.requireNum->color(), 111, 0, 4)) << "too dear";
    ResourcesSystem::Existing()->Wooden = 20;
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    EXPECT_TRUE(Near(panel.requireNum->color(), 41, 26, 17));
}

TEST_F(MakeWoodenPanelTest, TheSecondSeasonOpensOnlyWhenItsStoryIsCollectedAndTheServerAllowsIt) {
    const int unlockStory = 120;
    struct Case {
        const char* name;
        int openSeason2;
        bool storyCollected;
        bool tabsShown;
        bool opens;
    };
    // The tabs follow the server's flag alone. Opening the second season needs both the flag and
    // the collected story, so the middle case shows a tab that refuses.
    const Case cases[] = {
        {"the server keeps it shut", 0, true, false, false},
        {"its story is not collected", 1, false, true, false},
        {"open", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& game = Game();
        game.openSeason2 = c.openSeason2;
        // A fresh detail for each case: the story collected in the first case would otherwise
        // still count in the second, which needs it absent.
        game._CollectDetail = CollectDetail{};
        if (c.storyCollected) game._CollectDetail->collectList.push_back(Collect{unlockStory, 1, false, false});
        MakeWoodenPanel& panel = Open();
        EXPECT_EQ(c.tabsShown, panel.season1Btn->gameObject()->activeSelf());
        EXPECT_EQ(c.tabsShown, panel.season2Btn->gameObject()->activeSelf());
        EXPECT_EQ(!c.opens, panel.season2Btn->IsInvalid());
        OpenList(panel.embryoBtn.Get());
        TapCell(panel, 0);
        // In the locked case the button is marked invalid but still takes the tap, and answers
        // with a toast.
        if (c.tabsShown) TapOn(panel.season2Btn->gameObject());
        if (!c.opens) {
            EXPECT_EQ(1, panel._CurrentSeason);
            if (c.tabsShown) {
                EXPECT_TRUE(HasToast(1307));
                EXPECT_EQ(0, panel.seasonTab->ActiveIndex()) << "the tab goes back to the first season";
            }
            EXPECT_TRUE(panel.wood) << "the choice stays";
        } else {
            EXPECT_EQ(2, panel._CurrentSeason);
            EXPECT_FALSE(panel.wood) << "a change of season drops the choices";
            EXPECT_FALSE(panel.embryoIcon->gameObject()->activeSelf());
            EXPECT_EQ(-1, panel.WoodSelectIdx());
            EXPECT_EQ(MakeWoodenPanel::kModeClosed, panel.SelectAttachment);
            EXPECT_EQ(Doc(1306), panel.perfumeBtnName->text());
            // The change of season closes the list. It has to finish sliding out before the slot
            // is tapped again.
            StepSeconds(0.3);
            OpenList(panel.perfumeBtn.Get());
            EXPECT_EQ(Doc(1308), panel.listTitle->text());
            ASSERT_EQ(1, panel.woodenList->itemCount());
            // The second season uses the same slot and list for its own items, with another slot
            // name and list title.
            EXPECT_EQ(211, Cell(panel, 0)->woodCarving->id);
            TapOn(panel.season1Btn->gameObject());
            EXPECT_EQ(1, panel._CurrentSeason);
            EXPECT_EQ(Doc(603), panel.perfumeBtnName->text());
        }
        CloseIt();
        StepSeconds(2.0);
    }
}

TEST_F(MakeWoodenPanelTest, AnOpenSecondSeasonRaisesItsLevelOnceAndSavesIt) {
    GameManager& game = Game();
    game.openSeason2 = 1;
    game._CollectDetail = CollectDetail{};
    game._CollectDetail->collectList.push_back(Collect{120, 1, false, false});
    ASSERT_EQ(0, game.GameInfo->Level2);
    Open();
    EXPECT_EQ(1, game.GameInfo->Level2);
    // The save reaches storage some time after the panel opens, so the test waits until slot 0
    // holds the new level.
    ASSERT_TRUE(Pump([&] { return storage_->LoadSlot(uid_, 0).find("\"Level2\":1") != std::string::npos; }));
    CloseIt();
    Settle();
    // Taken after the close has settled, so requests from the first showing are already counted.
    // Level2 is now 1, and the second showing must add none.
    const std::size_t requests = storage_->RequestKeyIds().size();
    Open();
    Settle();
    EXPECT_EQ(requests, storage_->RequestKeyIds().size()) << "later showings do not save";
}

TEST_F(MakeWoodenPanelTest, TheCharmInASeasonWhollyCollectedIsOrderedOnlyAfterOk) {
    Grant({{kCharm, 1}});
    CollectAllOfSeason(1);
    Count(GameSystemEvents::MakeWooden);
    MakeWoodenPanel& panel = Open();
    PickBlankAndScent(panel);
    OpenList(panel.attachmentBtn.Get());
    // Row 0 is the "nothing" entry, so the charm, the one item granted, is in row 1.
    TapCell(panel, 1);
    ASSERT_TRUE(panel.attachment);
    ASSERT_EQ(kCharm, panel.attachment->id);

    TapOn(panel.makeBtn->gameObject());
    ASSERT_TRUE(MessageBox::IsShow());
    EXPECT_EQ(Doc(1312), MessageBox::MessageBoxInstance()->Current()->mContentTxt);
    EXPECT_EQ(Doc(301008), MessageBox::MessageBoxInstance()->Current()->mTitleTxt);
    EXPECT_EQ(0, Count(GameSystemEvents::MakeWooden));
    ClickCancel();
    EXPECT_EQ(0, Count(GameSystemEvents::MakeWooden)) << "cancel sends nothing";
    // Cancel leaves the choices in place, so the same button asks again without a new pick. This
    // time OK sends the order, once.
    TapOn(panel.makeBtn->gameObject());
    ClickOk();
    EXPECT_EQ(1, Count(GameSystemEvents::MakeWooden));
    Settle();
}

TEST_F(MakeWoodenPanelTest, TheSuccessSequenceEndsWhenTheFadeIsBusyOrThePanelIsGone) {
    struct Case {
        const char* name;
        bool fadeBusy;
        bool closeEarly;
    };
    const Case cases[] = {
        {"a change of place already under way", true, false},
        {"the panel closed half-way", false, true},
    };
    Count(GameSystemEvents::OldManStateRefresh);
    int refreshes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWoodenPanel& panel = Open();
        // Starts a change of place with an empty callback, so the panel's own fade finds one
        // already running when its turn comes.
        if (c.fadeBusy) KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, {std::function<void()>([] {})});
        // Starts the success sequence directly, with no order sent to the server.
        panel.CalledByEditor();
        panel.CalledByEditor();  // once only
        if (c.closeEarly) {
            StepSeconds(0.2);
            CloseIt();
        }
        StepSeconds(8.0);
        EXPECT_EQ(nullptr, Shown());
        EXPECT_FALSE(GameManager::ClickEventMask) << "taps on the scene come back";
        // The total runs on across the cases: 1 after the first, 2 after the second. A second
        // refresh from the doubled call would break it.
        EXPECT_EQ(++refreshes, Count(GameSystemEvents::OldManStateRefresh));
    }
}

TEST_F(MakeWoodenPanelTest, TheCloseButtonGivesTheSceneBackAShortWhileLater) {
    MakeWoodenPanel& panel = Open();
    TapOn(panel.closeBtn->gameObject());
    EXPECT_TRUE(Played("button_18"));
    EXPECT_EQ(nullptr, Shown());
    // The panel is gone at once but the mask is still set. Scene taps come back within the next
    // 0.3 seconds.
    EXPECT_TRUE(GameManager::ClickEventMask);
    StepSeconds(0.3);
    EXPECT_FALSE(GameManager::ClickEventMask);
}

TEST_F(MakeWoodenPanelTest, TheDescriptionButtonShowsTheRowsDescription) {
    MakeWoodenPanel& panel = Open();
    OpenList(panel.embryoBtn.Get());
    UnLockWoodenItem* cell = Cell(panel, 0);
    ASSERT_TRUE(cell);
    TapOn(cell->descBtn->gameObject());
    // The text sits inside the bubble, and it is this parent object that is shown and hidden. A
    // tap on it closes the bubble without touching the list behind.
    engine::GameObject* bubble = panel.itemDesc->transform()->parent()->gameObject();
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(cell->itemDesc, panel.itemDesc->text());
    EXPECT_FALSE(cell->itemDesc.empty());
    TapOn(bubble);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(MakeWoodenPanel::kModeBlanks, panel.SelectAttachment) << "the list stays";
}

TEST_F(MakeWoodenPanelTest, KeysOneAndTwoTapTheFirstAndSecondShownCells) {
    // Level 2 offers two blanks where level 1 offers one. It is set before opening, so the list
    // has a second row for key two.
    Game().GameInfo->Level = 2;
    MakeWoodenPanel& panel = Open();
    engine::InputSystem::For(*app_).Play(engine::InputScript().PressKey(engine::KeyCode::Alpha1));
    // A few frames for the key press to be played and handled.
    Step(3);
    EXPECT_EQ(-1, panel.WoodSelectIdx()) << "no list, no cell";
    OpenList(panel.embryoBtn.Get());
    ASSERT_EQ(2, panel.woodenList->itemCount());
    // Key two means row index 1. With two blanks listed from the highest id down, that row holds
    // the lower id, 101.
    engine::InputSystem::For(*app_).Play(engine::InputScript().PressKey(engine::KeyCode::Alpha2));
    Step(3);
    EXPECT_EQ(1, panel.WoodSelectIdx());
    ASSERT_TRUE(panel.wood);
    EXPECT_EQ(101, panel.wood->id) << "the list runs from the highest id down";
}

}  // namespace
}  // namespace ordertest
