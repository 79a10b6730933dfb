// The merchant's shop, opened by a tap on the merchant: rows of three, the
// detail sheet, purchases for wood and after an advertisement against the
// real server, refusals, too little wood, a double tap, selling out.
#include <string>
#include <vector>

#include "BackyardTest.h"
#include "core/game/GameManager.h"
#include "core/scenes/BackyardCanvas.h"
#include "core/scenes/NPCType.h"
#include "core/tables/DocModel.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/GoodsItemModel.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopPanel.h"

namespace backyardtest {
namespace {

// Goods of the table: 1 (30 wood, item 10001), 2 (40, the clover 30001),
// 3 (60), 5 (50), 9 (120 wood, 60 after an advertisement).
// A new player has 60 wood.
class ShopPanelTest : public BackyardTest {
protected:
    void SetUp() override {
        BackyardTest::SetUp();
        // Each draw through this source gives its highest value, 99 for a high of 100, so runs
        // repeat exactly.
        RandomDraw::SetSource([](int, int high) { return high - 1; });  // the merchant does not greet
    }

    // The visitor record is set before the backyard opens, and the tap on the merchant is sent as
    // its event. The backyard is kept so that tests can read what the shop reports back on
    // closing.
    ShopPanel& OpenShop(const std::vector<int>& goods) {
        SetVisitor(Merchant(goods));
        backyard = &OpenBackyard();
        KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::Businessman});
        StepSeconds(0.5);
        ShopPanel* shop = UIMgr::GetPanel<ShopPanel>();
        EXPECT_TRUE(shop && shop->gameObject()->activeSelf());
        return *shop;
    }
    // The list's items are rows, so an offer's position is split by three: offer 4 is cell 1 of
    // row 1. The result is null when that row is not among the shown ones.
    static ShopItem* Cell(ShopPanel& shop, int offer) {
        auto* row = dynamic_cast<MultiDataItem*>(shop.listView->ShownCellByItemIndex(offer / 3));
        return row ? dynamic_cast<ShopItem*>(row->items[static_cast<std::size_t>(offer % 3)].Get()) : nullptr;
    }
    // The wait lets the sheet finish sliding, so callers can read its resting place at once.
    void Choose(ShopPanel& shop, int offer) {
        ShopItem* cell = Cell(shop, offer);
        ASSERT_TRUE(cell);
        TapOn(cell->gameObject());
        StepSeconds(0.8);
    }
    static float SheetY(ShopPanel& shop) { return shop.tipsRoot->anchoredPosition().y; }
    static std::string Name(int goodsId) {
        return DocModel::Instance().GetDocFastById(GoodsItemModel::Instance().GetGoodsItemById(goodsId)->name);
    }
    static MessageBox& Box() { return *MessageBox::MessageBoxInstance(); }
    static bool BoxShown() { return MessageBox::IsShow(); }
    // Buys the chosen offer with wood, confirming the box.
    void BuyChosen(ShopPanel& shop) {
        // Needs an offer chosen first and enough wood for it. With too little wood a box comes up
        // as well, and its OK would pass here without buying anything.
        TapOn(shop.buyBtn->gameObject());
        ASSERT_TRUE(BoxShown());
        Box().OnOKBtnClick();
        Step(2);
        Answered();
    }
    // Null when the visitor has no such offer. The state is 0 while the offer is for sale and 1
    // once it is bought, so tests look it up again after each purchase.
    const Goods* Held(int goodsId) {
        for (const Goods& goods : Visitor().GetShopList()) {
            if (goods.goodsItemId == goodsId) return &goods;
        }
        return nullptr;
    }

    WorkPanel* backyard = nullptr;
};

// Four offers make two rows, three cells and then one. The two cells left over in the second row
// must be hidden, or they would show offers that do not exist.
TEST_F(ShopPanelTest, OffersStandInRowsOfThreeWithTheirPriceOrTheSoldMark) {
    ShopPanel& shop = OpenShop({1, 2, 3, 5});
    EXPECT_EQ(2, shop.listView->itemCount());
    const auto* second = dynamic_cast<MultiDataItem*>(shop.listView->ShownCellByItemIndex(1));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->items[0]->gameObject()->activeSelf());
    EXPECT_FALSE(second->items[1]->gameObject()->activeSelf());
    EXPECT_FALSE(second->items[2]->gameObject()->activeSelf());
    ShopItem* first = Cell(shop, 0);
    EXPECT_EQ(Name(1), first->itemName->text());
    EXPECT_EQ("30", first->needNum->text());
    EXPECT_TRUE(first->requireRoot->activeSelf());
    EXPECT_FALSE(first->soldOutRoot->activeSelf());
    EXPECT_FALSE(shop.tipsRoot->gameObject()->activeSelf()) << "the sheet waits for a choice";
    EXPECT_FLOAT_EQ(ShopPanel::kSheetHiddenY, SheetY(shop));
}

TEST_F(ShopPanelTest, TheSheetTellsWhatIsOwnedAndWhetherThePriceIsWithinReach) {
    struct Case {
        const char* name;
        int offer;     // position in the list
        int owned;
        bool affordable;
        bool adOffered;
    };
    // With 60 wood, the prices 30 and 40 are within reach and 120 is not. The third offer's
    // advertisement price is exactly 60, so that button shows.
    const Case cases[] = {
        {"not in the bag", 0, 0, true, false},
        {"two clovers in the bag", 1, 2, true, false},
        {"above the wood, within the advertisement price", 2, 0, false, true},
    };
    ShopPanel& shop = OpenShop({1, 2, 9});
    // Item 40001 belongs to none of the three offers, so it must not turn up in an owned count.
    // The two clovers match the second offer alone.
    Game().UpdateItemList({Attachment{30001, 2}, Attachment{40001, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(shop, c.offer);
        EXPECT_TRUE(shop.tipsRoot->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(0.0f, SheetY(shop));
        EXPECT_EQ(DocModel::Instance().GetFormat(ShopPanel::kOwnedDoc, c.owned), shop.ownNum->text());
        // Green text marks a price within reach, red one above the player's wood.
        EXPECT_EQ(c.affordable ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1), shop.desc->color());
        EXPECT_EQ(c.adOffered, shop.adBuyBtn->gameObject()->activeSelf());
    }
    // Without an advertisement left the advertisement price is not offered.
    Game().buygoodstimes = 0;
    // The offer is chosen again so that the sheet is filled with the new count of advertisements.
    Choose(shop, 2);
    EXPECT_FALSE(shop.adBuyBtn->gameObject()->activeSelf());
}

TEST_F(ShopPanelTest, ChoosingOffersQuicklySlidesTheSheetOnceToTheLastChoice) {
    ShopPanel& shop = OpenShop({1, 2, 3});
    // No time passes between the taps, so each choice lands before the sheet has settled. The last
    // position is 1, which holds goods 2, and that name must remain.
    for (int offer : {0, 1, 2, 1}) {
        TapOn(Cell(shop, offer)->gameObject());
    }
    StepSeconds(1.0);
    EXPECT_TRUE(shop.tipsRoot->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(0.0f, SheetY(shop));
    EXPECT_EQ(Name(2), shop.itemName->text());
    EXPECT_TRUE(shop.chooseImg->gameObject()->activeSelf());

    // The empty area slides it away.
    shop.OnEmptyBtnClick();
    StepSeconds(0.5);
    EXPECT_FALSE(shop.tipsRoot->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ShopPanel::kSheetHiddenY, SheetY(shop));
    EXPECT_FALSE(shop.chooseImg->gameObject()->activeSelf());
}

TEST_F(ShopPanelTest, AWoodPurchaseIsBoughtOnTheServersWord) {
    ShopPanel& shop = OpenShop({1, 2});
    Choose(shop, 0);
    // The player's wood and the server's are read apart, since a purchase must lower both by the
    // same 30.
    const int wood = Resources().Wooden;
    const int serverWood = ServerWood();
    TapOn(shop.buyBtn->gameObject());
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(DocModel::Instance().GetFormat(ShopPanel::kConfirmDoc, Name(1)), Box().Current()->mContentTxt);
    Box().OnCancelBtnClick();
    Step(2);
    Answered();
    EXPECT_EQ(wood, Resources().Wooden) << "cancel buys nothing";

    BuyChosen(shop);
    EXPECT_EQ(wood - 30, Resources().Wooden);
    EXPECT_EQ(serverWood - 30, ServerWood());
    ASSERT_TRUE(Held(1));
    EXPECT_EQ(1, Held(1)->state);
    EXPECT_EQ(1, Visitor().GetVisitorDetail().exp);
    EXPECT_TRUE(Cell(shop, 0)->soldOutRoot->activeSelf());
    EXPECT_FALSE(Cell(shop, 0)->requireRoot->activeSelf());
    EXPECT_TRUE(shop.gameObject()->activeSelf()) << "an offer is still for sale";

    // Closing sets BMValue to 0 after a purchase for wood and to 2 when nothing was bought. It
    // starts at 2 here so that the 0 can only come from this close.
    backyard->BMValue = 2;
    shop.OnCloseBtnClick();
    Step(2);
    EXPECT_FALSE(shop.gameObject()->activeSelf());
    EXPECT_EQ(0, backyard->BMValue) << "the backyard heard of the purchase";
}

TEST_F(ShopPanelTest, ARefusedPurchaseCountsAsNothingBought) {
    ShopPanel& shop = OpenShop({1});
    // An offer the server's copy of the visitor record does not hold.
    Visitor()._VisitorDetail.goodsList.push_back(Goods{5, 1, 0});
    // The shop is closed and opened again so that its list takes in the added offer, now at
    // position 1.
    shop.OnCloseBtnClick();
    Step(2);
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::Businessman});
    StepSeconds(0.5);
    ASSERT_EQ(2u, shop._GoodsList.size());
    Choose(shop, 1);
    const int wood = Resources().Wooden;
    // Goods 5 costs 50 and the player has 60, so the wood check lets it through and the refusal
    // has to come from the server.
    BuyChosen(shop);
    EXPECT_EQ(wood, Resources().Wooden);
    EXPECT_EQ(0, Held(5)->state);
    EXPECT_FALSE(Cell(shop, 1)->soldOutRoot->activeSelf());
    // It starts at 1, a value neither outcome leaves behind, so the 2 below shows that the close
    // did report.
    backyard->BMValue = 1;
    shop.OnCloseBtnClick();
    EXPECT_EQ(2, backyard->BMValue) << "closing after a refusal reports nothing bought";
}

TEST_F(ShopPanelTest, TooLittleWoodShowsTheBoxAndSendsNothing) {
    ShopPanel& shop = OpenShop({9, 1});
    // Goods 9 costs 120 against 60 wood. Goods 1 is listed beside it but plays no part in the
    // purchase.
    Choose(shop, 0);
    const int serverWood = ServerWood();
    TapOn(shop.buyBtn->gameObject());
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(DocModel::Instance().GetDocFastById(ShopPanel::kTooLittleWoodDoc), Box().Current()->mContentTxt);
    EXPECT_EQ(MessageBoxStyle::OK, Box().Current()->mStyle);
    Box().OnOKBtnClick();
    Step(2);
    // The wait comes before the server's wood is compared, so a purchase sent by mistake would
    // have had time to show.
    Answered();
    EXPECT_EQ(serverWood, ServerWood());
    EXPECT_EQ(0, Held(9)->state);
}

TEST_F(ShopPanelTest, ADoubleTapOnTheAdvertisementPurchaseBuysOnce) {
    ShopPanel& shop = OpenShop({9, 1});
    Choose(shop, 0);
    ASSERT_TRUE(shop.adBuyBtn->gameObject()->activeSelf());
    const int adsLeft = Game().buygoodstimes;
    // Two watched advertisements are queued, so a second tap that got through would find one to
    // show and raise the count to 2.
    dialogs->advertisements.push_back(true);
    dialogs->advertisements.push_back(true);
    // The handler is called directly, past the button's own interactable state, so the shop itself
    // has to turn the second call away.
    shop.OnAdBuyBtnClick();
    shop.OnAdBuyBtnClick();
    EXPECT_FALSE(shop.adBuyBtn->interactable());
    Step(2);
    Answered();
    EXPECT_EQ(1, dialogs->advertisementsShown);
    EXPECT_EQ(1, Held(9)->state);
    EXPECT_EQ(0, Resources().Wooden) << "the advertisement price of 60";
    EXPECT_EQ(adsLeft - 1, Game().buygoodstimes);
    EXPECT_TRUE(Cell(shop, 0)->soldOutRoot->activeSelf());

    // An advertisement purchase reports the same 2 as a visit without any purchase.
    backyard->BMValue = 1;
    shop.OnCloseBtnClick();
    EXPECT_EQ(2, backyard->BMValue) << "an advertisement purchase is not reported as bought";
}

TEST_F(ShopPanelTest, AnAdvertisementClosedEarlyLeavesTheOfferForSale) {
    ShopPanel& shop = OpenShop({9, 1});
    Choose(shop, 0);
    shop.OnAdBuyBtnClick();  // nothing queued: the advertisement is closed early
    Step(2);
    Answered();
    EXPECT_EQ(1, dialogs->advertisementsShown);
    EXPECT_EQ(0, Held(9)->state);
    // Choosing the offer again offers the advertisement again.
    Choose(shop, 0);
    // The first try may have left the button locked against a double tap; choosing the offer must
    // unlock it, or the player could not try again.
    EXPECT_TRUE(shop.adBuyBtn->interactable());
}

TEST_F(ShopPanelTest, BuyingTheLastOfferSellsOutAndTheMerchantLeaves) {
    ShopPanel& shop = OpenShop({1});
    // A close callback after this purchase for wood would write 0, so a 2 that stays put shows
    // that none came.
    backyard->BMValue = 2;
    Choose(shop, 0);
    BuyChosen(shop);
    EXPECT_FALSE(shop.gameObject()->activeSelf()) << "sold out, the shop hides";
    EXPECT_EQ(2, backyard->BMValue) << "no close callback after selling out";
    EXPECT_EQ(0, Visitor().GetVisitorDetail().exsit);
    EXPECT_FALSE(backyard->BMTicks) << "no idle lines after selling out";
    engine::Transform* merchant = BackyardCanvas::Instance()->Businessman.Get();
    // Read before any more time runs, because the full 50 units of the walk are measured from
    // here.
    const float start = merchant->localPosition().x;
    StepSeconds(3.5);
    EXPECT_NEAR(start + 50.0f, merchant->localPosition().x, 0.01f) << "he walks out of the yard";
}

}  // namespace
}  // namespace backyardtest
