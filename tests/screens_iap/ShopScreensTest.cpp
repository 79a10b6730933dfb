// The shop, the monthly card and the mate's offer over the real server.
#include <gtest/gtest.h>

#include "PurchaseTest.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/DocModel.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/ScreensSetup.h"
#include "screens/iap/BuyFetarrowPanel.h"
#include "screens/iap/BuyMonthlyPanel.h"
#include "screens/iap/IAPPanel.h"
#include "screens/iap/IapItem.h"

namespace iaptest {
namespace {

class ShopScreensTest : public PurchaseTest {
protected:
    void SetUp() override {
        ScreensSetup::RegisterComponents();
        PurchaseTest::SetUp();
    }
    // The tap mask and the language outlive a single test, so both go back to fixed values here or
    // they would leak into the next one.
    void TearDown() override {
        GameManager::ClickEventMask = false;
        GameInnerSetting::Instance().language = 1;
        PurchaseTest::TearDown();
    }
    IAPPanel* OpenShop() {
        IAPPanel* shop = UIMgr::OpenPanel<IAPPanel>(UILevel::Level2);
        app_->StepFrames(3);
        return shop;
    }
    // Covers just the cells the list is showing at the moment. A cell of another type becomes null
    // in the result, which is why CellOf checks each one.
    static std::vector<IapItem*> Cells(IAPPanel& shop) {
        std::vector<IapItem*> cells;
        for (engine::ListCell* cell : shop.iAPList->ShownCells()) cells.push_back(dynamic_cast<IapItem*>(cell));
        return cells;
    }
    // Finds a cell by the product's innerId, not by its place in the list; null when no shown cell
    // carries it.
    static IapItem* CellOf(IAPPanel& shop, int innerId) {
        for (IapItem* cell : Cells(shop)) {
            if (cell && cell->iapItem.innerId == innerId) return cell;
        }
        return nullptr;
    }
    // Requests the server has served so far.
    std::size_t Requests() const { return storage_->RequestKeyIds().size(); }
    // The mate's grants for wood in the player's ledger.
    int MateGrants() const {
        int grants = 0;
        for (const server::LedgerRow& row : storage_->LoadLedger(uid_, 50)) {
            // rfind from position 0 is a starts-with test, so whatever follows the prefix in the
            // reason is ignored. At most 50 ledger rows are looked at.
            grants += row.reason.rfind("watchAd 2", 0) == 0 ? 1 : 0;
        }
        return grants;
    }
};

// With season two open, product 1006 joins at the end; the other five keep their order in both
// cases.
TEST_F(ShopScreensTest, TheShopListsTheProductsOfTheOpenSeasons) {
    struct Case {
        int openSeason2;
        std::vector<int> innerIds;  // in order
    };
    // Table id 5 is the item pack; there is no id 6.
    const std::vector<Case> cases{
        {1, {1005, 1004, 1003, 1002, 1001, 1006}},
        {0, {1005, 1004, 1003, 1002, 1001}},
    };
    for (const Case& c : cases) {
        Game().openSeason2 = c.openSeason2;
        IAPPanel* shop = OpenShop();
        ASSERT_NE(nullptr, shop);
        std::vector<int> shown;
        for (const IAP& row : shop->Products()) shown.push_back(row.innerId);
        EXPECT_EQ(c.innerIds, shown) << c.openSeason2;
        // The list widget must hold as many items as the panel has products, so a row dropped
        // between the two would show.
        EXPECT_EQ(static_cast<int>(c.innerIds.size()), shop->iAPList->itemCount());
        // Closed between cases, so that the next one opens the shop under its own season setting.
        UIMgr::ClosePanel<IAPPanel>();
        app_->StepFrames(2);
    }
}

TEST_F(ShopScreensTest, TheCellsShowTheirTextsAndTheOwnedMate) {
    struct Case {
        int language;
        bool hasWife;
    };
    // Each case pairs a language with an owned or unowned mate; the owned one runs in language 2,
    // where the price text differs as well.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0, false}}) {
        GameInnerSetting::Instance().language = c.language;
        Game().GameInfo->HasWife = c.hasWife;
        IAPPanel* shop = OpenShop();
        ASSERT_NE(nullptr, shop);
        IapItem* wood = CellOf(*shop, 1001);
        IapItem* mate = CellOf(*shop, 1004);
        ASSERT_TRUE(wood && mate);
        const DocModel& docs = DocModel::Instance();
        EXPECT_EQ(docs.GetDocFastById(401001, c.language), wood->itemName->text());
        EXPECT_EQ(docs.GetDocFastById(402001, c.language), wood->itemDesc->text());
        // Traditional Chinese players see the prices of the English store.
        EXPECT_EQ(docs.GetDocFastById(404001, c.language == 2 ? 0 : c.language), wood->itemPrice->text());
        // Once the mate is owned her button is dead, and text 4 takes the place of her price.
        EXPECT_EQ(!c.hasWife, mate->buyBtn->interactable());
        if (c.hasWife) {
            EXPECT_EQ(docs.GetDocFastById(4, c.language), mate->itemPrice->text());
        }
        UIMgr::ClosePanel<IAPPanel>();
        app_->StepFrames(2);
    }
}

// Hides the shop twice: first when it set the mask itself, then when the mask was already on
// before it opened. Only the first hiding may clear it.
TEST_F(ShopScreensTest, TheShopClearsOnlyTheTapMaskItSet) {
    OpenShop();
    EXPECT_TRUE(GameManager::ClickEventMask);
    UIMgr::HidePanel<IAPPanel>();
    app_->StepFrames(2);
    EXPECT_FALSE(GameManager::ClickEventMask);
    // Someone else holds the mask: the shop leaves it to them.
    GameManager::ClickEventMask = true;
    OpenShop();
    UIMgr::HidePanel<IAPPanel>();
    app_->StepFrames(2);
    EXPECT_TRUE(GameManager::ClickEventMask);
}

// Goes from the shop's cell to the card's panel, then sends two purchase events. The one for 1006
// must leave the panel open, and the one for 1005 must close it.
TEST_F(ShopScreensTest, TheMonthlyCardsCellOpensItsPanelWhichClosesOnlyForTheCard) {
    IAPPanel* shop = OpenShop();
    IapItem* card = CellOf(*shop, 1005);
    ASSERT_NE(nullptr, card);
    card->OnBuylick();
    app_->StepFrames(2);
    BuyMonthlyPanel* panel = UIMgr::GetPanel<BuyMonthlyPanel>();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(Doc(404005), panel->desc->text());
    KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, {1006});
    app_->StepFrames(2);
    EXPECT_TRUE(UIMgr::GetPanel<BuyMonthlyPanel>() && UIMgr::GetPanel<BuyMonthlyPanel>()->gameObject()->activeSelf());
    KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, {1005});
    app_->StepFrames(2);
    // The panel may be gone or merely inactive after closing; either counts as closed.
    const BuyMonthlyPanel* after = UIMgr::GetPanel<BuyMonthlyPanel>();
    EXPECT_FALSE(after && after->gameObject()->activeSelf());
}

TEST_F(ShopScreensTest, TheMonthlyCardBoughtFromItsPanelGivesItsDays) {
    UseChannel(5);
    // Scripts the answer to the purchase dialog in advance: one entry, for the one purchase made
    // here.
    dialogs_->purchases = {engine::host::PurchaseChoice::Buy};
    // Opens the panel directly with its product as data, without going through a shop cell.
    auto data = std::make_shared<BuyMonthlyPanelData>();
    data->iapItem = Product(1005);
    UIMgr::OpenPanel<BuyMonthlyPanel>(UILevel::Level2, data);
    app_->StepFrames(2);
    UIMgr::GetPanel<BuyMonthlyPanel>()->OnBuyClick();
    Settle();
    // Frames run between two settles, so that work started by the first round of answers is
    // finished too before the wood is read.
    app_->StepFrames(3);
    Settle();
    EXPECT_EQ(kStartingWood + 300, ServerWood());
    const BuyMonthlyPanel* after = UIMgr::GetPanel<BuyMonthlyPanel>();
    EXPECT_FALSE(after && after->gameObject()->activeSelf()) << "closed once the card was bought";
}

// Adds to the shop fixture what the mate's offer needs: her price, her panel, and wood that server
// and client agree on.
class MateOfferTest : public ShopScreensTest {
protected:
    // Read from the constants table, so the tests follow the price when the table changes.
    int Price() const { return ConstDataModel::Instance().GetInt(BuyFetarrowPanel::kPriceConstant); }
    BuyFetarrowPanel* Open() {
        BuyFetarrowPanel* panel = UIMgr::OpenPanel<BuyFetarrowPanel>(UILevel::Level3);
        app_->StepFrames(2);
        return panel;
    }
    // Adds the same amount to the server's store and to the client's own count. Changing one alone
    // would make the client's check and the server's disagree, which AFailedRequestCanBeTriedAgain
    // does on purpose.
    void GiveWood(int wood) {
        server::GameChange change;
        change.uid = uid_;
        change.now = std::time(nullptr);
        change.reason = "test grant";
        change.woodDelta = wood;
        storage_->CommitGameChange(change);
        ResourcesSystem::Instance()->Wooden += wood;
    }
};

TEST_F(MateOfferTest, WithoutEnoughWoodThePriceIsRedAndNothingIsAsked) {
    // Leaves the player one short of the price. If the price were 500 and the starting wood 100,
    // this would give 399 and end at 499.
    GiveWood(Price() - 1 - kStartingWood);
    BuyFetarrowPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(std::to_string(Price()), panel->count->text());
    EXPECT_GT(panel->count->color().r, 0.7f);
    EXPECT_EQ(Doc(401004), panel->itemname->text());
    // Counted just before the tap, so that the equal count afterwards shows the refusal came from
    // the client alone, without a request.
    const std::size_t before = Requests();
    panel->OnBuyClick();
    Settle();
    EXPECT_EQ(Doc(611), BoxText());
    EXPECT_EQ(before, Requests());
    EXPECT_FALSE(panel->isSending);
}

// The player gets exactly the price on top of the starting wood, so a single charge brings the
// server back to the starting amount; a second grant would show in the ledger count.
TEST_F(MateOfferTest, TheMateMovesInForHerPriceOnceEvenWhenTappedTwice) {
    GiveWood(Price());
    BuyFetarrowPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    EXPECT_GT(panel->count->color().g, 0.5f);
    panel->OnBuyClick();
    // Comes before anything settles, while the first request is still under way; isSending is what
    // marks that state.
    panel->OnBuyClick();
    EXPECT_TRUE(panel->isSending);
    Settle();
    app_->StepFrames(3);
    EXPECT_EQ(1, MateGrants());
    EXPECT_EQ(kStartingWood, ServerWood());
    EXPECT_TRUE(storage_->LoadGameState(uid_)->matePresent);
    EXPECT_EQ(std::vector<std::string>{"wife"}, events_);
    const BuyFetarrowPanel* after = UIMgr::GetPanel<BuyFetarrowPanel>();
    EXPECT_FALSE(after && after->gameObject()->activeSelf());
}

// Runs the offer twice on the same panel: a refusal by the server, then a purchase that goes
// through.
TEST_F(MateOfferTest, AFailedRequestCanBeTriedAgain) {
    GiveWood(Price());
    BuyFetarrowPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    // The server refuses: someone else spent the wood meanwhile.
    server::GameChange spend;
    spend.uid = uid_;
    spend.now = std::time(nullptr);
    spend.reason = "test spend";
    spend.woodDelta = -Price();
    // Only the server's store loses the wood. The client still counts enough, so its own check
    // passes and the request is really sent.
    storage_->CommitGameChange(spend);
    panel->OnBuyClick();
    Settle();
    app_->StepFrames(3);
    EXPECT_FALSE(panel->isSending) << "the failure frees the button";
    EXPECT_TRUE(events_.empty());
    GiveWood(Price());
    // GiveWood has just added the price to the client's count a second time, while the server lost
    // one share to the spend. Setting the value outright puts both at the price plus the starting
    // wood.
    ResourcesSystem::Instance()->Wooden = Price() + kStartingWood;
    panel->OnBuyClick();
    Settle();
    app_->StepFrames(3);
    EXPECT_EQ(std::vector<std::string>{"wife"}, events_);
}

TEST_F(MateOfferTest, ARequestThatTimesOutCanBeTriedAgain) {
    GiveWood(Price());
    BuyFetarrowPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    // Must come before the tap, as it is the next request that gets held back.
    storage_->HoldNextRequest();
    panel->OnBuyClick();
    EXPECT_TRUE(panel->isSending);
    // 930 frames go by with the answer still held, which is enough for the waiting overlay to give
    // up.
    app_->StepFrames(31 * 30);
    EXPECT_FALSE(panel->isSending) << "the overlay's time-out frees the button";
    // Lets the held request finish after the client has stopped waiting for it.
    storage_->ReleaseRequest();
    Settle();
    app_->StepFrames(3);
    // The late answer still grants her, once.
    EXPECT_EQ(1, MateGrants());
}

}  // namespace
}  // namespace iaptest
