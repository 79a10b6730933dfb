// Each product bought through the test store and through a host payment
// method, against the real server; cancelled, failed and refused purchases
// change nothing and say so once.
#include <gtest/gtest.h>

#include "PurchaseTest.h"
#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/ConstDataModel.h"
#include "framework/message/MessageTips.h"
#include "engine/base/LogSink.h"
#include "engine/host/PurchaseService.h"
#include "engine/host/TestStore.h"
#include "framework/manager/UIMgr.h"
#include "online/bridge/ReloadTime.h"
#include "online/iap/PurchaseRouting.h"
#include "online/iap/SelectPayTypePanel.h"
#include "online/server/ServerManager.h"
#include "server/realname/LocalCalendar.h"

namespace iaptest {
namespace {

using engine::host::PurchaseChoice;

constexpr int kAppStore = 1;
// Serves as both the channel and the pay method: the host is asked for a payment with this same
// number.
constexpr int kOppoChannel = 5;
constexpr int kCardDays = 30;

// What one product must leave behind for a player who starts with 60 wood and an empty bag.
struct ProductCase {
    int innerId;
    int wood;                    // granted
    std::map<int, int> bag;      // after
    bool mate;
};

// Covers each kind of grant: plain wood, the mate (1004), wood with a monthly card (1005), and
// items for the bag (1006). Both parameterized suites run this same list, so a new row is tested
// through the store and through a host payment.
const std::vector<ProductCase>& Products() {
    static const std::vector<ProductCase> cases{
        {1001, 60, {}, false},
        {1002, 330, {}, false},
        {1003, 1000, {}, false},
        {1004, 0, {}, true},
        {1005, 300, {}, false},
        {1006, 0, {{10007, 1}, {40001, 2}, {50001, 1}}, false},
    };
    return cases;
}

class PurchaseFlowTest : public PurchaseTest {
protected:
    // Keyed by item id, so the order of the attachments does not matter in comparisons.
    std::map<int, int> Bag() {
        std::map<int, int> bag;
        for (const Attachment& item : Game().GetAttachmentList(true)) bag[item.itemid] = item.num;
        return bag;
    }
    // Asks the server and pumps until it answers. An empty status or no answer gives -1, which
    // differs from the 0 expected of a player without a card.
    int CardDays() {
        std::optional<int> days;
        Server().ReqGetMonthlyStatus([&days](std::vector<int> status) { days = status.empty() ? -1 : status[0]; });
        EXPECT_TRUE(Pump([&days] { return days.has_value(); }));
        return days.value_or(-1);
    }
    // Routes the product and waits until the flow has settled.
    void Buy(int innerId) {
        PurchaseRouting::Buy(Product(innerId));
        // Settles twice because the frames in between may start further requests, and those must
        // be finished before the checks.
        Settle();
        app_->StepFrames(3);
        Settle();
    }
    // Checks the client and the server separately, since a grant could reach one and not the
    // other. For product 1002 both must hold 60 + 330 = 390 wood.
    void ExpectGranted(const ProductCase& c) {
        EXPECT_EQ(kStartingWood + c.wood, Wood());
        EXPECT_EQ(kStartingWood + c.wood, ServerWood());
        EXPECT_EQ(c.bag, Bag());
        if (c.mate) {
            // The order counts: the mate's own event comes before the purchase event.
            EXPECT_EQ((std::vector<std::string>{"wife", "1004"}), events_);
            EXPECT_TRUE(Game().GameInfo->HasWife);
            EXPECT_EQ(1, Game().ExsitFemaleTarrow);
        } else {
            EXPECT_EQ((std::vector<std::string>{std::to_string(c.innerId)}), events_);
        }
        EXPECT_EQ(c.innerId == 1005 ? kCardDays : 0, CardDays());
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ("", BoxText());
    }
};

class StorePurchaseTest : public PurchaseFlowTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(StorePurchaseTest, TheStoresReceiptGrantsTheProductOnce) {
    // Starts capturing before the purchase, so the check on the receipt covers the whole flow.
    engine::LogCapture log;
    const ProductCase& c = GetParam();
    // The channel decides where PurchaseRouting sends the product, so it is set before buying; the
    // store must also be initialized, or the purchase is refused.
    UseChannel(kAppStore);
    InitializeStore();
    // The script holds one answer, and the count checked below shows that the sheet was asked just
    // once.
    dialogs_->purchases = {PurchaseChoice::Buy};
    Buy(c.innerId);
    EXPECT_EQ(1, dialogs_->purchasesAsked);
    EXPECT_EQ(engine::host::kStorePurchase, dialogs_->lastPurchaseMethod);
    EXPECT_EQ(Product(c.innerId).pay_addr, dialogs_->lastPurchaseProduct);
    ExpectGranted(c);
    // Only the test store can tell whether a purchase is still pending, hence the cast from the
    // installed service.
    auto* store = dynamic_cast<engine::host::TestStore*>(engine::host::PurchaseService::Current());
    ASSERT_NE(nullptr, store);
    EXPECT_FALSE(store->IsPending(Product(c.innerId).pay_addr)) << "confirmed once the server granted it";
    EXPECT_FALSE(log.Contains("Signature")) << "the receipt is never logged";
}

class HostPaymentTest : public PurchaseFlowTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(HostPaymentTest, TheProvidersNoticeMakesTheOrderPaid) {
    const ProductCase& c = GetParam();
    // OPPO's channel pays with OPPO's own method, which the host answers "0".
    UseChannel(kOppoChannel);
    dialogs_->purchases = {PurchaseChoice::Buy};
    Buy(c.innerId);
    EXPECT_EQ(kOppoChannel, dialogs_->lastPurchaseMethod);
    EXPECT_EQ(Product(c.innerId).pay_addr, dialogs_->lastPurchaseProduct);
    ExpectGranted(c);
    // The kept order id is cleared once the order is credited, so a later result cannot query it
    // again.
    EXPECT_EQ("", bridge_->tran_id_temp);
    // The payment held the reload time, and its result has to put the table's constant back.
    EXPECT_FLOAT_EQ(static_cast<float>(ConstDataModel::Instance().GetInt(ReloadTime::kConstantId)), gameSetting_->reloadTime);
}

// The six products run once in each suite, twelve tests in all.
INSTANTIATE_TEST_SUITE_P(EveryProduct, StorePurchaseTest, ::testing::ValuesIn(Products()));
INSTANTIATE_TEST_SUITE_P(EveryProduct, HostPaymentTest, ::testing::ValuesIn(Products()));

TEST_F(PurchaseFlowTest, TheChoiceOfPayMethodOrdersWithAlipayOrWechat) {
    engine::LogCapture log;
    // With this channel routing opens the panel for choosing a method instead of paying at once.
    UseChannel(0);
    // 0 is Alipay and 1 is WeChat, the same numbers the host is then asked to pay with.
    for (const int method : {0, 1}) {
        SCOPED_TRACE(method);
        PurchaseRouting::Buy(Product(1001));
        app_->StepFrames(2);
        // Looked up again in each round, after the frames in which the panel opens.
        SelectPayTypePanel* panel = UIMgr::GetPanel<SelectPayTypePanel>();
        ASSERT_NE(nullptr, panel);
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
        dialogs_->purchases = {PurchaseChoice::Buy};
        method == 0 ? panel->OnAlipayClick() : panel->OnWechatPayClick();
        Settle();
        app_->StepFrames(3);
        Settle();
        EXPECT_EQ(method, dialogs_->lastPurchaseMethod);
    }
    // Two purchases of 60 on top of the first 60 make 180.
    EXPECT_EQ(kStartingWood + 120, Wood());
    EXPECT_EQ(kStartingWood + 120, ServerWood());
    EXPECT_EQ((std::vector<std::string>{"1001", "1001"}), events_);
    EXPECT_FALSE(OverlayShown());
    // The orders pay: neither they nor the provider's signed notices are logged.
    EXPECT_FALSE(log.Contains("order_info"));
    EXPECT_FALSE(log.Contains("out_trade_no"));
    EXPECT_FALSE(log.Contains("signature"));
}

TEST_F(PurchaseFlowTest, CancelledAndFailedPurchasesGrantNothingAndSaySoOnce) {
    struct Case {
        const char* name;
        int channel;
        PurchaseChoice choice;
        std::string box;    // "" none
        std::string toast;  // "" none
    };
    // The two routes report differently: the store uses one box text for both outcomes, while OPPO
    // shows no box and a different toast for each.
    const std::vector<Case> cases{
        {"store cancelled", kAppStore, PurchaseChoice::Cancel, Doc(556), ""},
        {"store declined", kAppStore, PurchaseChoice::Fail, Doc(556), ""},
        {"OPPO cancelled", kOppoChannel, PurchaseChoice::Cancel, "", "支付失败"},
        {"OPPO failed", kOppoChannel, PurchaseChoice::Fail, "", "购买失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseChannel(c.channel);
        if (c.channel == kAppStore) InitializeStore();
        dialogs_->purchases = {c.choice};
        Buy(1002);
        EXPECT_EQ(c.box, BoxText());
        // Closes the box so that the next case cannot read this one's text.
        CloseBox();
        if (!c.toast.empty()) {
            const std::vector<std::string> toasts = Toasts();
            EXPECT_NE(toasts.end(), std::find(toasts.begin(), toasts.end(), c.toast));
        }
        EXPECT_FALSE(OverlayShown());
        EXPECT_FLOAT_EQ(static_cast<float>(ConstDataModel::Instance().GetInt(ReloadTime::kConstantId)), gameSetting_->reloadTime);
    }
    // Checked after all four cases, so a grant from any of them would show here.
    EXPECT_EQ(kStartingWood, Wood());
    EXPECT_EQ(kStartingWood, ServerWood());
    EXPECT_TRUE(events_.empty());
}

TEST_F(PurchaseFlowTest, APaymentTheServerNeverHearsOfIsNotGranted) {
    // The provider's notice cannot reach the server: the host reports a failure.
    UseChannel(kOppoChannel);
    // Only the server's key changes. The host still signs with kProviderKey, so the server turns
    // its notice down and the order is never marked paid.
    settings_.payments.providerKey = "a key the provider does not have";
    RestartServer();
    // The cipher belongs to the session with the server before the restart. The new sign-in sets
    // up its own, and uid_ must follow because ServerWood looks the player up by it.
    ServerManager::cipher.reset();
    uid_ = SignInGuest();
    dialogs_->purchases = {PurchaseChoice::Buy};
    Buy(1001);
    EXPECT_EQ(kStartingWood, ServerWood());
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(OverlayShown());
}

TEST_F(PurchaseFlowTest, AMinorOverTheLimitNeverReachesTheStore) {
    settings_.playTime.realNameRequired = true;
    // Outside the minors' curfew: only the payment limits answer.
    CurfewAwayFromNow();
    RestartServer();
    ServerManager::cipher.reset();
    uid_ = SignInGuest();
    // Born ten years before today: a single purchase may cost 50 at most.
    const std::int32_t today = server::LocalCalendar(settings_.playTime.utcOffsetMinutes).Date(std::time(nullptr));
    // The date is a number of year, month and day, so taking away 100000 goes back ten years:
    // 20240615 becomes 20140615.
    storage_->SaveRealName(uid_, {true, today - 100000, -1});
    // Not yet known as a verified adult, so the purchase has to pass the payment limits first.
    Game().id_verify_state = 0;
    UseChannel(kAppStore);
    InitializeStore();
    dialogs_->purchases = {PurchaseChoice::Buy};
    Buy(1003);
    EXPECT_EQ(Doc(884), BoxText());
    // The refusal came before the sheet was asked, so the scripted Buy is still unused and answers
    // the next purchase.
    EXPECT_EQ(0, dialogs_->purchasesAsked);
    CloseBox();
    // Within the limit the same player buys.
    Buy(1002);
    EXPECT_EQ(1, dialogs_->purchasesAsked);
    // Only the second purchase counts: 60 + 330 = 390.
    EXPECT_EQ(kStartingWood + 330, ServerWood());
}

TEST_F(PurchaseFlowTest, AStorePurchaseWhoseCheckFailedIsReportedAgainAtTheNextStart) {
    UseChannel(kAppStore);
    InitializeStore();
    auto* store = dynamic_cast<engine::host::TestStore*>(engine::host::PurchaseService::Current());
    ASSERT_NE(nullptr, store);
    // A verified adult goes to the store at once; the server is away while
    // the receipt is checked.
    Game().id_verify_state = 1;
    // Stopped only after signing in and initializing the store, so that the receipt check is the
    // step that fails.
    StopServer();
    dialogs_->purchases = {PurchaseChoice::Buy};
    Buy(1001);
    // An unconfirmed purchase stays pending in the store, which is what lets it be reported again.
    EXPECT_TRUE(store->IsPending("woodcarver.wood.small"));
    EXPECT_EQ(kStartingWood, Wood());
    StartServer();
    ServerManager::cipher.reset();
    uid_ = SignInGuest();
    // Puts the manager back to its state before initialization, so the next call behaves as at a
    // new start. The store itself keeps its pending purchase.
    IAPManager::ResetForTests();
    store_->InitializePurchasing();
    Settle();
    // Nothing was bought again: initializing alone reported the purchase, and it was confirmed
    // once the server had granted it.
    EXPECT_FALSE(store->IsPending("woodcarver.wood.small"));
    EXPECT_EQ(kStartingWood + 60, ServerWood());
    EXPECT_EQ((std::vector<std::string>{"1001"}), events_);
}

TEST_F(PurchaseFlowTest, AStorePurchaseWhoseCheckTimesOutIsGrantedOnceWhenTheAnswerComes) {
    UseChannel(kAppStore);
    InitializeStore();
    Game().id_verify_state = 1;
    auto* store = dynamic_cast<engine::host::TestStore*>(engine::host::PurchaseService::Current());
    ASSERT_NE(nullptr, store);
    // Set just before buying. A verified adult needs no check beforehand, so the request held is
    // the one for the receipt.
    storage_->HoldNextRequest();
    dialogs_->purchases = {PurchaseChoice::Buy};
    // Calls the routing directly, because the Buy helper settles and would wait on the held
    // request.
    PurchaseRouting::Buy(Product(1001));
    app_->StepFrames(3);
    EXPECT_TRUE(OverlayShown());
    // The overlay gives up after its 30 seconds; nothing is granted meanwhile.
    app_->StepFrames(31 * 30);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(store->IsPending("woodcarver.wood.small"));
    EXPECT_EQ(kStartingWood, Wood());
    EXPECT_TRUE(events_.empty());
    // The late answer must still be used: it grants the wood, raises one event and confirms the
    // purchase.
    storage_->ReleaseRequest();
    Settle();
    app_->StepFrames(3);
    EXPECT_EQ(kStartingWood + 60, Wood());
    EXPECT_EQ(kStartingWood + 60, ServerWood());
    EXPECT_EQ((std::vector<std::string>{"1001"}), events_);
    EXPECT_FALSE(store->IsPending("woodcarver.wood.small"));
}

TEST_F(PurchaseFlowTest, TheStoreThatIsNotReadySaysSo) {
    UseChannel(kAppStore);
    Game().id_verify_state = 1;
    // InitializeStore is not called in this test, so the store refuses before any sheet is shown.
    Buy(1001);
    EXPECT_EQ("BuyProductID FAIL. Not initialized.", BoxText());
    EXPECT_EQ(0, dialogs_->purchasesAsked);
}

}  // namespace
}  // namespace iaptest
