// The purchase requests: the store receipt's check, the order for a host
// payment (or a store purchase's limit check) and the payment's query.
// Receipts and order texts are never logged: they are what pays.
#include "core/settings/GameSetting.h"
#include "engine/io/PreferenceStore.h"
#include "framework/log/Log.h"
#include "online/iap/IapAnswers.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"

void ServerManager::ReqVerifyReceipt(int payType, const std::string& productId, const std::string& receipt,
                                     std::function<void(int innerId)> done, std::function<void()> settled) {
    const GameSetting* setting = GameSetting::Instance();
    RequestText request;
    request.Add("uid", UID)
        .Add("payType", payType)
        .Add("channel", setting ? setting->channelType : 0)
        .Add("productId", productId)
        .Add("receipt", receipt)
        .Add("imei", GameSetting::IMEI());
    Log::I("ReqVerifyReceipt " + productId);
    Send(request.Text(), "verifyReceipt",
         [done = std::move(done), settled = std::move(settled)](const std::string& text) {
             IapAnswers::OnVerifyReceipt(text, done, settled);
         });
}

void ServerManager::ReqOrder(int payMethod, const std::string& productId, OrderDone done) {
    RequestText request;
    request.Add("uid", UID)
        .Add("open_id", engine::PreferenceStore::Default().GetString("openid", ""))
        .Add("pay_type", 0)
        .Add("pay_method", payMethod)
        .Add("product_id", productId)
        .Add("imei", GameSetting::IMEI());
    // The open id is a sign-in credential: only the order's subject is logged.
    Log::I("ReqOrder pay_method " + std::to_string(payMethod) + ", product_id " + productId);
    Send(request.Text(), "reqOrder", [payMethod, done = std::move(done)](const std::string& text) {
        IapAnswers::OnOrder(payMethod, text, done);
    });
}

void ServerManager::ReqQueryPay(const std::string& tranId, std::function<void(int innerId)> done) {
    RequestText request;
    request.Add("uid", UID).Add("tran_id", tranId).Add("imei", GameSetting::IMEI());
    Send(request.Text(), "reqPayResult",
         [done = std::move(done)](const std::string& text) { IapAnswers::OnQueryPay(text, done); });
}
