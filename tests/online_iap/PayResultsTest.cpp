// The host's payment result messages: which ones query the server for the
// payment and which ones end it with their toast.
#include <gtest/gtest.h>

#include "PurchaseTest.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/ConstDataModel.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/ReloadTime.h"
#include "online/iap/PayResults.h"
#include "online/iap/SelectPayTypePanel.h"

namespace iaptest {
namespace {

// Puts paid orders straight into the server's storage and hands result messages to PayResults,
// with no purchase sheet in between. Wood on the server shows whether a query was made, since a
// paid order is credited only through one.
class PayResultsTest : public PurchaseTest {
protected:
    // A paid order of the small wood pack, as the provider's notice leaves it.
    std::string PaidOrder(const std::string& tranId) {
        server::PaymentOrder order;
        order.tranId = tranId;
        order.uid = uid_;
        order.productId = "woodcarver.wood.small";
        order.payMethod = 1;
        // The price is in cents. The product credits 60 wood, the step the tests count in.
        order.priceCents = 600;
        order.createdAt = std::time(nullptr);
        storage_->CreateOrder(order);
        storage_->MarkOrderPaid(tranId, order.createdAt);
        return tranId;
    }
    // Toasts also returns lines still waiting to be shown, so a toast queued behind others is
    // found as well.
    bool Toasted(const std::string& text) const {
        const std::vector<std::string> toasts = Toasts();
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }
    float ConstantReloadTime() const {
        return static_cast<float>(ConstDataModel::Instance().GetInt(ReloadTime::kConstantId));
    }
};

TEST_F(PayResultsTest, EachMethodsCodesQueryOrEndWithTheirToast) {
    struct Case {
        const char* message;
        std::string argument;  // "T" stands for a paid order's transaction id
        bool queries;
        const char* toast;     // when it ends without a query
        // Defaults to false so that only the row with a transaction id has to set it.
        bool keptOrderStays = false;
    };
    // The codes belong to their method: "-1" is a payment error for WeChat, a failed payment for
    // OPPO and a cancelled purchase for Xiaomi, so each row names its own toast.
    const std::vector<Case> cases{
        {"WechatOrderPayCB", "0", true, nullptr},
        {"WechatOrderPayCB", "-1", false, "支付错误"},
        {"WechatOrderPayCB", "-2", false, "取消支付"},
        {"OPPOOrderPayCB", "0", true, nullptr},
        {"OPPOOrderPayCB", "-1", false, "支付失败"},
        {"OPPOOrderPayCB", "-7", false, "购买失败"},
        {"VIVOOrderPayCB", "-1", false, "购买失败"},
        {"VIVOOrderPayCB", "-2", false, "订单未处理"},
        {"XiaomiOrderPayCB", "-1", false, "取消购买"},
        {"XiaomiOrderPayCB", "-3", false, "操作正在执行"},
        {"XiaomiOrderPayCB", "-4", false, "购买失败"},
        {"MeizuOrderPayCB", "0", true, nullptr},
        {"UCOrderPayCB", "1", false, "购买失败"},
        {"HuaweiOrderPayCB", "-2", false, "支付错误"},
        {"BilibiliOrderPayCB", "-1", false, "支付失败"},
        // A transaction id queries that one; the kept order stays.
        {"BilibiliOrderPayCB", "T", true, nullptr, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.argument);
        // A new order for each case, "order-1", "order-2" and so on, since one that has been
        // credited could not show a second query.
        const std::string tranId = PaidOrder("order-" + std::to_string(++n));
        // In the "T" case the kept id names no stored order, so wood can only come from the id in
        // the argument.
        bridge_->tran_id_temp = c.argument == "T" ? "kept-order" : tranId;
        // Stands for a payment under way. Without it the last check of the loop would pass even if
        // nothing put the value back.
        gameSetting_->reloadTime = 300.0f;
        events_.clear();
        // Wood adds up over the cases, so each compares with its own start rather than with
        // kStartingWood.
        const int woodBefore = ServerWood();
        PayResults::Handle(c.message, c.argument == "T" ? tranId : c.argument);
        Settle();
        app_->StepFrames(2);
        if (c.queries) {
            EXPECT_EQ(woodBefore + 60, ServerWood());
            EXPECT_EQ(std::vector<std::string>{"1001"}, events_);
            EXPECT_EQ(c.keptOrderStays ? "kept-order" : "", bridge_->tran_id_temp);
        } else {
            // The order is paid in storage here too, so unchanged wood proves that the code ended
            // the payment without a query.
            EXPECT_EQ(woodBefore, ServerWood());
            EXPECT_TRUE(events_.empty());
            EXPECT_TRUE(Toasted(c.toast));
        }
        EXPECT_FLOAT_EQ(ConstantReloadTime(), gameSetting_->reloadTime);
    }
}

TEST_F(PayResultsTest, AlipayAndMyCardResultsNameTheirOrder) {
    const std::string alipay = PaidOrder("alipay-order");
    // No kept id is set in this test: Alipay's result carries the order in out_trade_no and
    // MyCard's in facTradeSeq, and the query has to take it from there.
    PayResults::Handle("AlipayOrderPaySuccessCB",
                       R"({"alipay_trade_app_pay_response":{"code":"10000","out_trade_no":"alipay-order"},"sign":""})");
    Settle();
    EXPECT_EQ(kStartingWood + 60, ServerWood());

    const std::string mycard = PaidOrder("mycard-order");
    PayResults::Handle("PayCompleted", R"({"returnCode":"1","payResult":"3","facTradeSeq":"mycard-order"})");
    Settle();
    // Both orders are credited by now: 60 to start with and twice 60 make 180.
    EXPECT_EQ(kStartingWood + 120, ServerWood());
    EXPECT_EQ((std::vector<std::string>{"1001", "1001"}), events_);

    // A refused MyCard payment shows its message; an unreadable one nothing.
    PayResults::Handle("PayCompleted", R"({"returnCode":"-9","returnMsg":"declined"})");
    // Read without settling, because a refusal is shown at once and asks the server nothing.
    EXPECT_EQ("declined", BoxText());
    CloseBox();
    PayResults::Handle("PayCompleted", "not json");
    EXPECT_EQ("", BoxText());
    PayResults::Handle("AlipayOrderPaySuccessCB", "not json");
    Settle();
    // Neither unreadable message may credit anything, so the total stays at 180.
    EXPECT_EQ(kStartingWood + 120, ServerWood());
}

TEST_F(PayResultsTest, MyCardMakesTheOrderButNoHostPayment) {
    UseChannel(0);
    // With channel 0 and this language the panel offers the MyCard button, which the test checks
    // before pressing it.
    GameInnerSetting::Instance().language = 2;
    auto data = std::make_shared<SelectPayTypePanelData>();
    data->IapItem = Product(1001);
    SelectPayTypePanel* panel = UIMgr::OpenPanel<SelectPayTypePanel>(UILevel::Level2, data);
    app_->StepFrames(2);
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->myCardPay->gameObject()->activeSelf());
    panel->OnMyCardPayClick();
    Settle();
    app_->StepFrames(2);
    EXPECT_EQ(0, dialogs_->purchasesAsked);
    EXPECT_EQ(32u, bridge_->tran_id_temp.size()) << "the order was made";
    // The payment is still open, as no result message has come, so the reload time stays held at
    // 300.
    EXPECT_FLOAT_EQ(300.0f, gameSetting_->reloadTime);
    // The setting is shared by the whole process, so it is put back for the tests that follow.
    GameInnerSetting::Instance().language = 1;
}

}  // namespace
}  // namespace iaptest
