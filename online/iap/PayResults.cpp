/*
 * Sorts the payment messages by name and then by argument, which is a short result code for some
 * methods and JSON or a transaction id for others. A success leads to Query, whose completion
 * announces the purchase; a failure usually ends the payment at once with a toast. Methods that
 * report only a code rely on the transaction id kept in the bridge's tran_id_temp. End restores
 * the two things a payment changes, the overlay and the reload time.
 */
#include "online/iap/PayResults.h"

#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/ReloadTime.h"
#include "online/iap/IapAnswers.h"
#include "online/iap/PayResultRecords.h"
#include "online/server/ActionOverlay.h"
#include "online/server/ServerManager.h"

namespace PayResults {

namespace {

void Toast(const char* text) {
    if (AndroidController* bridge = AndroidController::instance()) bridge->ShowInToast(text);
}

// A payment that ends without a query.
void End() {
    ActionOverlay::Hide();
    ReloadTime::Back();
}

void EndWith(const char* toast) {
    Toast(toast);
    End();
}

// settle: the query's completion also ends the payment (the MyCard result
// ended it already).
void Query(const std::string& tranId, bool settle = true) {
    ServerManager* server = ServerManager::Instance();
    if (!server) return;
    server->ReqQueryPay(tranId, [settle](int innerId) {
        // Ending comes before the event, so listeners of BuyIAPSuccess run with the overlay hidden
        // and the reload time restored.
        if (settle) End();
        KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, {innerId});
    });
}

// "0" queries the kept order, which is then forgotten.
void QueryKept() {
    AndroidController* bridge = AndroidController::instance();
    if (!bridge) return;
    // The copy must come before the clear, or Query would send an empty id.
    const std::string tranId = bridge->tran_id_temp;
    bridge->tran_id_temp.clear();
    Query(tranId);
}

void Alipay(const std::string& argument) {
    alipayResult result;
    if (!engine::json::ReadRecord(argument, result)) {
        Log::I("AlipayOrderPaySuccessCB: the result does not read");
        return;
    }
    Query(result.alipay_trade_app_pay_response.out_trade_no);
}

void MyCard(const std::string& argument) {
    myCardPayResult result;
    if (!engine::json::ReadRecord(argument, result)) {
        Log::I("sdkOBJ is Null");
        End();
        return;
    }
    // The payment ends before its outcome is looked at, which is why the query below passes false
    // and does not run End a second time.
    End();
    // Both codes must fit: "1" with "3" is the only pair that queries the server. A returnCode of
    // "1" with a payResult of "0" falls through to the box with returnMsg.
    if (result.returnCode == "1" && result.payResult == "3") {
        Log::I("sdkOBJ.ReturnCode = 1");
        Query(result.facTradeSeq, false);
        if (AndroidController* bridge = AndroidController::instance()) bridge->tran_id_temp.clear();
        return;
    }
    Log::I("sdkOBJ.ReturnCode=" + result.returnCode);
    MessageBox::Show(result.returnMsg);
}

}  // namespace

void Handle(const std::string& message, const std::string& argument) {
    // Result codes are logged; results and transaction ids only by their size.
    constexpr std::size_t kLongestCode = 3;
    // A code such as "-1" is logged as it is, while a transaction id of 28 characters appears as
    // "(28 bytes)".
    Log::I(message + " " + (argument.size() <= kLongestCode ? argument
                                                           : "(" + std::to_string(argument.size()) + " bytes)"));
    const std::string& code = argument;
    if (message == "AlipayOrderPaySuccessCB") {
        Alipay(argument);
    } else if (message == "AlipayOrderPayFailCB") {
        End();
    } else if (message == "WechatOrderPayCB") {
        // Any other code is left alone: the overlay closes by its time-out.
        if (code == "0") QueryKept();
        else if (code == "-1") EndWith("支付错误");
        else if (code == "-2") EndWith("取消支付");
    } else if (message == "OPPOOrderPayCB") {
        if (code == "0") QueryKept();
        else EndWith(code == "-1" ? "支付失败" : "购买失败");
    } else if (message == "VIVOOrderPayCB") {
        if (code == "0") QueryKept();
        else EndWith(code == "-2" ? "订单未处理" : "购买失败");
    } else if (message == "XiaomiOrderPayCB") {
        if (code == "0") QueryKept();
        else EndWith(code == "-1" ? "取消购买" : code == "-3" ? "操作正在执行" : "购买失败");
    } else if (message == "MeizuOrderPayCB" || message == "UCOrderPayCB") {
        if (code == "0") QueryKept();
        else EndWith("购买失败");
    } else if (message == "BilibiliOrderPayCB" || message == "HuaweiOrderPayCB") {
        // On success these two methods send the transaction id itself, so an argument other than
        // "-1" and "-2" goes to the server as the id and the kept order is not used.
        if (code == "-1") EndWith("支付失败");
        else if (code == "-2") EndWith("支付错误");
        else Query(code);
    } else if (message == "PayCompleted") {
        MyCard(argument);
    } else if (message == "PayCancel") {
        MessageTips::Show(IapAnswers::kPurchaseFailedDoc);
        End();
    }
}

}  // namespace PayResults
